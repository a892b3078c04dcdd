#include "product/processor/VmrGravoraVeAudioProcessor.h"

#include "product/processor/ProductStateXml.h"

void VmrGravoraVeAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    DiscProjectState project;
    {
        // The audio thread's side switch stores and applies sides under this lock.
        const juce::ScopedLock lock (getCallbackLock());
        finishSideSwitch();
        storeSideSettings();
        project.implicitSide = sides.implicitSingleSide;
        project.sides = sides.discSides;
        project.selectedSide = sides.selectedSide;
        project.seed = seed;
        project.projectName = projectName;
    }
    snapshotPerSideData (project.audio, project.levels);
    {
        const juce::ScopedLock lock (controller.getLock());
        ProductStateXml::write (project, controller.getManager(), stateProperties);
    }
    VeltmoorAudioProcessor::getStateInformation (destination);
}

void VmrGravoraVeAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    updateInstanceNameFromHost();

    // The audio thread plays the sides being replaced, and a quality change there takes
    // the refresh mutex while it holds this lock: this lock first, for the whole rebuild.
    const juce::ScopedLock audioLock (getCallbackLock());
    finishSideSwitch();
    if (! restoreState (data, sizeInBytes))
        return;

    const juce::ScopedLock lock (refreshThread.refreshMutex);
    DiscProjectState project;
    {
        const juce::ScopedLock parameterLock (controller.getLock());
        project = ProductStateXml::read (stateProperties, controller.getManager());
    }

    sides.implicitSingleSide = project.implicitSide;
    sides.discSides = std::move (project.sides);
    sides.selectedSide = project.selectedSide;
    stateProperties.setAttribute ("side_count", project.implicitSide ? 0 : (int) sides.discSides.size());
    stateProperties.setAttribute ("side_selected", project.selectedSide);
    restorePerSideData (project.audio, project.levels);
    engine.model->seekedSide = -1; // other sides now: the model places itself anew
    applySideSettings();

    projectName = project.projectName;
    seed = project.seed;
    engine.prepare (seed, preparedSampleRate);
    fadeInAfterPrepare();
    publishSides();
    publishReadings();
    const juce::ScopedLock parameterLock (controller.getLock());
    controller.getManager().getParameter (ProductParameters::PickupType).setChangeBits (Parameter::dspChange);
}
