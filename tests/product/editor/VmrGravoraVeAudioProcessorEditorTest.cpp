/*
 * Checks the editor as it stands right after opening, and where it lets the keyboard focus go. The
 * plain tests build an editor from the shared fixture and compare its public members, and the
 * commands the processor recorded, with literal tables, so an intended change of text, parent or
 * order has to be made here too. The focus tests put the editor inside another component on the
 * desktop, send clicks and keys through its window, and run the message loop between the steps,
 * because focus changes and key clicks arrive late. Parameter values read before and after a key
 * show whether a control took it.
 */
#include <functional>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "ProductEditorFixture.h"
#include "product/processor/ProcessorDataIds.h"
#include "product/processor/ProductParameters.h"
#include "support/PeerMouse.h"

namespace
{
using ProductEditorTest = ProductEditorFixture;
using P = ProductParameters::Index;

// The casts are tried in turn, and a component that is none of the three gives an empty string.
// The sliders, meters and panels in the table below therefore carry "" as their text, which is
// also what a label with no text yet gives.
juce::String shownText (juce::Component& c)
{
    if (auto* label = dynamic_cast<juce::Label*> (&c))
        return label->getText();
    if (auto* combo = dynamic_cast<juce::ComboBox*> (&c))
        return combo->getText();
    if (auto* button = dynamic_cast<juce::Button*> (&c))
        return button->getButtonText();
    return {};
}

// Joins each item's text and id in the order shown, so one comparison covers texts, ids and order
// together. An item "Midfi" with id 5 becomes "Midfi=5".
juce::StringArray itemTexts (const juce::ComboBox& combo)
{
    juce::StringArray texts;
    for (int i = 0; i < combo.getNumItems(); ++i)
        texts.add (combo.getItemText (i) + "=" + juce::String (combo.getItemId (i)));
    return texts;
}
} // namespace

TEST_F (ProductEditorTest, OpeningAndClosingTellTheProcessorInOrder)
{
    processor.editorViewMode = 1; // left behind by an earlier editor in another view
    auto editor = makeEditor();

    // Building the editor is what sends these commands. The count is an ASSERT because the lines
    // below index the list and would read past its end if it were shorter.
    ASSERT_EQ (processor.commands.size(), 2u);
    EXPECT_EQ (processor.commands[0].first, ProcessorCommandId::SetMicroscopeActive);
    // The type is checked apart from the value, since a var holding the integer 1 would also
    // convert to true.
    EXPECT_TRUE (processor.commands[0].second.isBool());
    EXPECT_TRUE ((bool) processor.commands[0].second);
    EXPECT_EQ (processor.commands[1].first, ProcessorCommandId::RequestResponseCurve);
    EXPECT_EQ ((int) processor.commands[1].second, 1);
    // The 1 set before opening must be gone: a new editor starts in its own view and may not take
    // over the mode stored in the processor.
    EXPECT_EQ (processor.editorViewMode, 0);
    // The recorded command only shows that it was sent; this flag shows that it reached the groove
    // buffer.
    EXPECT_TRUE (processor.engine.disc.grooveBuffer.microscopeActive);

    // Destroying the editor stands for closing it, so the last command has to come from its
    // destruction. The processor belongs to the fixture and is still there to receive it.
    editor.reset();

    // Three in all means that closing added exactly one command to the two from opening.
    ASSERT_EQ (processor.commands.size(), 3u);
    EXPECT_EQ (processor.commands[2].first, ProcessorCommandId::SetMicroscopeActive);
    EXPECT_FALSE ((bool) processor.commands[2].second);
    EXPECT_FALSE (processor.engine.disc.grooveBuffer.microscopeActive);
}

TEST_F (ProductEditorTest, TheSeventeenBoundSlidersAreRegisteredInOrder)
{
    auto editor = makeEditor();
    auto& e = *editor;
    // Each entry pairs a slider with its parameter index, in the order of registration. The
    // indices are written as plain numbers, so renumbering the parameters fails here even when the
    // editor and the enum still agree with each other.
    const std::pair<BetterSlider*, int> expected[] = {
        { &e.fixedPositionSlider, 1 },      { &e.inputTrimSlider, 16 },         { &e.ellipticalHPFreqSlider, 8 },
        { &e.excursionHPFreqSlider, 11 },   { &e.velocityLPFreqSlider, 14 },    { &e.latheGainSlider, 18 },
        { &e.latheStereoSlider, 19 },       { &e.wearSlider, 24 },              { &e.dustSlider, 26 },
        { &e.dustCrackleSlider, 27 },       { &e.dustClickSlider, 28 },         { &e.noiseSlider, 30 },
        { &e.trackingAngleSlider, 33 },     { &e.excursionThresholdSlider, 37 }, { &e.widthThresholdSlider, 38 },
        { &e.velocityThresholdSlider, 39 }, { &e.landThresholdSlider, 40 }
    };

    // Stops the test before the loop if the count is off, because the loop reads 17 entries from
    // both lists.
    ASSERT_EQ (e.registeredControls.size(), 17);
    for (int i = 0; i < 17; ++i)
    {
        EXPECT_EQ (e.registeredControls[i], expected[i].first) << i;
        EXPECT_EQ (e.registeredControls[i]->parameterIndex, expected[i].second) << i;
        // Compares addresses: the slider must hold the very parameter object in the processor's
        // manager, not merely one with the same index.
        EXPECT_EQ (e.registeredControls[i]->parameter,
                   &processor.controller.getManager().getParameter (expected[i].second))
            << i;
    }
}

TEST_F (ProductEditorTest, EveryControlHasItsClassTextLookAndParent)
{
    auto editor = makeEditor();
    auto& e = *editor;
    using TB = juce::TextButton;
    using L = juce::Label;
    // One row for each control. The rows refer to the editor's members, so they may not outlive
    // the editor made above.
    const struct
    {
        juce::Component& c;
        // The exact class is expected. A class derived from the one named would not compare equal,
        // so swapping a BetterSlider for a RotaryVUSlider2 is noticed.
        std::type_index type;
        juce::String text;
        // A null look means that the row makes no claim about the look, not that the control must
        // have none.
        juce::LookAndFeel* look;
        // The direct parent, which is why the breaker's reset button names the breaker indicator
        // and not the meter background around it.
        juce::Component* parent;
    } rows[] = {
        { e.qualityButton, typeid (TB), "Quality", &e.toolbarLookAndFeel, &e },
        { e.metricImperialButton, typeid (TB), "Metric", &e.toolbarLookAndFeel, &e },
        { e.resetButton, typeid (TB), "Reset", &e.toolbarLookAndFeel, &e },
        { e.playheadCaption, typeid (L), "Playhead", &e.nakedButtonLook, &e.mainPage },
        { e.positionCaption, typeid (L), "Position (host)", &e.nakedButtonLook, &e.mainPage },
        { e.positionValue, typeid (L), "0:00:00.000", &e.largeLabelLook, &e.mainPage },
        { e.discStartCaption, typeid (L), "Side Start", &e.nakedButtonLook, &e.mainPage },
        { e.discStartValue, typeid (L), "", &e.largeLabelLook, &e.mainPage },
        { e.discEndCaption, typeid (L), "Side End", &e.nakedButtonLook, &e.mainPage },
        { e.discEndValue, typeid (L), "0:00:00.000", &e.largeLabelLook, &e.mainPage },
        { e.discTimeConfirm, typeid (TB), "Ok", &e.customLook, &e.mainPage },
        { e.discTimeSetup, typeid (TB), "Setup", &e.customLook, &e.mainPage },
        { e.fixedPositionValue, typeid (L), "", &e.largeLabelLook, &e.mainPage },
        { e.fixedPositionSlider, typeid (BetterSlider), "", &e.customLook, &e.mainPage },
        { e.discTypeCaption, typeid (L), "Disc Type", &e.nakedButtonLook, &e.mainPage },
        { e.discDiameterCombo, typeid (ComboSlider), "7\"", &e.listLook, &e.mainPage },
        { e.discRPMCombo, typeid (ComboSlider), "33 1/3", &e.listLook, &e.mainPage },
        { e.discDurationDiameterLabel, typeid (L), "-", &e.nakedButtonLook, &e.mainPage },
        { e.markerCountdownLabel, typeid (L), "", &e.nakedButtonLook, &e.mainPage },
        { e.discConsumptionCaption, typeid (L), "Usage", &e.nakedButtonLook, &e.mainPage },
        { e.discConsumptionValue, typeid (L), "...", &e.nakedButtonLook, &e.mainPage },
        { e.discCapacityCaption, typeid (L), "Remain Time", &e.nakedButtonLook, &e.mainPage },
        { e.previewBufferLabel, typeid (L), "", &e.nakedButtonLook, &e.mainPage },
        { e.discSideButton, typeid (TB), "-", &e.customLook, &e.mainPage },
        { e.discSideButtonB, typeid (TB), "-", &e.customLook, &e.mainPage },
        { e.addDiscSideButton, typeid (TB), juce::String::charToString (0xf067), &e.symbolLook, &e.mainPage },
        { e.deleteDiscSideButton, typeid (TB), juce::String::charToString (0xf1f8), &e.symbolLook, &e.mainPage },
        { e.dawSyncButton, typeid (TB), "Host", &e.customLook, &e.mainPage },
        { e.manualSyncButton, typeid (TB), "Manual", &e.customLook, &e.mainPage },
        { e.discStartSetButton, typeid (TB), "< Set", &e.customLook, &e.mainPage },
        { e.discEndSetButton, typeid (TB), "Set >", &e.customLook, &e.mainPage },
        { e.editMarkerButton, typeid (TB), "Track Marks", &e.customLook, &e.mainPage },
        { e.addMarkerButton, typeid (TB), juce::String::charToString (0xf067), &e.symbolLook, &e.mainPage },
        { e.microscopeButton, typeid (TB), "...", &e.microscopeIconLook, &e.mainPage },
        { e.coarseModelButton, typeid (TB), "Disc Stats", &e.discIconLook, &e.mainPage },
        { e.markerPanel, typeid (MarkerPanel), "", &e.listLook, &e.mainPage },
        { e.discCutTitle, typeid (L), "DISC CUT", &e.largeLabelLook, &e.mainPage },
        { e.preprocessorActiveButton, typeid (TB), "Processors Active", &e.customLook, &e.mainPage },
        { e.preprocessorTitle, typeid (L), "PREPROCESSORS", &e.largeLabelLook, &e.mainPage },
        { e.inputTrimCaption, typeid (L), "In", &e.largeLabelLook, &e.mainPage },
        { e.inputTrimSlider, typeid (BetterSlider), "", &e.customLook, &e.mainPage },
        { e.ellipticalHPFActiveButton, typeid (TB), "Elliptical", &e.customLook, &e.mainPage },
        { e.ellipticalHPFreqSlider, typeid (RotaryVUSlider2), "", &e.customLook, &e.mainPage },
        { e.ellipticalSlopeCombo, typeid (ComboSlider), "6 dB/Oct", &e.customLook, &e.mainPage },
        { e.excursionHPFActiveButton, typeid (TB), "High Pass", &e.customLook, &e.mainPage },
        { e.excursionHPFreqSlider, typeid (RotaryVUSlider2), "", &e.customLook, &e.mainPage },
        { e.excursionSlopeCombo, typeid (ComboSlider), "12 dB/Oct", &e.customLook, &e.mainPage },
        { e.velocityLPFActiveButton, typeid (TB), "Low Pass", &e.customLook, &e.mainPage },
        { e.velocityLPFreqSlider, typeid (RotaryVUSlider2), "", &e.invertedSliderLook, &e.mainPage },
        { e.velocitySlopeCombo, typeid (ComboSlider), "6 dB/Oct", &e.customLook, &e.mainPage },
        { e.latheModelButton, typeid (TB), juce::String::charToString (0xf0ad), &e.symbolLook, &e.mainPage },
        { e.latheActiveButton, typeid (TB), "Lathe Active", &e.customLook, &e.mainPage },
        { e.outputOverCaption, typeid (L), "Outp.\nOver", &e.listLook, &e.mainPage },
        { e.outputOverLED, typeid (LEDComponent), "", nullptr, &e.mainPage },
        { e.latheGainSlider, typeid (RotaryVUSlider2), "", &e.grSliderLook, &e.mainPage },
        { e.latheStereoSlider, typeid (RotaryVUSlider2), "", &e.grSliderLook, &e.mainPage },
        { e.latheStereoMeter, typeid (LinearMeter), "", nullptr, &e.mainPage },
        { e.meterBackground, typeid (MainMeterBackground), "", nullptr, &e.mainPage },
        { e.latheMeterPitch, typeid (LinearMeter), "", nullptr, &e.meterBackground },
        { e.latheMeterWidth, typeid (LinearMeter), "", nullptr, &e.meterBackground },
        { e.latheMeterVelocity, typeid (LinearMeter), "", nullptr, &e.meterBackground },
        { e.latheMeterBoxTemp, typeid (TempBoxMeter), "", nullptr, &e.meterBackground },
        { e.latheMeterBoxCurrentL, typeid (BoxMeter), "", nullptr, &e.meterBackground },
        { e.latheMeterBoxCurrentR, typeid (BoxMeter), "", nullptr, &e.meterBackground },
        { e.latheMeterBoxTHD, typeid (BoxMeter), "", nullptr, &e.meterBackground },
        { e.latheMeterBoxSNR, typeid (BoxMeter), "", nullptr, &e.meterBackground },
        { e.outputMeterA, typeid (BoxMeter), "", nullptr, &e.meterBackground },
        { e.outputMeterB, typeid (BoxMeter), "", nullptr, &e.meterBackground },
        { e.breakerIndicator, typeid (BreakerIndicator), "", nullptr, &e.meterBackground },
        { e.breakerResetButton, typeid (TB), "Reset", &e.customLook, &e.breakerIndicator },
        { e.outputLevelMeter, typeid (LevelMeterComponent), "", nullptr, &e.meterBackground },
        { e.outputLevelScale, typeid (LevelMeterScale), "", nullptr, &e.meterBackground },
        { e.monitorTitle, typeid (L), "MONITOR", &e.largeLabelLook, &e.mainPage },
        { e.monitorLatheCaption, typeid (L), "Lathe", &e.nakedButtonLook, &e.mainPage },
        { e.monitorAButton, typeid (TB), "Input", &e.customLook, &e.mainPage },
        { e.monitorBButton, typeid (TB), "Feedbk", &e.customLook, &e.mainPage },
        { e.monitorPickupCaption, typeid (L), "Pickup", &e.nakedButtonLook, &e.mainPage },
        { e.pickupActiveButton, typeid (TB), "Pickup", &e.customLook, &e.mainPage },
        { e.pickupType, typeid (ComboSlider), "Hifi", &e.customLook, &e.mainPage },
        { e.bypassButton, typeid (TB), "Bypass", &e.customLook, &e.mainPage },
        { e.defectsActiveButton, typeid (TB), "Defects", &e.customLook, &e.mainPage },
        { e.defectsEditButton, typeid (TB), "Edit", &e.customLook, &e.mainPage },
        { e.pickupDeltaButton, typeid (TB), "Delta", &e.customLook, &e.mainPage },
        { e.modelProgressBar, typeid (DiscModelProgressBar), "", nullptr, &e.mainPage },
        { e.turntable, typeid (Turntable), "", nullptr, &e.mainPage },
        { e.playheadProgressBar, typeid (PlayheadProgressBar), "", nullptr, &e.mainPage },
        { e.playheadTooltip, typeid (PlayheadProgressBarTooltipOverlay), "", nullptr, &e.mainPage },
        { e.sineToGeometryDisplay, typeid (FrequencyMagnitudeDisplay), "", nullptr, &e.mainPage },
        { e.sineToGeometryGraph, typeid (GVPlotLegend), "", nullptr, &e.mainPage },
        { e.simpleConfigPanel, typeid (ModelConfigPanel), "", nullptr, &e.mainPage },
        { e.defectsPanel, typeid (ModelConfigPanel), "", nullptr, &e.mainPage },
        { e.grooveWidthCaption, typeid (L), "Groove Width", &e.listLook, &e.simpleConfigPanel },
        { e.pitchModeCaption, typeid (L), "Pitch Mode", &e.listLook, &e.simpleConfigPanel },
        { e.grooveWidthCombo, typeid (ComboSlider), "", &e.customLook, &e.simpleConfigPanel },
        { e.pitchModeCombo, typeid (ComboSlider), "", &e.customLook, &e.simpleConfigPanel },
        { e.wearButton, typeid (juce::ToggleButton), "Disc Wear", &e.listLook, &e.defectsPanel },
        { e.wearSlider, typeid (RotaryVUSlider2), "", &e.listLook, &e.defectsPanel },
        { e.dustButton, typeid (juce::ToggleButton), "Defects Level", &e.listLook, &e.defectsPanel },
        { e.dustSlider, typeid (RotaryVUSlider2), "", &e.listLook, &e.defectsPanel },
        { e.dustCrackleCaption, typeid (L), "Crackle", &e.listLook, &e.defectsPanel },
        { e.dustCrackleSlider, typeid (BetterSlider), "", &e.listLook, &e.defectsPanel },
        { e.dustClickCaption, typeid (L), "Clicks", &e.listLook, &e.defectsPanel },
        { e.dustClickSlider, typeid (BetterSlider), "", &e.listLook, &e.defectsPanel },
        { e.noiseButton, typeid (juce::ToggleButton), "System Noise", &e.listLook, &e.defectsPanel },
        { e.noiseSlider, typeid (BetterSlider), "", &e.listLook, &e.defectsPanel },
        { e.riaaDecoderCaption, typeid (L), "RIAA Decoder", &e.listLook, &e.defectsPanel },
        { e.riaaDecoderCombo, typeid (ComboSlider), "Normal", &e.customLook, &e.defectsPanel },
        { e.trackingAngleSlider, typeid (BetterSlider), "", &e.listLook, &e.defectsPanel },
        { e.trackingAngleButton, typeid (juce::ToggleButton), "Manual Tracking Angle", &e.listLook, &e.defectsPanel },
        { e.trackingAngleAutoLabel, typeid (L), "-", &e.listLook, &e.defectsPanel },
        { e.excursionThresholdSlider, typeid (BetterSlider), "", &e.customLook, &e.inspectionPage },
        { e.widthThresholdSlider, typeid (BetterSlider), "", &e.customLook, &e.inspectionPage },
        { e.velocityThresholdSlider, typeid (BetterSlider), "", &e.customLook, &e.inspectionPage },
        { e.landThresholdSlider, typeid (BetterSlider), "", &e.customLook, &e.inspectionPage },
    };

    for (const auto& row : rows)
    {
        // Many rows share a class or have no text, so both go into the failure message to help
        // find the row.
        const auto name = juce::String (row.type.name()) + " " + row.text;
        // typeid on a reference to a polymorphic object gives its class at run time, not
        // juce::Component as the member is declared.
        EXPECT_EQ (std::type_index (typeid (row.c)), row.type) << name;
        EXPECT_EQ (shownText (row.c), row.text) << name;
        EXPECT_EQ (row.c.getParentComponent(), row.parent) << name;
        if (row.look != nullptr)
        {
            // getLookAndFeel climbs to the parents when a control has no look of its own, so a
            // control that inherits the expected look passes as well.
            EXPECT_EQ (&row.c.getLookAndFeel(), row.look) << name;
        }
    }
}

TEST_F (ProductEditorTest, ComboItemsComeFromTheParameterTexts)
{
    auto editor = makeEditor();
    auto& e = *editor;
    const struct
    {
        // The items are written as itemTexts gives them, in the order shown. The selected value is
        // an item id, not a position, and 0 is JUCE's answer when nothing is selected: the groove
        // width and pitch mode combos open that way, which fits their empty texts in the table
        // above.
        ComboSlider& combo;
        juce::StringArray items;
        int selected;
    } cases[] = {
        { e.discDiameterCombo, { "7\"=1", "10\"=2", "12\"=3" }, 1 },
        { e.discRPMCombo, { "33 1/3=1", "45=2", "16 2/3=3", "22.5=4", "78=5" }, 1 },
        // Its values run from 1: the first item still shows.
        { e.ellipticalSlopeCombo, { "6 dB/Oct=2", "12 dB/Oct=3", "18 dB/Oct=4" }, 2 },
        { e.excursionSlopeCombo, { "12 dB/Oct=1", "18 dB/Oct=2", "24 dB/Oct=3" }, 1 },
        { e.velocitySlopeCombo, { "6 dB/Oct=1", "12 dB/Oct=2", "18 dB/Oct=3" }, 1 },
        { e.pickupType, { "Hifi=3", "Midfi=5", "Club=4" }, 3 },
        { e.grooveWidthCombo, { "Normal=1", "Deep=2" }, 0 },
        { e.pitchModeCombo, { "Variable Pitch=1", "Fixed Pitch=2" }, 0 },
        { e.riaaDecoderCombo, { "Normal=1", "Placement=2", "Velocity=3" }, 1 },
    };

    for (const auto& c : cases)
    {
        // The first item's text names the failing combo. Several combos share texts such as "6
        // dB/Oct", so the item lists in the message tell them apart.
        EXPECT_EQ (itemTexts (c.combo), c.items) << c.items[0];
        EXPECT_EQ (c.combo.getSelectedId(), c.selected) << c.items[0];
    }

    // The id is always the pickup type + 1, whatever the order shown.
    e.pickupType.setSelectedItemIndex (1, juce::dontSendNotification);
    // Position 1 is the second item shown, "Midfi", whose id is 5 because the list runs 3, 5, 4.
    // Code that took the position for the type would get the wrong pickup.
    EXPECT_EQ (e.pickupType.getSelectedId(), 5);
    // The id less one is the parameter's value: 5 - 1 = 4 must read as Midfi. The selection was
    // made without notification, so the text is asked for by value and not read from the
    // parameter's present state.
    EXPECT_EQ (processor.controller.getManager().getParameter (P::PickupType).valueToText (5 - 1), "Pickup: Midfi");
    e.pickupType.setSelectedItemIndex (2, juce::dontSendNotification);
    // Position 2 is "Club" with id 4, so value 3. Together with the check above, this pins down
    // the two items whose order on screen differs from the order of their values.
    EXPECT_EQ (processor.controller.getManager().getParameter (P::PickupType).valueToText (
                   e.pickupType.getSelectedId() - 1),
               "Pickup: Club");
}

TEST_F (ProductEditorTest, TheEditorOpensOnTheMainPageWithTheDiscTimeControlsHidden)
{
    auto editor = makeEditor();
    auto& e = *editor;

    // isVisible reads a component's own flag and ignores its parents. The threshold sliders are
    // left out for that reason: it is their page, the inspection page, that is hidden.
    for (auto* hidden : std::initializer_list<juce::Component*> {
             &e.inspectionPage, &e.markerPanel, &e.simpleConfigPanel, &e.defectsPanel, &e.playheadTooltip,
             &e.fixedPositionSlider, &e.fixedPositionValue, &e.positionCaption, &e.positionValue, &e.discTimeConfirm,
             &e.discTimeSetup, &e.breakerIndicator })
        EXPECT_FALSE (hidden->isVisible()) << hidden->getName() << " " << shownText (*hidden);

    EXPECT_TRUE (e.mainPage.isVisible());
    EXPECT_FALSE (e.background.inspectionView);
    EXPECT_FALSE (e.discTimeSetupOpen);
    // The next three are starting values of the editor's bookkeeping, checked before the test
    // itself runs any tick.
    EXPECT_TRUE (e.syncReapplyRequested);
    EXPECT_EQ (e.lastSelectedSide, -1);
    EXPECT_EQ (e.lastSideCount, 0);

    // Stacking: backdrop, main page, inspection page, then the toolbar-row buttons.
    const auto order = [&e] (juce::Component& c) { return e.getIndexOfChildComponent (&c); };
    // A higher child index lies nearer the front, so each comparison says that the second
    // component covers the first where they overlap. Only the relative order counts, which leaves
    // room for other children in between.
    EXPECT_LT (order (e.background), order (e.mainPage));
    EXPECT_LT (order (e.mainPage), order (e.inspectionPage));
    EXPECT_LT (order (e.inspectionPage), order (e.qualityButton));
    // Index 0 is the rearmost child and the last index the frontmost: the meter background lies
    // behind the page's other controls, and the marker panel opens over them.
    EXPECT_EQ (e.mainPage.getIndexOfChildComponent (&e.meterBackground), 0);
    EXPECT_EQ (e.mainPage.getIndexOfChildComponent (&e.markerPanel), e.mainPage.getNumChildComponents() - 1);
}

TEST_F (ProductEditorTest, TheProcessorOpensTheProductEditor)
{
    // createEditor hands its caller a raw pointer to own, so it goes straight into a unique_ptr.
    // The other tests get their editor from makeEditor; this one covers the way a host asks for
    // it.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    EXPECT_NE (dynamic_cast<VmrGravoraVeAudioProcessorEditor*> (editor.get()), nullptr);
}

// The editor in a component of the host's own, on the desktop: hosts that pass keys on to
// the editor's window hold it so, and the window's focus reaches that component first.
class HostedEditorFocusTest : public ProductEditorFixture
{
protected:
    // Sets up two desktop windows, one holding the editor and one to take the focus away. The
    // editor has to be a child with a size before its window shows, as clicks are aimed at places
    // in it.
    HostedEditorFocusTest()
    {
        // The host is as large as the editor, so no control is cut off at the window's edge and
        // out of reach of a click.
        host.setSize (e.getWidth(), e.getHeight());
        host.addAndMakeVisible (e);
        // Going on the desktop is what creates the peer that the tests send keys and focus changes
        // through; without it getPeer would return null.
        host.addToDesktop (0);
        host.setVisible (true);
        elsewhere.setSize (50, 50);
        elsewhere.addToDesktop (0);
        elsewhere.setVisible (true);
        for (int frame = 0; frame < 4; ++frame) // the curtain over the opening editor goes
            e.editorTick();
    }

    // Turns a control's centre into the editor's coordinates, however deeply the control is
    // nested, because the mouse helpers take points relative to the editor. A 40 by 20 control
    // with its corner at (100, 50) in the editor gives (120, 60).
    juce::Point<int> centreOf (juce::Component& c) { return e.getLocalPoint (&c, c.getLocalBounds().getCentre()); }

    // Runs the message loop for 50 ms, so that posted messages and window events are handled
    // before the next check.
    static void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }

    // A snapshot of each parameter in index order. Two snapshots are compared exactly, which works
    // because a value nobody touches stays bit for bit the same.
    std::vector<float> values()
    {
        auto& manager = processor.controller.getManager();
        std::vector<float> v;
        for (int i = 0; i < manager.size(); ++i)
            v.push_back (manager.getParameter (i).getNormalisedValue());
        return v;
    }

    // No control holds the focus, and the arrow keys and Return change no parameter, send
    // the processor no command and open no menu.
    void expectKeysReachNoControl()
    {
        // A focus change from the step before may still be on its way, so it is let through before
        // the focus is read.
        pump();
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        // The editor itself may hold the focus, or nothing at all; a child of the editor may not.
        EXPECT_TRUE (focused == nullptr || focused == &e) << (focused != nullptr ? typeid (*focused).name() : "");
        // The baseline is taken after the caller's action. A click on the Lathe Active button may
        // change a parameter and send commands of its own, and neither may count against the keys.
        const auto before = values();
        processor.commands.clear();

        for (const int key : { juce::KeyPress::downKey, juce::KeyPress::upKey, juce::KeyPress::returnKey })
        {
            SCOPED_TRACE (juce::KeyPress (key).getTextDescription().toStdString());
            // The key goes in at the window, as one from the system would, and JUCE chooses the
            // receiver from the present focus. Calling a component's keyPressed directly would
            // pass over the very routing under test.
            host.getPeer()->handleKeyPress (juce::KeyPress (key));
            pump(); // a button's click by key arrives later
            // The baseline is not renewed between keys, so a change made by the first key also
            // shows under the later ones. The first failing trace names the key at fault.
            EXPECT_EQ (values(), before);
            EXPECT_TRUE (processor.commands.empty());
            // Returns true if a menu was open and closes it too, so a menu opened by one key
            // cannot swallow the next.
            EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
        }
    }

    // The window loses its focus to the host's own window, JUCE is told so, and the click
    // gives the window the focus again; JUCE, told so a moment later, hands it back.
    void clickAfterTheWindowLostTheFocus (juce::Point<int> point)
    {
        auto& window = *host.getPeer();
        // Takes the focus away for real, through the window system, so that the click below finds
        // the editor's window without it.
        elsewhere.getPeer()->grabFocus();
        // The window system answers in its own time. The loop waits up to 40 rounds of 50 ms,
        // about two seconds, and goes on as soon as the focus has left.
        for (int i = 0; i < 40 && window.isFocused(); ++i)
            pump();
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // own checks still run and may fail as a consequence.
        ASSERT_FALSE (window.isFocused());
        // Tells JUCE of the loss directly, so that it has noted the loss, and the component that
        // held the focus, before the click arrives.
        window.handleFocusLoss();
        pump();

        testsupport::clickThroughPeer (e, point);
        // The same wait the other way round, for the window to have the focus again after the
        // click.
        for (int i = 0; i < 40 && ! window.isFocused(); ++i)
            pump();
        // About 200 ms more, because the hand-back to a component can come after the window
        // already reports the focus. Checking earlier could pass before the unwanted change has
        // happened.
        for (int i = 0; i < 4; ++i)
            pump();
    }

    // The declaration order matters: members are destroyed in reverse, so both windows go before
    // the editor. The host does not own the editor, it only lets go of it as a child, and the
    // unique_ptr then deletes it once.
    std::unique_ptr<CountingEditor> editor = makeEditor();
    CountingEditor& e = *editor;
    juce::Component host;
    juce::Component elsewhere; // the host's own window
};

TEST_F (HostedEditorFocusTest, KeysAfterABareClickReachNoControl)
{
    // Neither the window's focus nor a click on a spot or control that takes no keys may
    // hand the focus on to a control: the arrow keys would step a value box's slider,
    // Return would open the quality menu.
    struct Case { const char* name; std::function<void()> action; };
    // The cases share one editor and run in this order, so each starts from the focus the one
    // before left behind. The points are in the editor's coordinates.
    const Case cases[] = {
        { "the window takes the focus", [&] { host.getPeer()->handleFocusGain(); } },
        { "beside the logo", [&] { testsupport::clickThroughPeer (e, { 167, 59 }); } },
        { "between the playhead panel and the turntable", [&] { testsupport::clickThroughPeer (e, { 507, 149 }); } },
        { "a meter box", [&] { testsupport::clickThroughPeer (e, centreOf (e.latheMeterBoxTemp)); } },
        { "the Lathe Active button", [&] { testsupport::clickThroughPeer (e, centreOf (e.latheActiveButton)); } },
        { "the window loses and takes the focus", [&] { host.getPeer()->handleFocusLoss(); host.getPeer()->handleFocusGain(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.action();
        // Runs after each action, so a trace shows both the case and the key that failed.
        expectKeysReachNoControl();
    }
}

TEST_F (HostedEditorFocusTest, ABareClickKeepsTheFocusOverTheWindowsHandBack)
{
    // A window manager that gives every click's focus to the host's own window (jalv.gtk3
    // under openbox): the editor's window loses the focus as a click arrives and, taking it
    // back right after, hands it to the component that held it when it lost it. The Input
    // Trim's value box, dragged a while before, took the arrow keys again after a bare click.
    testsupport::dragThroughPeer (e, centreOf (e.inputTrimSlider), centreOf (e.inputTrimSlider) - juce::Point<int> (0, 5));
    pump();
    // Makes sure that the drag really left the focus in the slider; otherwise the test would pass
    // without a focus to hand back. The argument true also counts the slider's children, such as
    // its text field.
    ASSERT_TRUE (e.inputTrimSlider.hasKeyboardFocus (true));

    // The spot beside the logo from the test above, where no control takes the click.
    clickAfterTheWindowLostTheFocus ({ 167, 59 });
    expectKeysReachNoControl();
}

TEST_F (HostedEditorFocusTest, AValueBoxClickedKeepsTheFocusOverTheWindowsHandBack)
{
    // The value box's text field, opened by the click, takes the typing.
    clickAfterTheWindowLostTheFocus (centreOf (e.inputTrimSlider));
    // The character is passed as the key's text as well as its code, since a text field inserts
    // the text character.
    for (const char c : { '-', '9' })
        host.getPeer()->handleKeyPress (juce::KeyPress (c, {}, (juce::juce_wchar) c));
    // Return ends the typing and makes the slider take over the text.
    host.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    pump();
    auto& trim = processor.controller.getManager().getParameter (P::InputTrim);
    // Turns the normalised value back into the slider's units, where the typed "-9" must be found.
    // The tolerance leaves room for rounding on the way through the normalised range.
    EXPECT_NEAR (trim.normalisedToValue (trim.getNormalisedValue()), -9.0, 0.05);
}
