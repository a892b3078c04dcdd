/*
 * Builds the product's editor: the constructor runs one build step per area, then hides what
 * should not show at first, applies the scale and posts the opening commands to the processor. The
 * steps lean on a few setUp helpers that give a control its look, text, listener and parent, while
 * bindSlider ties sliders to parameters. Controls live on the main page, the inspection page, the
 * meter background or a settings panel, and the editor itself is the listener for nearly all of
 * them. In JUCE a child added later lies in front, so the order of the steps also sets what covers
 * what.
 */
#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"

#include "product/processor/ProcessorDataIds.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "product/widgets/LatheMeterTables.h"
#include "ui/foundations/Palettes.h"

namespace
{
using P = ProductParameters::Index;

juce::String glyph (juce::juce_wchar codePoint)
{
    // The codes used in this editor lie in Unicode's private use area, so they show as icons only
    // through a look whose font holds them.
    return juce::String::charToString (codePoint);
}

// The ring of the gain knob: its colour at half its alpha.
juce::Colour halfAlpha (juce::Colour colour)
{
    // An alpha of 200 becomes 100. The limit of 255 keeps the value within the 8 bits it is cast
    // to.
    return colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (colour.getAlpha() * 0.5f)));
}
} // namespace

VmrGravoraVeAudioProcessorEditor::VmrGravoraVeAudioProcessorEditor (VmrGravoraVeAudioProcessor& p,
                                                                    platform::Clock& clock)
    : VeltmoorEditor (p, clock),
      product (p),
      frameClock (clock),
      inspectionPage (&p.controller, &p)
{
    baseWidth = contentWidth;
    baseHeight = contentHeight;

    // Both are drawn once into an image that JUCE reuses until they are repainted, so a change in
    // what they show needs a repaint() to appear.
    background.setBufferedToImage (true);
    sineToGeometryGraph.setBufferedToImage (true);
    // With both flags false neither the component nor its children take the mouse, so clicks reach
    // whatever lies behind.
    for (auto* ignoring : std::initializer_list<juce::Component*> { &playheadTooltip, &modelProgressBar,
                                                                     &outputLevelScale, &turntable })
        ignoring->setInterceptsMouseClicks (false, false);
    // The two below take the mouse themselves and keep it from their children, so their own
    // handlers see each click.
    outputLevelMeter.setInterceptsMouseClicks (true, false);
    sineToGeometryGraph.setInterceptsMouseClicks (true, false);

    messageBubble.setAllowedPlacement (juce::BubbleComponent::above);
    messageBubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::white);
    // Inside the editor, not a window of its own on the desktop: a bubble window stayed on
    // screen where a host had hidden or moved this editor's window, over another instance.
    addChildComponent (messageBubble);

    buildEditorChildren();
    buildDiscArea();
    buildPreprocessorSection();
    buildLatheSection();
    buildMonitorSection();
    wireMeters();
    buildPanels();
    buildDefectsPanelControls();
    buildThresholdSliders();

    // setUpLabel and setUpButton make what they add visible, so these can be hidden only after
    // buildDiscArea has run.
    for (auto* hidden : std::initializer_list<juce::Component*> { &positionCaption, &positionValue, &discTimeConfirm,
                                                                   &discTimeNote, &discTimeSetup })
        hidden->setVisible (false);
    // Joins the main page after its other controls and so lies in front of them; addChildComponent
    // leaves it hidden, as buildPanels set it.
    mainPage.addChildComponent (markerPanel);

    // Raised once the other children are in place, so that none of them covers it; false leaves
    // the keyboard focus where it is.
    curtain.toFront (false);
    // Passes the scale already held. It comes after the build steps so that the controls they add
    // exist when the scale is applied.
    setUIScale (uiScale);

    product.editorViewMode = 0;
    // The destructor posts the same command with false; keep the two in step.
    product.postDataValue (ProcessorCommandId::SetMicroscopeActive, true);
    product.postDataValue (ProcessorCommandId::RequestResponseCurve, 1);
}

VmrGravoraVeAudioProcessorEditor::~VmrGravoraVeAudioProcessorEditor()
{
    heldCoarseModel = nullptr;
    // Undoes the constructor's request, so the processor is told that this editor no longer needs
    // the microscope.
    product.postDataValue (ProcessorCommandId::SetMicroscopeActive, false);
}

//==============================================================================
Parameter& VmrGravoraVeAudioProcessorEditor::parameterAt (int index)
{
    // Hands out a reference into the controller's manager, not a copy: what is done to it is done
    // to the product's parameter. The index is a ProductParameters::Index value.
    return product.controller.getManager().getParameter (index);
}

// An empty colour or justification leaves the label with what its look or JUCE gives it. The label
// ends up visible, so a caller that wants it hidden must say so afterwards, as buildDiscArea does
// for fixedPositionValue.
void VmrGravoraVeAudioProcessorEditor::setUpLabel (juce::Label& label, juce::LookAndFeel& look, const juce::String& text,
                                                   std::optional<juce::Colour> colour,
                                                   std::optional<juce::Justification> justification,
                                                   juce::Component& parent)
{
    label.setLookAndFeel (&look);
    label.setText (text, juce::dontSendNotification);
    if (colour)
        label.setColour (juce::Label::textColourId, *colour);
    if (justification)
        label.setJustificationType (*justification);
    // Labels on the main page let clicks through to what lies behind. A label that needs the mouse
    // has to switch it on again after this call, as outputOverCaption and monitorPickupCaption do.
    // Labels on the panels keep JUCE's default.
    if (&parent == &mainPage)
        label.setInterceptsMouseClicks (false, false);
    parent.addAndMakeVisible (label);
}

void VmrGravoraVeAudioProcessorEditor::setUpButton (juce::TextButton& button, juce::LookAndFeel& look,
                                                    const juce::String& text, bool toggle, juce::Component& parent)
{
    button.setLookAndFeel (&look);
    button.setButtonText (text);
    // With toggle true a click flips the button's state by itself; with false the lit state
    // changes only when code sets it.
    button.setClickingTogglesState (toggle);
    // A click on the button leaves the keyboard focus where it was. qualityButton is given focus
    // again after this call.
    button.setWantsKeyboardFocus (false);
    button.addListener (this);
    parent.addAndMakeVisible (button);
}

// Unlike setUpButton this fixes the look and the text colour, which match the captions set up
// beside the toggles in the defects panel.
void VmrGravoraVeAudioProcessorEditor::setUpToggle (juce::ToggleButton& button, const juce::String& text,
                                                    juce::Component& parent)
{
    button.setLookAndFeel (&listLook);
    button.setButtonText (text);
    button.setWantsKeyboardFocus (false);
    button.addListener (this);
    button.setColour (juce::ToggleButton::textColourId, MainPalette[7]);
    parent.addAndMakeVisible (button);
}

// Items from the parameter's value texts, id = value + 1; the first item selected (a
// parameter whose values start above 0 has no id 1).
void VmrGravoraVeAudioProcessorEditor::setUpCombo (ComboSlider& combo, juce::LookAndFeel& look, int parameterIndex,
                                                   juce::Component& parent)
{
    combo.setLookAndFeel (&look);
    combo.setWantsKeyboardFocus (false);
    combo.setMouseClickGrabsKeyboardFocus (false);
    combo.setJustificationType (juce::Justification::centred);
    combo.addListener (this);

    auto& parameter = parameterAt (parameterIndex);
    // Diameters are shown with an inch mark, which the parameter's own text does not get here.
    const juce::String suffix = parameterIndex == P::DiscDiameterType ? "\"" : "";
    // JUCE keeps id 0 for "nothing selected", hence the shift by one: values 0 to 2 get ids 1 to
    // 3. To read a choice back, subtract 1 from the id. A parameter with a minimum of -1 would
    // break this, as its first id would be 0.
    for (int v = parameter.getMinimumInt(); v <= parameter.getMaximumInt(); ++v)
        combo.addItem (parameter.valueToText (v) + suffix, v + 1);

    // The two preset combos start with nothing selected. For the others the editor is already a
    // listener at this point, so dontSendNotification keeps this first selection from arriving as
    // a user's choice.
    if (parameterIndex != P::GrooveWidthPreset && parameterIndex != P::PitchModePreset)
        combo.setSelectedItemIndex (0, juce::dontSendNotification);
    parent.addAndMakeVisible (combo);
}

void VmrGravoraVeAudioProcessorEditor::bindSlider (BetterSlider& slider, int parameterIndex, juce::Component& parent)
{
    slider.addListener (this);
    slider.attachParameter (&parameterAt (parameterIndex), parameterIndex);
    // Visibility is settled here because addChildComponent does not change it. fixedPositionSlider
    // alone starts hidden, together with its value label.
    slider.setVisible (&slider != &fixedPositionSlider);
    parent.addChildComponent (slider);
    registeredControls.add (&slider);
}

void VmrGravoraVeAudioProcessorEditor::setUpKnob (RotaryVUSlider2& knob, juce::LookAndFeel& look,
                                                  const juce::String& name, juce::Colour ring, float ringWidth,
                                                  int parameterIndex)
{
    knob.setName (name);
    knob.setLookAndFeel (&look);
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setColour (juce::Slider::rotarySliderFillColourId, MainPalette[0]);
    knob.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    knob.ringColour = ring;
    knob.ringThicknessFactor = ringWidth;
    // Knobs have no parent argument: they go on the main page.
    bindSlider (knob, parameterIndex, mainPage);
    auto& parameter = parameterAt (parameterIndex);
    // The ruler's mark is placed on the normalised scale, so the default has to be converted
    // first. It marks the parameter's initial default, not its current value.
    knob.ruler.marker = parameter.valueToNormalised (parameter.getInitialDefault());
}

// Takes a parent, unlike setUpKnob, because bar sliders also sit on the defects panel and the
// inspection page. bindSlider does the rest, including the listener and the parameter.
void VmrGravoraVeAudioProcessorEditor::setUpBarSlider (BetterSlider& slider, juce::LookAndFeel& look, int parameterIndex,
                                                       juce::Component& parent)
{
    slider.setLookAndFeel (&look);
    slider.setSliderStyle (juce::Slider::LinearBarVertical);
    bindSlider (slider, parameterIndex, parent);
}

//==============================================================================
void VmrGravoraVeAudioProcessorEditor::buildEditorChildren()
{
    background.setInterceptsMouseClicks (false, false);
    // Added first, so it lies behind both pages.
    addAndMakeVisible (background);
    addAndMakeVisible (mainPage);
    addAndMakeVisible (inspectionPage);
    // The pages take no clicks themselves but their children do, so a click on an empty spot falls
    // through to the editor.
    mainPage.setInterceptsMouseClicks (false, true);
    inspectionPage.setInterceptsMouseClicks (false, true);
    inspectionPage.addListener (this);
    // The page's side selector is the editor's: a side chosen there becomes the selected side.
    inspectionPage.discSideCombo.addListener (this);
    inspectionPage.setVisible (false);

    // This button and the next are children of the editor and not of the main page, so they stay
    // when the main page is hidden. Reset is placed the same way in buildPanels.
    setUpButton (qualityButton, toolbarLookAndFeel, "Quality", false, *this);
    // Reverses what setUpButton set, so this button can take the keyboard focus.
    qualityButton.setWantsKeyboardFocus (true);
    qualityButton.setRepaintsOnMouseActivity (true);
    setUpButton (metricImperialButton, toolbarLookAndFeel, "Metric", false, *this);
    mainPage.addAndMakeVisible (meterBackground);
    // The background itself lets clicks through, while the meters placed on it can still be
    // clicked.
    meterBackground.setInterceptsMouseClicks (false, true);
}

void VmrGravoraVeAudioProcessorEditor::buildDiscArea()
{
    const auto left = juce::Justification (juce::Justification::left);
    const auto right = juce::Justification (juce::Justification::right);
    const auto centred = juce::Justification (juce::Justification::centred);

    setUpLabel (playheadCaption, nakedButtonLook, "Playhead", MainPalette[6], {}, mainPage);
    setUpLabel (positionCaption, nakedButtonLook, "Position (host)", MainPalette[8], centred, mainPage);
    setUpLabel (positionValue, largeLabelLook, "0:00:00.000", {}, centred, mainPage);
    setUpLabel (discStartCaption, nakedButtonLook, "Side Start", MainPalette[8], left, mainPage);
    setUpLabel (discStartValue, largeLabelLook, {}, {}, left, mainPage);
    setUpLabel (discEndCaption, nakedButtonLook, "Side End", MainPalette[8], right, mainPage);
    setUpLabel (discEndValue, largeLabelLook, "0:00:00.000", {}, right, mainPage);
    setUpButton (discTimeConfirm, customLook, "Ok", false, mainPage);
    setUpLabel (discTimeNote, nakedButtonLook, {}, MainPalette[19], right, mainPage);
    setUpButton (discTimeSetup, customLook, "Setup", false, mainPage);
    setUpLabel (fixedPositionValue, largeLabelLook, {}, {}, {}, mainPage);
    // setUpLabel has just made it visible. Its slider is kept hidden by bindSlider, so the pair
    // starts out of sight.
    fixedPositionValue.setVisible (false);
    fixedPositionSlider.setLookAndFeel (&customLook);
    fixedPositionSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    bindSlider (fixedPositionSlider, P::HostPlayheadDiscPos, mainPage);

    setUpLabel (discTypeCaption, nakedButtonLook, "Disc Type", MainPalette[6], {}, mainPage);
    for (auto* combo : { &discDiameterCombo, &discRPMCombo })
    {
        // One loop serves both combos; comparing addresses picks the parameter, so a third combo
        // in the list would need its own case here.
        setUpCombo (*combo, listLook, combo == &discDiameterCombo ? P::DiscDiameterType : P::DiscSpeedRPM, mainPage);
        combo->setColour (juce::ComboBox::textColourId, MainPalette[0]);
        combo->setColour (juce::ComboBox::arrowColourId, MainPalette[0]);
    }

    setUpLabel (discPositionValue, largeLabelLook, {}, {}, left, mainPage);
    setUpLabel (discPositionDiameterLabel, nakedButtonLook, {}, MainPalette[8], left, mainPage);
    // Labels given an empty text or a dash show no reading until other code fills them in.
    setUpLabel (discDurationLabel, largeLabelLook, {}, {}, right, mainPage);
    setUpLabel (discDurationDiameterLabel, nakedButtonLook, "-", MainPalette[8], right, mainPage);
    setUpLabel (markerCountdownLabel, nakedButtonLook, {}, MainPalette[18], centred, mainPage);
    setUpLabel (discConsumptionCaption, nakedButtonLook, "Usage", MainPalette[6], centred, mainPage);
    setUpLabel (discConsumptionValue, nakedButtonLook, "...", {}, centred, mainPage);
    setUpLabel (discCapacityCaption, nakedButtonLook, "Remain Time", MainPalette[6], left, mainPage);
    setUpLabel (discCapacityValueLabel, nakedButtonLook, {}, {}, left, mainPage);
    setUpLabel (discCapacityDistanceLabel, nakedButtonLook, {}, MainPalette[8], left, mainPage);
    setUpLabel (previewBufferLabel, nakedButtonLook, {}, MainPalette[6], centred, mainPage);

    // A click asks the processor for the side; the lit button shows the side it selected
    // (refreshSides), so a click on the lit one never leaves no side lit.
    setUpButton (discSideButton, customLook, "-", false, mainPage);
    setUpButton (discSideButtonB, customLook, "-", false, mainPage);
    setUpButton (addDiscSideButton, symbolLook, glyph (0xf067), false, mainPage);
    setUpButton (deleteDiscSideButton, symbolLook, glyph (0xf1f8), false, mainPage);
}

void VmrGravoraVeAudioProcessorEditor::buildPreprocessorSection()
{
    setUpButton (preprocessorActiveButton, customLook, "Processors Active", true, mainPage);
    setUpLabel (preprocessorTitle, largeLabelLook, "PREPROCESSORS", MainPalette[6], juce::Justification::left, mainPage);
    mainPage.addAndMakeVisible (sineToGeometryDisplay);
    sineToGeometryGraph.addListener (this);
    // The graph is handed a pointer to the display, which must therefore live as long as the graph
    // uses it. The display was added first and lies behind the graph.
    sineToGeometryGraph.display = &sineToGeometryDisplay;
    mainPage.addAndMakeVisible (sineToGeometryGraph);

    setUpLabel (inputTrimCaption, largeLabelLook, "In", MainPalette[6], juce::Justification::left, mainPage);
    setUpBarSlider (inputTrimSlider, customLook, P::InputTrim, mainPage);

    const auto ring = MainPalette[17];
    setUpButton (ellipticalHPFActiveButton, customLook, "Elliptical", true, mainPage);
    setUpKnob (ellipticalHPFreqSlider, customLook, "Freq", ring, 0.45f, P::EllipticalHPFreq);
    setUpCombo (ellipticalSlopeCombo, customLook, P::EllipticalHPSlope, mainPage);
    setUpButton (excursionHPFActiveButton, customLook, "High Pass", true, mainPage);
    setUpKnob (excursionHPFreqSlider, customLook, "Freq", ring, 0.55f, P::HPFreq);
    setUpCombo (excursionSlopeCombo, customLook, P::HPSlope, mainPage);
    setUpButton (velocityLPFActiveButton, customLook, "Low Pass", true, mainPage);
    // The low-pass knob has a look of its own, while the two high-pass knobs share customLook: a
    // low pass removes what lies above its frequency, the others what lies below.
    setUpKnob (velocityLPFreqSlider, invertedSliderLook, "Freq", ring, 0.55f, P::VelocityLPFreq);
    setUpCombo (velocitySlopeCombo, customLook, P::VelocityLPSlope, mainPage);
}

void VmrGravoraVeAudioProcessorEditor::buildLatheSection()
{
    setUpButton (latheModelButton, symbolLook, glyph (0xf0ad), true, mainPage);
    setUpButton (latheActiveButton, customLook, "Lathe Active", true, mainPage);

    setUpLabel (outputOverCaption, listLook, "Outp.\nOver", MainPalette[6], juce::Justification::left, mainPage);
    // setUpLabel switched the mouse off for main page labels; this caption needs it.
    outputOverCaption.setInterceptsMouseClicks (true, true);
    outputOverLED.colourIndex = 1;
    outputOverLED.addListener (this);
    mainPage.addAndMakeVisible (outputOverLED);

    setUpKnob (latheGainSlider, grSliderLook, "Gain", halfAlpha (MainPalette[19]), 0.55f, P::LatheGain);
    auto& gain = parameterAt (P::LatheGain);
    // Half a unit of gain as a share of the whole range: a range 40 units wide would give 0.0125.
    // Written this way the step stays half a unit if the range changes, but the range must not be
    // empty.
    latheGainSlider.wheelStep = 0.5 / (gain.getMaximum() - gain.getMinimum());
    setUpKnob (latheStereoSlider, grSliderLook, "Width", MainPalette[17], 0.55f, P::LatheWidth);

    // The meter keeps only the address of the zone table, so the table has to outlive the meter.
    // The same holds for the zones set in wireMeters.
    latheStereoMeter.zone = &lathemeters::stereoZone();
    latheStereoMeter.drawHoldRange = false;
    for (auto* label : { &latheStereoMeter.titleLabel, &latheStereoMeter.unitLabel, &latheStereoMeter.valueLabel })
        label->setVisible (false);
    latheStereoMeter.tickMargin = 8;
    mainPage.addAndMakeVisible (latheStereoMeter);

    setUpLabel (discCutTitle, largeLabelLook, "DISC CUT", MainPalette[6], juce::Justification::centred, mainPage);
}

void VmrGravoraVeAudioProcessorEditor::buildMonitorSection()
{
    const auto centred = juce::Justification (juce::Justification::centred);
    // Drops the group name from the value's text, since captions with the same words stand beside
    // the controls: "Pickup: X" is shown as "X".
    const auto pickupText = [this] (int value)
    {
        return parameterAt (P::PickupType).valueToText (value).replace ("Lathe: ", {}).replace ("Pickup: ", {});
    };

    setUpLabel (monitorTitle, largeLabelLook, "MONITOR", MainPalette[6], centred, mainPage);
    setUpLabel (monitorLatheCaption, nakedButtonLook, "Lathe", MainPalette[6], centred, mainPage);
    // The two buttons stand for PickupType values 0 and 1; the remaining values are in the combo
    // below.
    setUpButton (monitorAButton, customLook, pickupText (0), true, mainPage);
    setUpButton (monitorBButton, customLook, pickupText (1), true, mainPage);
    setUpLabel (monitorPickupCaption, nakedButtonLook, "Pickup", MainPalette[6], centred, mainPage);
    // Takes the mouse again after setUpLabel switched it off.
    monitorPickupCaption.setInterceptsMouseClicks (true, true);
    setUpButton (pickupActiveButton, customLook, "Pickup", true, mainPage);

    // Ids are always PickupType + 1, whatever the order shown.
    pickupType.setLookAndFeel (&customLook);
    pickupType.setWantsKeyboardFocus (false);
    pickupType.setMouseClickGrabsKeyboardFocus (false);
    pickupType.setJustificationType (centred);
    pickupType.addListener (this);
    // Filled by hand because setUpCombo would list the whole range in numeric order. Here values 0
    // and 1 are left out and the order shown is 2, 4, 3, with ids 3, 5 and 4.
    for (int value : { 2, 4, 3 })
        pickupType.addItem (pickupText (value), value + 1);
    // Id 3 is value 2, the first item shown. No notification is sent, as the editor is already
    // listening.
    pickupType.setSelectedId (3, juce::dontSendNotification);
    mainPage.addAndMakeVisible (pickupType);

    setUpButton (bypassButton, customLook, "Bypass", true, mainPage);
    setUpButton (defectsActiveButton, customLook, "Defects", true, mainPage);
    setUpButton (defectsEditButton, customLook, "Edit", true, mainPage);
    setUpButton (pickupDeltaButton, customLook, "Delta", true, mainPage);
}

void VmrGravoraVeAudioProcessorEditor::wireMeters()
{
    for (auto* meter : std::initializer_list<GenericMeter*> { &latheMeterWidth, &latheMeterPitch, &latheMeterVelocity,
                                                              &outputMeterA, &outputMeterB, &latheMeterBoxTemp,
                                                              &latheMeterBoxCurrentL, &latheMeterBoxCurrentR,
                                                              &latheMeterBoxTHD, &latheMeterBoxSNR })
        meter->addListener (this);
    outputLevelMeter.addListener (this);
    breakerResetButton.addListener (this);
    breakerResetButton.setLookAndFeel (&customLook);

    for (auto* bar : { &latheMeterPitch, &latheMeterWidth, &latheMeterVelocity })
        bar->barColour = MainPalette[17];

    // Box and number share one colour, so both are set together; a box that is not passed here
    // keeps its default colours.
    const auto valueColour = [] (BoxMeter& box, juce::Colour colour)
    {
        box.boxColour = colour;
        box.valueLabel.setColour (juce::Label::textColourId, colour);
    };
    // Marks levelFloorDb as the reading that stands for "no value", with placeholderText as its
    // text. The distortion, noise, PPM and VU boxes use it; temperature and current do not.
    const auto special = [this] (BoxMeter& box)
    {
        box.hasSpecialValue = true;
        box.specialValue = (float) levelFloorDb;
        box.specialText = placeholderText;
    };
    // From here on the boxes get zone, colour and special value. They are configured before they
    // are added to the meter background below.
    latheMeterBoxTemp.zone = &lathemeters::temperatureZone();
    valueColour (latheMeterBoxTemp, MainPalette[1]);
    for (auto* current : { &latheMeterBoxCurrentL, &latheMeterBoxCurrentR })
    {
        current->zone = &lathemeters::currentZone();
        current->decimals = 2;
    }
    for (auto* distortion : { &latheMeterBoxTHD, &latheMeterBoxSNR })
    {
        distortion->zone = &lathemeters::distortionZone();
        valueColour (*distortion, MainPalette[1]);
        special (*distortion);
    }
    outputMeterA.setTitleAndUnit ("PPM Cut", "dB");
    outputMeterB.setTitleAndUnit ("VU Cut", "dB");
    valueColour (outputMeterA, MainPalette[0]);
    valueColour (outputMeterB, MainPalette[18]);
    special (outputMeterA);
    special (outputMeterB);

    // latheStereoMeter is missing from this list on purpose of placement: buildLatheSection has
    // already put it on the main page.
    for (auto* meter : std::initializer_list<juce::Component*> { &latheMeterWidth, &latheMeterPitch, &latheMeterVelocity,
                                                                 &outputMeterA, &outputMeterB, &latheMeterBoxTemp,
                                                                 &latheMeterBoxCurrentL, &latheMeterBoxCurrentR,
                                                                 &latheMeterBoxTHD, &latheMeterBoxSNR })
        meterBackground.addAndMakeVisible (meter);
    // Shown by the refresh while the breaker has tripped; it covers the boxes.
    meterBackground.addChildComponent (breakerIndicator);

    lathemeters::configureOutputLevelMeter (outputLevelMeter, uiScale);
    // The three range values belong together: 18 - (-30) = 48. Change one end and the span must
    // follow. A label step of 3 divides the span evenly into 16 steps.
    outputLevelScale.rangeMin = -30.0f;
    outputLevelScale.rangeMax = 18.0f;
    outputLevelScale.rangeSpan = 48.0f;
    outputLevelScale.labelStep = 3;
    meterBackground.addAndMakeVisible (outputLevelMeter);
    meterBackground.addAndMakeVisible (outputLevelScale);

    // Here latheStereoMeter is included, so buildLatheSection should have set it up before this
    // method runs.
    for (auto* meter : std::initializer_list<juce::Component*> {
             &latheStereoMeter, &latheMeterWidth, &latheMeterPitch, &latheMeterVelocity, &outputMeterA, &outputMeterB,
             &latheMeterBoxCurrentL, &latheMeterBoxCurrentR, &latheMeterBoxTemp, &latheMeterBoxTHD, &latheMeterBoxSNR })
        updateUnitLabel (*meter);

    // The two sync buttons flip on a click, while the buttons after them only report it.
    setUpButton (dawSyncButton, customLook, "Host", true, mainPage);
    setUpButton (manualSyncButton, customLook, "Manual", true, mainPage);
    setUpButton (discStartSetButton, customLook, "< Set", false, mainPage);
    setUpButton (discEndSetButton, customLook, "Set >", false, mainPage);
    setUpButton (editMarkerButton, customLook, "Track Marks", false, mainPage);
    setUpButton (addMarkerButton, symbolLook, glyph (0xf067), false, mainPage);
    setUpButton (microscopeButton, microscopeIconLook, "...", false, mainPage);
    setUpButton (coarseModelButton, discIconLook, "Disc Stats", false, mainPage);
    mainPage.addAndMakeVisible (modelProgressBar);
    // The bar gets a pointer to the editor's array, not a copy, so later changes to the array
    // reach it without another call.
    modelProgressBar.segmentStates = &segmentStates;
    // The arguments are position, value and count: 120 entries of 0.
    segmentStates.insertMultiple (0, 0, 120);
    mainPage.addAndMakeVisible (turntable);
}

void VmrGravoraVeAudioProcessorEditor::buildPanels()
{
    // The list content has its own listener list, so the editor registers there and not on the
    // panel.
    markerPanel.listContent.listeners.add (this);
    markerPanel.setLookAndFeel (&listLook);
    markerPanel.setVisible (false);

    setUpButton (resetButton, toolbarLookAndFeel, "Reset", false, *this);

    // Ties a panel to the button that owns it and adds it without showing it. Both owners were set
    // up as toggles, in buildLatheSection and buildMonitorSection. Added after the page's
    // sections, the panels lie in front of their controls.
    const auto setUpPanel = [this] (ModelConfigPanel& panel, juce::Button& owner, juce::juce_wchar icon,
                                    const juce::String& title)
    {
        panel.ownerButton = &owner;
        panel.iconLabel.setText (glyph (icon), juce::dontSendNotification);
        panel.titleLabel.setText (title, juce::dontSendNotification);
        mainPage.addChildComponent (panel);
    };
    setUpPanel (simpleConfigPanel, latheModelButton, 0xf0ad, "LATHE SETTINGS");
    setUpPanel (defectsPanel, defectsEditButton, 0xf0e7, "PLAYBACK DEFECTS");

    playheadTooltip.setVisible (false);
    // Bar and tooltip point at each other, so neither may be used after the other is gone. The
    // tooltip is added after the bar in order to lie in front of it, and it starts hidden.
    playheadProgressBar.tooltip = &playheadTooltip;
    playheadProgressBar.processor = &product;
    mainPage.addAndMakeVisible (playheadProgressBar);
    playheadTooltip.bar = &playheadProgressBar;
    mainPage.addChildComponent (playheadTooltip);
}

void VmrGravoraVeAudioProcessorEditor::buildDefectsPanelControls()
{
    // Each toggle is set up apart from its slider; only the slider is bound to a parameter here,
    // the toggle just reports its clicks to the editor.
    setUpToggle (wearButton, "Disc Wear", defectsPanel);
    setUpBarSlider (wearSlider, listLook, P::PickupWearAmount, defectsPanel);
    setUpToggle (dustButton, "Defects Level", defectsPanel);
    setUpBarSlider (dustSlider, listLook, P::PickupDustLevel, defectsPanel);
    setUpLabel (dustCrackleCaption, listLook, "Crackle", MainPalette[7], {}, defectsPanel);
    setUpBarSlider (dustCrackleSlider, listLook, P::PickupCrackleAmount, defectsPanel);
    setUpLabel (dustClickCaption, listLook, "Clicks", MainPalette[7], {}, defectsPanel);
    setUpBarSlider (dustClickSlider, listLook, P::PickupClicksAmount, defectsPanel);
    setUpToggle (noiseButton, "System Noise", defectsPanel);
    setUpBarSlider (noiseSlider, listLook, P::PickupNoiseLevel, defectsPanel);
    setUpLabel (riaaDecoderCaption, listLook, "RIAA Decoder", MainPalette[7], {}, defectsPanel);
    setUpCombo (riaaDecoderCombo, customLook, P::PickupRIAADecode, defectsPanel);
    setUpBarSlider (trackingAngleSlider, listLook, P::PickupTrackingAngleValue, defectsPanel);
    // This toggle takes its text from the parameter's ID, where the others have fixed texts, so a
    // changed ID also changes what the panel shows.
    setUpToggle (trackingAngleButton, parameterAt (P::PickupTrackingAngleValue).getID(), defectsPanel);
    setUpLabel (trackingAngleAutoLabel, listLook, "-", MainPalette[7], {}, defectsPanel);

    // The rest of the method fills the lathe settings panel, not the defects panel. Both combos
    // start with nothing selected, by the exception in setUpCombo.
    setUpLabel (grooveWidthCaption, listLook, "Groove Width", MainPalette[7], {}, simpleConfigPanel);
    setUpLabel (pitchModeCaption, listLook, "Pitch Mode", MainPalette[7], {}, simpleConfigPanel);
    setUpCombo (grooveWidthCombo, customLook, P::GrooveWidthPreset, simpleConfigPanel);
    setUpCombo (pitchModeCombo, customLook, P::PitchModePreset, simpleConfigPanel);
}

void VmrGravoraVeAudioProcessorEditor::buildThresholdSliders()
{
    const std::array<BetterSlider*, 4> thresholds { &excursionThresholdSlider, &widthThresholdSlider,
                                                    &velocityThresholdSlider, &landThresholdSlider };
    // Counts up from ExcursionThreshold, so the parameter list must hold the excursion, width,
    // velocity and land thresholds one after another in this order. A parameter inserted between
    // them would bind the sliders after it to the wrong one.
    int index = P::ExcursionThreshold;
    for (auto* slider : thresholds)
        setUpBarSlider (*slider, customLook, index++, inspectionPage);
    // The page gets the pointers in the same order, while the sliders remain the editor's. Its
    // array needs room for at least these four.
    std::copy (thresholds.begin(), thresholds.end(), inspectionPage.zoneThresholdControls.begin());
}

//==============================================================================
void VmrGravoraVeAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Opaque black under everything, so parts the background does not cover are still painted.
    g.fillAll (juce::Colour (0xff000000));
}

void VmrGravoraVeAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // No source gets treatment of its own here; the base class handles the change.
    VeltmoorEditor::changeListenerCallback (source);
}
