/*
 * Draws only the current view's name and keeps what the editor hands over. The mode decides three
 * things: the title drawn, whether the threshold sliders show, and whether a scale change asks the
 * listeners for a new coarse model.
 */
#include "product/editor/InspectionPageStandIn.h"

#include "framework/editor/UIScale.h"
#include "ui/EmbeddedFonts.h"
#include "ui/Palettes.h"

InspectionPageStandIn::InspectionPageStandIn (ParamManager*, VmrGravoraVeAudioProcessor&)
{
    addChildComponent (sideBox);
    addChildComponent (projectNameEditor);
}

void InspectionPageStandIn::setMicroscopeMode (bool groove)
{
    microscopeMode = groove;

    for (auto* slider : thresholdSliders)
        if (slider != nullptr)
            slider->setVisible (! groove);

    repaint();
}

void InspectionPageStandIn::setPlayheadPosition (int, double seconds)
{
    playheadSeconds = seconds;
}

void InspectionPageStandIn::setScale (float s, bool force)
{
    ScalableComp::setScale (s, force);

    // The request goes out only while the statistics view is on screen; a hidden page or the
    // microscope view changes scale silently.
    if (isShowing() && ! microscopeMode)
        listeners.call ([] (Listener& l) { l.coarseModelRefreshClicked(); });
}

void InspectionPageStandIn::paint (juce::Graphics& g)
{
    g.setColour (MainPalette[6]);
    g.setFont (makeBoldFont (16.0f * scale));
    g.drawText (microscopeMode ? "Microscope" : "Disc Statistics", getLocalBounds(), juce::Justification::centred);
}

// The thresholds stand in a column at the right, as the statistics view has them.
void InspectionPageStandIn::resized()
{
    ScalableComp::resized();
    const auto r = [this] (float n) { return UIScale::scaled (n, scale); };

    // Before scaling, sliders are 60 wide and start 80 apart, so gaps are 20 and the fourth ends
    // 30 from the right edge (330 - 240 - 60).
    for (int i = 0; i < (int) thresholdSliders.size(); ++i)
        if (auto* slider = thresholdSliders[(size_t) i])
            slider->setBounds (getWidth() - r (330) + i * r (80), r (40), r (60), r (160));
}
