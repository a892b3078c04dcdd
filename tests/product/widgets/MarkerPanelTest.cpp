/*
 * Checks the pop-up panel around the marker list: which presses close it, which ask for a jump,
 * how large it gets and when it listens at all. Presses go through a desktop window, because the
 * panel has to hear those that land on other components. ShownPanel sets up such a page with the
 * panel and a label outside it; a press on that label hides the panel, and a hidden panel hears no
 * more presses. CountingPanel counts what reaches mouseDown, which shows when the panel starts and
 * stops listening.
 */
#include <gtest/gtest.h>

#include <vector>

#include "product/widgets/MarkerPanel.h"
#include "support/PeerMouse.h"

namespace
{
// Rounds halves up for n >= 0 only, as the cast cuts towards zero: r (-24, 1) would be -23.
// Callers therefore negate the result instead.
int r (float n, float s)
{
    return (int) (n * s + 0.5f);
}

struct JumpListener : MarkerPanelListContent::Listener
{
    void markersChanged() override {}
    void jumpToMarker (int n) override { jumps.push_back (n); }
    std::vector<int> jumps;
};

// The panel in a page window on the desktop, 100 px below the page's top, as the editor
// shows it under its edit-markers button.
struct ShownPanel
{
    explicit ShownPanel (float scale, std::set<double> times = { 10.0, 40.0, 130.0 })
    {
        page.setBounds (100, 100, 600, 700);
        page.addAndMakeVisible (panel);
        panel.setTopLeftPosition (50, 100);
        panel.listContent.listeners.add (&listener);
        // The times go in before setScale, which builds the rows and sizes the panel to them.
        panel.listContent.markerTimes = std::move (times);
        panel.setScale (scale);
        page.addAndMakeVisible (outsideLabel);
        // A number outside the panel, to show that such a text alone does not ask for a jump.
        outsideLabel.setText ("1", juce::dontSendNotification);
        outsideLabel.setBounds (400, 600, 50, 30);
        page.addToDesktop (0);
        page.setVisible (true);
    }

    // Runs before the members are destroyed, so the window closes while the panel and the label
    // still exist.
    ~ShownPanel() { page.removeFromDesktop(); }

    // A press at offset (dx, dy) from the panel's top-left corner.
    bool staysOpenAfterPressAt (int dx, int dy)
    {
        // The press before may have closed the panel, so each one starts with it open.
        panel.setVisible (true);
        testsupport::clickThroughPeer (page, panel.getPosition() + juce::Point<int> (dx, dy));
        return panel.isVisible();
    }

    void pressCentreOf (juce::Component& c) { testsupport::clickThroughPeer (c, c.getLocalBounds().getCentre()); }

    juce::Component page;
    MarkerPanel panel;
    juce::Label outsideLabel;
    JumpListener listener;
};

TEST (MarkerPanel, PressesCloseOrKeepThePanelByZone)
{
    for (float s : { 1.0f, 1.25f, 1.5f })
    {
        ShownPanel p (s);
        const int w = p.panel.getWidth(), h = p.panel.getHeight();
        // At scale 1 a strip 30 px high above the panel keeps it open, but from x = 200 a press up
        // to 24 px above closes it; 25 px above at x = 210 counts as strip again. The right and
        // bottom edges are exclusive: w - 1 is inside, w is not.
        const struct
        {
            int dx, dy;
            bool open;
        } cases[] {
            { 0, 0, true },                             // the panel's corner
            { w - 1, h - 1, true },                      { w, 10, false },
            { 10, h, false },                            { -1, 10, false },
            { 0, -1, true },                             // the strip above the panel
            { r (199, s), -1, true },                    { r (200, s), -1, false },     // close zone
            { r (200, s) + r (27, s), -r (24, s), false }, { r (228, s), -1, false },
            { r (210, s), -r (25, s), true },           { r (10, s), -r (30, s), true },
            { r (10, s), -r (30, s) - 1, false },
        };
        for (const auto& c : cases)
            EXPECT_EQ (p.staysOpenAfterPressAt (c.dx, c.dy), c.open) << "scale " << s << " at " << c.dx << ", " << c.dy;
        EXPECT_TRUE (p.listener.jumps.empty());
    }
}

TEST (MarkerPanel, OnlyARowNumberAsksForAJump)
{
    ShownPanel p (1.25f);
    auto& rows = p.panel.listContent.rows;
    ASSERT_EQ (rows.size(), 3);

    p.pressCentreOf (rows[1]->numberLabel);
    p.pressCentreOf (rows[2]->numberLabel);
    // Marker numbers start at 1, so rows[1] and rows[2] report 2 and 3.
    EXPECT_EQ (p.listener.jumps, (std::vector<int> { 2, 3 }));

    // "02:10.000" starts with a number too, as does the label outside the panel.
    for (juce::Component* c : { (juce::Component*) &rows[2]->timeLabel, (juce::Component*) &rows[0]->timeEditor,
                                (juce::Component*) &p.panel.indexHeader, (juce::Component*) &p.outsideLabel })
        p.pressCentreOf (*c);
    EXPECT_EQ (p.listener.jumps, (std::vector<int> { 2, 3 }));
    // The outside label is pressed last because that closes the panel, and a closed panel would
    // not hear the other presses.
    EXPECT_FALSE (p.panel.isVisible());
}

TEST (MarkerPanel, SizeAndLayoutFollowTheScaleAndTheMarkers)
{
    // The height is header, viewport and bottom edge: 26 + 92 + 10 = 128 for three rows. Twenty
    // rows need 600 px at scale 1, so the panel stops at 293, and at 1.5 at 293 * 1.5 = 439.5,
    // rounded up to 440.
    const struct
    {
        float scale;
        int markers;
        juce::Rectangle<int> panel, endHeader, viewport;
    } cases[] {
        { 1.0f, 3, { 50, 100, 260, 128 }, { 144, 2, 100, 24 }, { 2, 26, 252, 92 } },
        { 1.25f, 3, { 50, 100, 325, 162 }, { 180, 3, 125, 30 }, { 3, 33, 313, 114 } },
        { 1.5f, 3, { 50, 100, 390, 192 }, { 216, 3, 150, 36 }, { 3, 39, 378, 138 } },
        // The panel stops growing; the viewport scrolls.
        { 1.0f, 20, { 50, 100, 260, 293 }, { 144, 2, 100, 24 }, { 2, 26, 252, 257 } },
        { 1.5f, 20, { 50, 100, 390, 440 }, { 216, 3, 150, 36 }, { 3, 39, 378, 386 } },
    };
    for (const auto& c : cases)
    {
        std::set<double> times;
        for (int i = 0; i < c.markers; ++i)
            times.insert (10.0 * i);
        MarkerPanel panel;
        panel.setTopLeftPosition (50, 100);
        panel.listContent.markerTimes = times;
        panel.setScale (c.scale);
        SCOPED_TRACE (juce::String (c.scale) + " x " + juce::String (c.markers));
        EXPECT_EQ (panel.getBounds(), c.panel);
        EXPECT_EQ (panel.endHeader.getBounds(), c.endHeader);
        EXPECT_EQ (panel.viewport.getBounds(), c.viewport);
        EXPECT_EQ (panel.listContent.rows.size(), c.markers);
        EXPECT_FLOAT_EQ (panel.listContent.scale, c.scale);
        // The vertical scroll bar takes width from the viewport, so the rows must narrow with it
        // or a horizontal bar would appear as well.
        EXPECT_FALSE (panel.viewport.isHorizontalScrollBarShown());
    }
}
// A press anywhere in the plug-in's windows reaches the panel only while it is shown: a
// hidden panel that still listened would keep JUCE polling the pointer as long as the
// editor is open.
struct CountingPanel : MarkerPanel
{
    void mouseDown (const juce::MouseEvent& e) override
    {
        ++presses;
        // Without the base call the panel would count presses but not close on them.
        MarkerPanel::mouseDown (e);
    }
    int presses = 0;
};

TEST (MarkerPanel, HearsPressesElsewhereOnlyWhileShown)
{
    juce::Component page;
    page.setBounds (100, 100, 600, 700);
    CountingPanel panel;
    // Added without being made visible, so the first press meets a panel that has not been shown
    // yet.
    page.addChildComponent (panel);
    panel.setScale (1.0f);
    juce::Label outside;
    page.addAndMakeVisible (outside);
    outside.setBounds (400, 600, 50, 30);
    page.addToDesktop (0);
    page.setVisible (true);
    const auto pressOutside = [&] { testsupport::clickThroughPeer (outside, outside.getLocalBounds().getCentre()); };

    pressOutside();
    EXPECT_EQ (panel.presses, 0);
    panel.setVisible (true);
    pressOutside();
    EXPECT_EQ (panel.presses, 1);
    EXPECT_FALSE (panel.isVisible());
    pressOutside();
    // The press that closed the panel also ended its listening.
    EXPECT_EQ (panel.presses, 1);
    page.removeFromDesktop();
}

// The editor hides the main page, an open panel on it included, while another view shows:
// the panel stays open but hears nothing until its page comes back.
TEST (MarkerPanel, HearsNothingWhileItsPageIsHidden)
{
    juce::Component window, page;
    window.setBounds (100, 100, 600, 700);
    window.addAndMakeVisible (page);
    page.setBounds (window.getLocalBounds());
    CountingPanel panel;
    page.addAndMakeVisible (panel);
    panel.setScale (1.0f);
    juce::Label outside;
    // The label belongs to the window, not to the page, so it can still be pressed while the page
    // is hidden.
    window.addAndMakeVisible (outside);
    outside.setBounds (400, 600, 50, 30);
    const auto pressOutside = [&] { testsupport::clickThroughPeer (outside, outside.getLocalBounds().getCentre()); };

    // Hiding the page leaves the panel's own visible flag set, so the panel has to go by whether
    // its parents show as well.
    page.setVisible (false);
    window.addToDesktop (0);
    window.setVisible (true);
    pressOutside();
    EXPECT_EQ (panel.presses, 0) << "hidden before its window opened";

    // Showing the page starts the listening and hiding it must end it again, though the panel
    // itself is never told to hide.
    page.setVisible (true);
    page.setVisible (false);
    pressOutside();
    EXPECT_EQ (panel.presses, 0) << "hidden after it showed";
    EXPECT_TRUE (panel.isVisible());

    // Nothing is called on the panel here; the return of its page alone makes it listen again.
    page.setVisible (true);
    pressOutside();
    EXPECT_EQ (panel.presses, 1);
    EXPECT_FALSE (panel.isVisible());
    window.removeFromDesktop();
}
} // namespace
