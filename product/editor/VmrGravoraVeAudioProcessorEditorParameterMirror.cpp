// Parameters into the controls that show them, once per change, without notification.

#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"
#include "product/processor/BaseDistanceParameter.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
using P = ProductParameters::Index;

// Sets the state without notification, so showing a parameter's value does not reach the button's
// listeners as a click would.
void toggle (juce::Button& button, const Parameter& p)
{
    button.setToggleState (p.getBoolValue(), juce::dontSendNotification);
}

void slide (juce::Slider& slider, const Parameter& p)
{
    // juce::Slider::setValue only applies the slider's range and never calls the virtual
    // snapValue. It is called here, so that a slider which overrides it also snaps values that
    // come from a parameter.
    slider.setValue (slider.snapValue (p.getNormalisedValue(), juce::Slider::notDragging), juce::dontSendNotification);
}

void combo (juce::ComboBox& box, const Parameter& p)
{
    // JUCE reserves item id 0 for "nothing selected", so value 0 maps to id 1, value 1 to id 2 and
    // so on. This needs a box whose items are numbered from 1 in the order of the parameter's
    // values.
    box.setSelectedId (p.getIntValue() + 1, juce::dontSendNotification);
}

void comboByIndex (juce::ComboBox& box, const Parameter& p)
{
    // Here the value is a position in the list and the box supplies the id, so the item ids may be
    // any numbers. A position outside the list gives id 0, which clears the selection.
    box.setSelectedId (box.getItemId (p.getIntValue()), juce::dontSendNotification);
}

void setTextIfChanged (juce::Button& button, const juce::String& text)
{
    if (button.getButtonText() != text)
        button.setButtonText (text);
}

// Revolutions per minute by the integer value of DiscSpeedRPM: 0 gives 33 1/3, 1 gives 45, and 4
// gives 78. The order must follow that parameter's values, and a new entry also needs the upper
// limit of 4 raised where the table is read.
constexpr double speedTable[] = { 33.333333333333336, 45.0, 16.666666666666668, 22.5, 78.0 };
} // namespace

void VmrGravoraVeAudioProcessorEditor::mirrorParameters()
{
    // The table is built on the first call and kept, since its entries refer to the editor's own
    // controls.
    if (parameterMirror.empty())
        buildParameterMirror();

    for (const auto& [index, update] : parameterMirror)
    {
        auto& parameter = parameterAt (index);
        // Testing the change also consumes it, so a parameter gets one entry that updates
        // everything showing it; a second entry would find the change gone. ImperialDistances is
        // left out of the table for this reason, as mirrorImperialDistances consumes its change
        // itself.
        if (parameter.consumeChangeBits (Parameter::controlChange))
            update (parameter);
    }
}

// The controls of the parameters, in the order a frame looks at them.
void VmrGravoraVeAudioProcessorEditor::buildParameterMirror()
{
    using Update = MirrorUpdate;
    // The inner lambda captures the control that s refers to, not the parameter s itself, so it
    // stays valid after this factory returns. The control must live as long as the table.
    const auto slider = [] (juce::Slider& s) { return Update ([&s] (const Parameter& p) { slide (s, p); }); };
    const auto button = [] (juce::Button& b) { return Update ([&b] (const Parameter& p) { toggle (b, p); }); };
    const auto box = [] (juce::ComboBox& c) { return Update ([&c] (const Parameter& p) { combo (c, p); }); };
    // Moves the slider and then has the inspection page take up the threshold of the matching
    // series. The zone is captured by value: 0 excursion, 1 width, 2 velocity, 3 land.
    const auto threshold = [this] (juce::Slider& s, int zone)
    {
        return Update ([this, &s, zone] (const Parameter& p)
        {
            slide (s, p);
            inspectionPage.setThreshold (inspectionPage.seriesZone (zone));
        });
    };

    parameterMirror = {
        { P::HostPlayheadDiscPos, [this] (const Parameter& p)
          {
              // The two factors of ten turn the 0 to 1 position into a percentage with one
              // decimal: 0.375 shows as "37.5 %".
              fixedPositionValue.setText (juce::String (p.getNormalisedValue() * 10.0f * 10.0f, 1) + " %",
                                          juce::dontSendNotification);
              slide (fixedPositionSlider, p);
          } },
        { P::Quality, [this] (const Parameter& p) { setTextIfChanged (qualityButton, p.getValueText()); } },
        { P::ProcessorActive, button (preprocessorActiveButton) },
        { P::InputTrim, slider (inputTrimSlider) },
        { P::ExcursionHPActive, button (excursionHPFActiveButton) },
        { P::HPFreq, slider (excursionHPFreqSlider) },
        { P::HPSlope, box (excursionSlopeCombo) },
        { P::EllipticalHPActive, button (ellipticalHPFActiveButton) },
        { P::EllipticalHPFreq, slider (ellipticalHPFreqSlider) },
        { P::EllipticalHPSlope, box (ellipticalSlopeCombo) },
        { P::VelocityLPActive, button (velocityLPFActiveButton) },
        { P::VelocityLPFreq, slider (velocityLPFreqSlider) },
        { P::VelocityLPSlope, box (velocitySlopeCombo) },
        { P::GrooveWidthPreset, box (grooveWidthCombo) },
        { P::PitchModePreset, box (pitchModeCombo) },
        { P::Bypass, button (bypassButton) },
        { P::LatheActive, button (latheActiveButton) },
        { P::PickupDustActive, button (dustButton) },
        { P::PickupWearActive, button (wearButton) },
        { P::PickupClicksAmount, slider (dustClickSlider) },
        { P::PickupCrackleAmount, slider (dustCrackleSlider) },
        { P::PickupNoiseActive, button (noiseButton) },
        { P::PickupNoiseLevel, slider (noiseSlider) },
        { P::PickupRIAADecode, [this] (const Parameter& p) { comboByIndex (riaaDecoderCombo, p); } },
        { P::PickupType, [this] (const Parameter& p)
          {
              // One value drives four controls: 0 and 1 light a monitor button, 2 to 4 light the
              // pickup button and choose the pickup.
              const int v = p.getIntValue();
              monitorAButton.setToggleState (v == 0, juce::dontSendNotification);
              monitorBButton.setToggleState (v == 1, juce::dontSendNotification);
              pickupActiveButton.setToggleState (v >= 2 && v <= 4, juce::dontSendNotification);
              // The pickup items carry ids 3 to 5. With a monitor selected the box is not touched,
              // so it goes on showing the last pickup.
              if (v >= 2 && v <= 4)
                  pickupType.setSelectedId (v + 1, juce::dontSendNotification);
          } },
        { P::PickupDelta, button (pickupDeltaButton) },
        { P::DiscDiameterType, [this] (const Parameter& p)
          {
              const int v = p.getIntValue();
              comboByIndex (discDiameterCombo, p);
              // The drawn disc is scaled against a 12 inch one: value 0 is 7 inch, 1 is 10 inch,
              // and anything else is full size.
              turntable.disc.setSizeProportion (v == 0 ? 7.0f / 12.0f : v == 1 ? 10.0f / 12.0f : 1.0f);
              auto& microscope = inspectionPage.microscope;
              microscope.discSizeIndex = v;
              // Halves the diameter in millimetres and converts it to metres: 175 becomes 0.0875,
              // 250 becomes 0.125 and 300 becomes 0.15.
              microscope.discRadius = (float) (v == 0 ? 175 : v == 1 ? 250 : 300) * 0.5f * 0.001f;
              microscope.dataChanged = true;
              microscope.requestFrame(); // the disc is rebuilt at its new size
          } },
        { P::DiscSpeedRPM, [this] (const Parameter& p)
          {
              comboByIndex (discRPMCombo, p);
              // The limit keeps a value outside 0 to 4 from reading past the table.
              inspectionPage.microscope.rpm = speedTable[juce::jlimit (0, 4, p.getIntValue())];
          } },
        { P::LatheGain, slider (latheGainSlider) },
        { P::LatheWidth, slider (latheStereoSlider) },
        { P::LatheMeterPitchType, [this] (const Parameter&) { updateUnitLabel (latheMeterPitch); } },
        { P::PickupDustLevel, slider (dustSlider) },
        { P::PickupWearAmount, slider (wearSlider) },
        { P::ExcursionThreshold, threshold (excursionThresholdSlider, 0) },
        { P::WidthThreshold, threshold (widthThresholdSlider, 1) },
        { P::VelocityThreshold, threshold (velocityThresholdSlider, 2) },
        { P::LandThreshold, threshold (landThresholdSlider, 3) },
        { P::PickupDefectActive, button (defectsActiveButton) },
        { P::PickupTrackingAngleAuto, [this] (const Parameter& p)
          {
              // The button shows the opposite of the parameter: it is lit when the angle is set by
              // hand. Exactly one of the slider and the automatic label is visible.
              const bool automatic = p.getBoolValue();
              trackingAngleButton.setToggleState (! automatic, juce::dontSendNotification);
              trackingAngleSlider.setVisible (! automatic);
              trackingAngleAutoLabel.setVisible (automatic);
          } },
        { P::PickupTrackingAngleValue, slider (trackingAngleSlider) },
    };
}

// Runs after mirrorParameters in the frame and does its work only when the unit setting has
// changed. It gets the frame because it has to force a text update.
void VmrGravoraVeAudioProcessorEditor::mirrorImperialDistances (Frame& frame)
{
    auto& imperialParameter = parameterAt (P::ImperialDistances);
    if (! imperialParameter.consumeChangeBits (Parameter::controlChange))
        return;

    const bool imperial = imperialParameter.getBoolValue();
    setTextIfChanged (metricImperialButton, imperial ? "Imperial" : "Metric");

    // The parameters change units first, so that the controls refreshed further down find them
    // already switched.
    auto& manager = product.controller.getManager();
    for (int i = 0; i < manager.size(); ++i)
        if (auto* distance = dynamic_cast<BaseDistanceParameter*> (&manager.getParameter (i)))
            distance->setImperial (imperial);

    sineToGeometryDisplay.background.imperial = imperial;
    sineToGeometryDisplay.background.repaint();
    sineToGeometryGraph.imperial = imperial;
    sineToGeometryGraph.repaint();
    inspectionPage.setImperialUnits (imperial);
    inspectionPage.microscope.imperialUnits = imperial;
    inspectionPage.microscope.refreshOverlay();
    inspectionPage.repaint();

    // A control without a parameter is skipped too, as dynamic_cast of a null pointer gives null.
    for (auto* control : registeredControls)
        if (dynamic_cast<BaseDistanceParameter*> (control->parameter) != nullptr)
        {
            control->attachParameter (control->parameter, control->parameterIndex);
            control->updateText();
            control->repaint();
        }

    for (auto* meter : std::initializer_list<juce::Component*> { &latheMeterWidth, &latheMeterPitch,
                                                                 &latheMeterVelocity, &latheMeterBoxTemp })
        updateUnitLabel (*meter);

    // The meters write their text only on a text tick, up to 100 ms apart. Raising it here makes
    // them show the new unit in this same frame, so this must run before they are refreshed.
    frame.textTick = true;
}
