#include "product/processor/VmrGravoraVeAudioProcessor.h"

#include <cmath>

#include "framework/core/DefaultSnap.h"

namespace
{
constexpr int stopTimeoutMs = 30000;
constexpr int refreshIntervalMs = 200;

// Default snap specifications, each replaced by one stored under the parameter's name
// in the "snap" settings section.
struct DefaultSnapSpec
{
    int index;
    const char* spec;
};
constexpr DefaultSnapSpec defaultSnaps[] {
    { ProductParameters::HPFreq, "15,30,40,50,60,70,80,90" },
    { ProductParameters::EllipticalHPFreq, "40,60,80,120,160,240,320" },
    { ProductParameters::VelocityLPFreq, ":::1000L" },
    { ProductParameters::LatheGain, ":::0.5" },
    { ProductParameters::InputTrim, ":::0.5" },
    { ProductParameters::LatheWidth, ":::5" },
    { ProductParameters::HostPlayheadDiscPos, ":::5" },
    { ProductParameters::PickupDustLevel, ":::1" },
    { ProductParameters::PickupCrackleAmount, ":::5" },
    { ProductParameters::PickupClicksAmount, ":::5" },
    { ProductParameters::PickupWearAmount, ":::5" },
    { ProductParameters::PickupNoiseLevel, ":::1" },
    { ProductParameters::ExcursionThreshold, ":::0.1" },
    { ProductParameters::WidthThreshold, ":::0.1" },
    { ProductParameters::VelocityThreshold, ":::0.01" },
    { ProductParameters::LandThreshold, ":::0.1" },
};

} // namespace

//==============================================================================
VmrGravoraVeAudioProcessor::RefreshThread::RefreshThread (LatheEngine& e) : juce::Thread ("model"), engine (e)
{
}

void VmrGravoraVeAudioProcessor::RefreshThread::run()
{
    // Only the stop request signals the thread, so a signal ends it.
    while (! wait (refreshIntervalMs) && ! threadShouldExit())
    {
        const juce::ScopedNoDenormals noDenormals;
        const juce::ScopedLock lock (refreshMutex);
        // The side count is read again after every set.
        for (std::size_t i = 0; i < engine.model.sides.size(); ++i)
            static_cast<CoarsePlacementSet&> (*engine.model.sides[i]).updateCoarsePlacement();
    }
}

//==============================================================================
VmrGravoraVeAudioProcessor::VmrGravoraVeAudioProcessor()
    : VeltmoorAudioProcessor (createParameters(),
                              BusesProperties()
                                  .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                  .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      engine ([] { return std::make_unique<CoarsePlacementSet>(); }),
      sides (controller),
      refreshThread (engine)
{
    seedGenerator.setSeedRandomly();
    seed = seedGenerator.nextInt (seedLimit);
    engine.prepare (seed, preparedSampleRate);
    controller.getManager().getParameter (ProductParameters::PickupType).setChangeBits (Parameter::dspChange);

    applyDefaultSnaps();
    fillDisplayFrequencies();
    sides.resetToOneSide();
    stateProperties.setAttribute ("side_count", 1);
    refreshThread.startThread();
}

VmrGravoraVeAudioProcessor::~VmrGravoraVeAudioProcessor()
{
    refreshThread.stopThread (stopTimeoutMs);
}

std::unique_ptr<ParamManager> VmrGravoraVeAudioProcessor::createParameters()
{
    return ProductParameters::createParameters();
}

void VmrGravoraVeAudioProcessor::applyDefaultSnaps()
{
    auto& parameters = controller.getManager();
    for (const auto& snap : defaultSnaps)
        applyDefaultSnap (controller.settingsFile, parameters, snap.index, snap.spec);
}

// 100 log-spaced frequencies from 15 Hz to 30 kHz.
void VmrGravoraVeAudioProcessor::fillDisplayFrequencies()
{
    const auto count = displayFrequencies.size();
    for (std::size_t i = 0; i < count; ++i)
        displayFrequencies[i] = std::exp (std::log (15.0) + (double) i / (double) (count - 1) * std::log (2000.0));
    displayGrid.setFrequencies (displayFrequencies.data(), (int) count, responseSampleRate);
}

//==============================================================================
juce::AudioProcessorEditor* VmrGravoraVeAudioProcessor::createEditor()
{
    // A new editor asks for the coarse model afresh.
    lastCoarseModel = nullptr;
    return new juce::GenericAudioProcessorEditor (*this);
}

bool VmrGravoraVeAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
           && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void VmrGravoraVeAudioProcessor::processDoubleBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&, bool)
{
    if (! isNonRealtime())
        neverRealtime = false;
}

//==============================================================================
void VmrGravoraVeAudioProcessor::setQualityMode (int mode)
{
    if (mode == engine.oversamplingMode || ! juce::isPositiveAndNotGreaterThan (mode, 2))
        return;

    const juce::ScopedLock lock (refreshThread.refreshMutex);
    engine.oversamplingMode = mode;
    engine.prepare (seed, preparedSampleRate);
    engine.clearState();

    auto& parameters = controller.getManager();
    for (int i = 0; i < parameters.size(); ++i)
        if ((parameters.getParameter (i).getFlags() & Parameter::dependsOnSampleRate) != 0)
            parameters.getParameter (i).setChangeBits (Parameter::allChanges);

    setLatencySamples (engine.getLatencySamples (reportPreviewLatency));
}

//==============================================================================
void VmrGravoraVeAudioProcessor::storeSideSettings()
{
    sides.storeSideSettings();
}

void VmrGravoraVeAudioProcessor::applySideSettings()
{
    // Before the parameter lock that apply takes; the audio thread holds it already.
    const juce::ScopedLock lock (getCallbackLock());
    sides.applySideSettings();
    engine.model.selectedSide = sides.implicitSingleSide ? 0 : sides.selectedSide.load();
}

//==============================================================================
CoarsePlacementSet& VmrGravoraVeAudioProcessor::getCoarseSet (int index)
{
    return static_cast<CoarsePlacementSet&> (*engine.model.sides[(std::size_t) index]);
}
