/*
 * Checks the list of help regions the editor offers for its current state, each with a key, an
 * area in editor coordinates and a side, and then the help overlay that uses them. The list is
 * collected anew on each request, so the tests change a visibility, a toggle or the view mode and
 * read it again. Order matters as well as content, which is why whole key lists or fixed positions
 * are compared. The last test goes the full way: it switches help on through the toolbar, rests a
 * simulated mouse on a control and reads the tip that comes up.
 */
#include <functional>

#include "ProductEditorFixture.h"
#include "framework/editor/DynamicHelpOverlay.h"
#include "product/processor/ProductParameters.h"

namespace
{
using P = ProductParameters::Index;

class HelpRegionsTest : public ProductEditorFixture
{
protected:
    void SetUp() override { editor = makeEditor(); }

    juce::StringArray keys()
    {
        juce::StringArray result;
        for (auto& r : editor->collectHelpRegions())
            result.add (r.key);
        return result;
    }

    // Returns the first region with the key. A missing key is reported as a failure but does not
    // stop the test: the caller goes on with a default region.
    ProductHelpRegion region (const juce::String& key)
    {
        for (auto& r : editor->collectHelpRegions())
            if (r.key == key)
                return r;
        ADD_FAILURE() << "no region " << key;
        return {};
    }

    // Controls sit at different depths, on pages and inside panels; getLocalArea converts through
    // all the parents, so areas of any two controls can be compared or joined.
    juce::Rectangle<int> editorArea (juce::Component& c) { return editor->getLocalArea (&c, c.getLocalBounds()); }

    // Sets only the button's state, without a click, so the sync parameter is not written. The
    // region list follows the button.
    void hostMode (bool host)
    {
        editor->dawSyncButton.setToggleState (host, juce::dontSendNotification);
    }

    std::unique_ptr<CountingEditor> editor;
};

// The keys that close the main view's list in each state of the time area, in the order they are
// expected.
const juce::StringArray mainTail { "preprocessorActiveButton", "ellipticalHPFActiveButton", "ellipticalHPFreqSlider",
                                   "ellipticalSlopeCombo", "excursionHPFActiveButton", "excursionHPFreqSlider",
                                   "excursionSlopeCombo", "velocityLPFActiveButton", "velocityLPFreqSlider",
                                   "velocitySlopeCombo", "latheActiveButton", "sineToGeometryGraph", "latheModelButton",
                                   "inputTrimSlider", "latheGainSlider", "latheStereoSlider", "latheStereoMeter",
                                   "latheMeterPitch", "latheMeterWidth", "latheMeterVelocity", "outputOverLED",
                                   "latheMeterBoxTemp", "latheMeterBoxCurrentL", "latheMeterBoxCurrentR",
                                   "latheMeterBoxTHD", "latheMeterBoxSNR", "latheOutputMeter", "pickupDeltaButton",
                                   "defectsActiveButton", "defectsEditButton", "monitorAButton", "monitorBButton",
                                   "pickupActiveButton", "pickupType", "resetButton", "turntable" };
const juce::StringArray discRow { "previewBufferLabel", "bypassButton", "modelProgressBar", "discDiameterCombo",
                                  "discRPMCombo", "discSideButton", "addDiscSideButton", "deleteDiscSideButton",
                                  "dawSyncButton", "manualSyncButton", "microscopeButton", "coarseModelButton" };

juce::StringArray joined (std::initializer_list<juce::StringArray> parts)
{
    juce::StringArray all;
    for (auto& p : parts)
        all.addArray (p);
    return all;
}
} // namespace

TEST_F (HelpRegionsTest, MainViewOrderFollowsTheTimeAreaState)
{
    auto& e = *editor;
    // Hidden first, because visible captions put their own regions between the head and the disc
    // row. The checks after the loop show this for the capacity caption, which then takes
    // positions 2 and 3.
    e.discConsumptionCaption.setVisible (false);
    e.discCapacityCaption.setVisible (false);
    const juce::StringArray head { "qualityButton", "metricImperialButton" };
    struct Row
    {
        const char* name;
        bool host, setupOpen;
        juce::StringArray timeArea;
    };
    // The manual row leaves the set-up open on purpose: without host sync the open set-up has no
    // effect, and the fixed position slider takes the place of the time fields.
    const Row rows[] = {
        { "host, set-up closed", true, false,
          { "playheadProgressBar", "editMarkerButton", "addMarkerButton", "discPositionLabel", "discPositionDiameterLabel",
            "discDurationDiameterLabel", "discDurationLabel", "discTimeSetup" } },
        { "host, set-up open", true, true, { "playheadProgressBar", "discTimeConfirm", "discStart", "discEnd", "positionLabel" } },
        { "manual", false, true, { "fixedPositionSlider", "discPositionDiameterLabel" } },
    };
    for (auto& row : rows)
    {
        hostMode (row.host);
        e.discTimeSetupOpen = row.setupOpen;
        EXPECT_EQ (keys(), joined ({ head, discRow, row.timeArea, mainTail })) << row.name;
    }

    e.discCapacityCaption.setVisible (true);
    EXPECT_EQ (keys()[2], "discCapacityLabel");
    EXPECT_EQ (keys()[3], "discCapacityValueLabel");
}

TEST_F (HelpRegionsTest, AnOpenPanelComesFirstAndCoversTheControlsBelow)
{
    auto& e = *editor;
    e.defectsPanel.setVisible (true);
    const auto all = keys();
    const juce::StringArray panel { "trackingAngle", "wear", "dust", "dustCrackle", "dustClick", "noise", "riaaDecoder", "defectsPanel" };
    // Positions 0 and 1 belong to the two toolbar buttons. The panel's controls follow, and the
    // panel's own region comes after them, so the smaller areas stand ahead of the one that
    // encloses them.
    for (int i = 0; i < panel.size(); ++i)
        EXPECT_EQ (all[2 + i], panel[i]);
    // A button and its slider share one region, which spans both and the gap between them.
    EXPECT_EQ (region ("noise").area, editorArea (e.noiseButton).getUnion (editorArea (e.noiseSlider)));
    EXPECT_EQ (region ("noise").side, 3);

    e.defectsPanel.setVisible (false);
    e.simpleConfigPanel.setVisible (true);
    EXPECT_EQ (keys()[2], "grooveWidthPreset");
    EXPECT_EQ (keys()[4], "simpleConfigPanel");
}

TEST_F (HelpRegionsTest, GrownRegionsAtOneAndAQuarter)
{
    auto& e = *editor;
    e.setUIScale (1.25f);
    e.simpleConfigPanel.setVisible (true);
    e.defectsPanel.setVisible (true);
    EXPECT_EQ (region ("modelProgressBar").area, editorArea (e.modelProgressBar).expanded (5));

    const auto panel = editorArea (e.simpleConfigPanel);
    // The area is moved as well as grown: its left edge goes 75 out, while the right edge ends 25
    // inside the panel, since -75 + 50 = -25. A panel from 400 to 700 gives 325 to 675. The height
    // grows downwards only.
    const juce::Rectangle<int> expected (panel.getX() - 75, panel.getY(), panel.getWidth() + 50, panel.getHeight() + 76);
    EXPECT_EQ (region ("simpleConfigPanel").area, expected);
    const auto defects = editorArea (e.defectsPanel);
    EXPECT_EQ (region ("defectsPanel").area,
               juce::Rectangle<int> (defects.getX() - 75, defects.getY(), defects.getWidth() + 50, defects.getHeight()));
    EXPECT_EQ (region ("latheMeterBoxTemp").area, editorArea (e.latheMeterBoxTemp));
    EXPECT_EQ (region ("latheMeterBoxTemp").side, 2);
}

TEST_F (HelpRegionsTest, AUnionIgnoresAnEmptyPartner)
{
    auto& e = *editor;
    e.discConsumptionCaption.setVisible (true);
    // A width of 0 makes the value's rectangle empty. The union must then be the caption alone and
    // not stretch to the place where the empty value sits.
    e.discConsumptionValue.setSize (0, e.discConsumptionValue.getHeight());
    EXPECT_EQ (region ("discConsumptionLabel").area, editorArea (e.discConsumptionCaption));
}

TEST_F (HelpRegionsTest, InspectionViewsRegisterThePageBlocks)
{
    auto& e = *editor;
    e.setViewMode (1);
    auto groove = keys();
    EXPECT_EQ (groove[0], "qualityButton");
    EXPECT_EQ (groove[2], "excursionButton");
    EXPECT_EQ (groove[6], "wireframeButton");
    EXPECT_TRUE (groove.contains ("microscopeView"));
    EXPECT_FALSE (groove.contains ("turntable"));
    EXPECT_FALSE (groove.contains ("coarseModelRefreshButton"));
    EXPECT_EQ (groove[groove.size() - 1], "microscopeCloseButton");
    // The key names the button's role in this view, not the member: the region belongs to the
    // page's backToLatheButton.
    EXPECT_EQ (region ("microscopeCloseButton").area, editorArea (e.inspectionPage.backToLatheButton));

    e.setViewMode (2);
    // A threshold slider has a region only while its heatmap button is on. With all four off, the
    // search through the joined keys finds none of them, whatever their prefix.
    for (auto* b : { &e.inspectionPage.excursionButton, &e.inspectionPage.widthButton, &e.inspectionPage.velocityButton,
                     &e.inspectionPage.landButton })
        b->setToggleState (false, juce::dontSendNotification);
    auto stats = keys();
    EXPECT_TRUE (stats.contains ("discStatsView"));
    EXPECT_FALSE (stats.contains ("microscopeView"));
    EXPECT_FALSE (stats.joinIntoString (",").contains ("ThresholdSlider"));

    e.inspectionPage.velocityButton.setToggleState (true, juce::dontSendNotification);
    stats = keys();
    EXPECT_TRUE (stats.contains ("velocityThresholdSlider"));
    EXPECT_FALSE (stats.contains ("landThresholdSlider"));
    // The region takes in both labels and the slider. The slider is a member of the editor and the
    // labels are members of the page, so each is converted to editor coordinates before the union.
    EXPECT_EQ (region ("velocityThresholdSlider").area,
               editorArea (e.inspectionPage.heatmapLabel)
                   .getUnion (editorArea (e.inspectionPage.greaterThanLabel))
                   .getUnion (editorArea (e.velocityThresholdSlider)));
}

namespace
{
// Help mode switched on through the toolbar, as the user does, on an editor on the desktop.
DynamicHelpOverlay* switchHelpOn (VmrGravoraVeAudioProcessorEditor& editor)
{
    // The editor needs a window of its own and must be visible, or isShowing would be false for
    // its controls.
    editor.addToDesktop (0);
    editor.setVisible (true);
    editor.helpButton.setToggleState (true, juce::dontSendNotification);
    editor.buttonClicked (&editor.helpButton);
    // Null when no overlay was made or when it is of another type, so the caller has to check
    // before using it.
    return dynamic_cast<DynamicHelpOverlay*> (editor.fullSizeOverlay.get());
}

// Takes the mouse off every region, then rests it on a point until the tip comes up (a
// tip waits a few looks at most).
bool restMouseOn (DynamicHelpOverlay& help, juce::Point<int> position)
{
    DynamicHelpOverlay::MouseState mouse;
    mouse.position = { 1, 1 };
    for (int look = 0; look < 3; ++look)
        help.track (mouse);
    // A tip still showing now would be left from an earlier position and could pass for the new
    // one, so the helper gives up instead.
    if (help.isTipShowing())
        return false;
    mouse.position = position;
    // Stops at the first look that shows a tip and gives up after ten, so a control without a
    // region ends in false rather than in an endless loop.
    for (int look = 0; look < 10 && ! help.isTipShowing(); ++look)
        help.track (mouse);
    return help.isTipShowing();
}
} // namespace

// The tip over a product control carries that control's title from the product's help
// table, in the main view and, after a view switch with help on, in the disc statistics.
TEST_F (HelpRegionsTest, WithHelpOnATipNamesTheProductControlUnderTheMouse)
{
    using E = VmrGravoraVeAudioProcessorEditor;
    struct Row
    {
        int view;
        // A function rather than a reference, so the table can be written before the editor is at
        // hand. The lambdas name their return type, because a deduced one would be a value and
        // would try to copy the control.
        std::function<juce::Component& (E&)> control;
        const char* title;
    };
    const Row rows[] {
        { 0, [] (E& e) -> juce::Component& { return e.latheGainSlider; }, "Lathe Input Gain" },
        { 0, [] (E& e) -> juce::Component& { return e.discRPMCombo; }, "Disc Revolutions Per Minute" },
        { 0, [] (E& e) -> juce::Component& { return e.latheMeterBoxTemp; }, "Cutter-head Temperature" }, // inside the meter panel
        { 2, [] (E& e) -> juce::Component& { return e.inspectionPage.discSideCombo; }, "Disc Side Selection" },
        { 2, [] (E& e) -> juce::Component& { return e.velocityThresholdSlider; }, "Groove Velocity Heatmap Threshold" },
    };

    auto& e = *editor;
    e.setUIScale (1.25f);
    auto* overlay = switchHelpOn (e);
    ASSERT_NE (overlay, nullptr);
    auto& help = *overlay;
    for (const auto& row : rows)
    {
        if (e.viewMode != row.view)
        {
            e.setViewMode (row.view);
            // Sent synchronously, so the threshold slider is already showing when the regions are
            // collected on the next line. The other way round, its region would be missing and no
            // tip would come up.
            e.inspectionPage.velocityButton.setToggleState (true, juce::sendNotificationSync); // shows its threshold
            e.registerHelpRegions (help); // as the next frame does
        }
        auto& control = row.control (e);
        // A hidden control still has bounds, so without this check the mouse could rest on the
        // place of a control the user cannot see.
        ASSERT_TRUE (control.isShowing()) << row.title;
        const auto centre = editorArea (control).getCentre();
        ASSERT_TRUE (restMouseOn (help, centre)) << row.title;
        EXPECT_EQ (help.tip.title, juce::String (row.title));
        EXPECT_TRUE (help.tip.textBox.getText().isNotEmpty()) << row.title;
    }
    e.helpButton.setToggleState (false, juce::dontSendNotification);
    e.buttonClicked (&e.helpButton);
}
