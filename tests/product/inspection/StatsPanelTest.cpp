/*
 * Checks a panel showing a minimum and a maximum readout, each with a jump button, around an icon.
 * Tests write the panel's value, flag and time-list fields directly and then call the matching
 * refresh, which turns them into label text and button visibility. Button clicks come back through
 * the listener with the stored list of times, after the message loop has run. Layout and icon
 * drawing are checked at several scales or kinds.
 */
#include <gtest/gtest.h>

#include "product/inspection/StatsPanel.h"
#include "support/ComponentPainter.h"

namespace
{
struct Heard : StatsPanel::Listener
{
    void statsPanelJumpRequested (StatsPanel*, const std::vector<double>& times) override { jumps.push_back (times); }
    void statsPanelMouseDown (StatsPanel*) override { ++presses; }
    std::vector<std::vector<double>> jumps;
    int presses = 0;
};
} // namespace

TEST (StatsPanel, ReadoutsFormatTheStoredValuesAndShowJumpButtonsOnlyWithPlaces)
{
    StatsPanel panel (2);
    panel.setBounds (0, 0, 324, 66);
    panel.minValue = 0.0000123f;
    panel.refreshMinReadout();
    // The value is already written, but the flag is not, and the flag decides whether the label is
    // filled.
    EXPECT_EQ (panel.minValueLabel.getText(), "") << "nothing happens until the value is set";

    panel.minSet = true;
    panel.refreshMinReadout();
    // 0.0000123 m times a million is 12.3 um. The two escaped bytes are the UTF-8 form of the
    // micro sign's letter, and the m after them is no hex digit, so it ends the escape.
    EXPECT_EQ (panel.minValueLabel.getText(), juce::String (juce::CharPointer_UTF8 ("12.3 \xce\xbcm")));
    EXPECT_FALSE (panel.minJumpButton.isVisible()) << "no places to jump to";

    panel.minTimes = { 1.0, 2.0 };
    // Filling the list does not show the button by itself; the refresh does.
    panel.refreshMinReadout();
    EXPECT_TRUE (panel.minJumpButton.isVisible());

    // The constructor argument selects the unit: this panel turns 0.455 into 45.5 cm/s, where the
    // one above used micrometres.
    StatsPanel velocity (4);
    velocity.maxValue = 0.455f;
    velocity.maxSet = true;
    velocity.maxTimes = { 3.0 };
    velocity.imperial = false;
    velocity.refreshMaxReadout();
    EXPECT_EQ (velocity.maxValueLabel.getText(), "45.5 cm/s");
    EXPECT_TRUE (velocity.maxJumpButton.isVisible());
}

TEST (StatsPanel, LayoutAtEveryScale)
{
    struct Case
    {
        float scale;
        juce::Rectangle<int> icon, minJump, maxJump, maxValue;
    };
    // The maximum side is anchored to the right edge: at scale 1 the label ends at 254 + 70 = 324
    // and its button at 240 + 14 = 254, where the label begins. Sizes are rounded after scaling,
    // so 70 * 1.25 = 87.5 becomes 88.
    const Case cases[] = {
        { 1.0f, { 129, 0, 74, 62 }, { 70, 25, 14, 18 }, { 240, 25, 14, 18 }, { 254, 22, 70, 22 } },
        { 1.25f, { 120, 0, 93, 78 }, { 88, 32, 18, 23 }, { 218, 32, 18, 23 }, { 236, 28, 88, 28 } },
        { 1.5f, { 112, 0, 111, 93 }, { 105, 38, 21, 27 }, { 198, 38, 21, 27 }, { 219, 33, 105, 33 } },
    };
    for (const auto& c : cases)
    {
        StatsPanel panel (2);
        panel.setBounds (0, 0, 324, 66);
        // The bounds stay at 324 x 66 for each scale, so setScale has to lay out the children
        // itself without waiting for a resize.
        panel.setScale (c.scale);
        EXPECT_EQ (panel.icon.getBounds(), c.icon) << c.scale;
        EXPECT_EQ (panel.minJumpButton.getBounds(), c.minJump) << c.scale;
        EXPECT_EQ (panel.maxJumpButton.getBounds(), c.maxJump) << c.scale;
        EXPECT_EQ (panel.maxValueLabel.getBounds(), c.maxValue) << c.scale;
        EXPECT_EQ (panel.icon.scale, c.scale);
        EXPECT_EQ (panel.largeLabelLook.scale, c.scale);
    }
}

TEST (StatsPanel, JumpButtonsReportTheirListsAndOnlyTheyTakeClicks)
{
    StatsPanel panel (2);
    Heard heard;
    panel.addListener (&heard);
    panel.minTimes = { 1.0 };
    panel.maxTimes = { 2.0, 3.0 };
    // triggerClick only posts the click, so the loop below must run before anything is recorded.
    // The maximum is clicked first to show that reports keep the click order and carry the right
    // list.
    panel.maxJumpButton.triggerClick();
    panel.minJumpButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (heard.jumps, (std::vector<std::vector<double>> { { 2.0, 3.0 }, { 1.0 } }));

    // Both start at the opposite of the expected result, so the checks depend on the call writing
    // them.
    bool selfClicks = true, childClicks = false;
    panel.getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks);
    EXPECT_TRUE (childClicks);
    // The list type is spelled out because the pointers have different types. Clicks on these
    // children pass through to whatever lies behind.
    for (auto* c : std::initializer_list<juce::Component*> { &panel.minCaption, &panel.minValueLabel, &panel.icon })
    {
        c->getInterceptsMouseClicks (selfClicks, childClicks);
        EXPECT_FALSE (selfClicks);
    }
}

TEST (PanelIcon, EachKindDrawsInItsBoxAndOtherKindsNothing)
{
    for (int kind = 0; kind <= 4; ++kind)
    {
        PanelIcon icon;
        icon.kind = kind;
        icon.setBounds (0, 0, 111, 93);
        icon.setScale (1.5f);
        const auto image = testsupport::paintComponent (icon);
        // Counts the pixels with any alpha. Kinds 0 to 3 must light more than 100 of the 111 * 93
        // = 10323, and kind 4 must leave the image empty.
        int lit = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                lit += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        if (kind < 4)
            EXPECT_GT (lit, 100) << kind;
        else
            EXPECT_EQ (lit, 0);
    }
}
