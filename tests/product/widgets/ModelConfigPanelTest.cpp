/*
 * Puts the config panel into a desktop window, sends clicks through the window's peer and checks
 * what becomes of the panel and of the toggle button that owns it. The fixture counts click
 * callbacks and state changes, so a test can tell a quiet switch-off from a notified one. The
 * layout tests need no window: they size a bare panel, change its scale and read back the bounds
 * and the look-and-feel fields.
 */
#include <gtest/gtest.h>

#include "product/widgets/ModelConfigPanel.h"
#include "support/PeerMouse.h"

namespace
{
struct ClickCounter : juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};

// The lathe panel on a page window on the desktop, shown by its owner toggle.
struct ShownConfigPanel
{
    explicit ShownConfigPanel (bool withOwner)
    {
        page.setBounds (100, 100, 500, 400);
        owner.setClickingTogglesState (true);
        // Switched on before the state callback is hooked up, and without a notification, so both
        // counters start at zero.
        owner.setToggleState (true, juce::dontSendNotification);
        owner.addListener (&ownerClicks);
        owner.onStateChange = [this] { ++ownerStateChanges; };
        if (withOwner)
            panel.ownerButton = &owner;
        panel.setBounds (20, 40, 300, 200);
        page.addAndMakeVisible (owner);
        page.addAndMakeVisible (panel);
        page.addToDesktop (0);
        page.setVisible (true);
    }

    ~ShownConfigPanel() { page.removeFromDesktop(); }

    juce::Component page;
    juce::TextButton owner;
    ClickCounter ownerClicks;
    int ownerStateChanges = 0;
    ModelConfigPanel panel;
};

TEST (ModelConfigPanel, CloseButtonHidesThePanelAndQuietlyTurnsTheOwnerOff)
{
    for (bool withOwner : { true, false })
    {
        ShownConfigPanel p (withOwner);
        testsupport::clickThroughPeer (p.panel.closeButton, { 5, 5 });
        SCOPED_TRACE (withOwner);
        EXPECT_FALSE (p.panel.isVisible());
        // A linked owner goes off; an unlinked one has to keep the "on" state the fixture gave it.
        EXPECT_EQ (p.owner.getToggleState(), ! withOwner);
        EXPECT_EQ (p.ownerClicks.clicks, 0);
        EXPECT_EQ (p.ownerStateChanges, 0);
    }
}

TEST (ModelConfigPanel, BackgroundTakesPressesAwayFromThePage)
{
    ShownConfigPanel p (true);
    // Inside the 300 x 200 panel but well below the close button, which ends at y 43.
    const juce::Point<int> background { 150, 150 };
    EXPECT_EQ (p.page.getComponentAt (p.panel.getPosition() + background), &p.panel);
    testsupport::clickThroughPeer (p.panel, background);
    EXPECT_TRUE (p.panel.isVisible());
    EXPECT_TRUE (p.owner.getToggleState());
}

TEST (ModelConfigPanel, TopRowIsLaidOutAtEachScale)
{
    // Lengths round to the nearest pixel, halves up, and the close button is placed from the
    // panel's right edge: at 1.25 it starts at 300 - 50 = 250 and is 42.5, so 43, high.
    const struct
    {
        float scale;
        juce::Rectangle<int> icon, title, close;
    } cases[] {
        { 1.0f, { 15, 12, 30, 20 }, { 38, 12, 260, 20 }, { 260, 9, 32, 34 } },
        { 1.25f, { 19, 15, 38, 25 }, { 48, 15, 250, 25 }, { 250, 11, 40, 43 } },
        { 1.5f, { 23, 18, 45, 30 }, { 57, 18, 240, 30 }, { 240, 14, 48, 51 } },
    };
    for (const auto& c : cases)
    {
        ModelConfigPanel panel;
        panel.setSize (300, 200);
        panel.setScale (c.scale);
        SCOPED_TRACE (c.scale);
        EXPECT_EQ (panel.iconLabel.getBounds(), c.icon);
        EXPECT_EQ (panel.titleLabel.getBounds(), c.title);
        EXPECT_EQ (panel.closeButton.getBounds(), c.close);
        EXPECT_FLOAT_EQ (panel.symbolLookAndFeel.scale, c.scale);
        EXPECT_FLOAT_EQ (panel.largeLabelLookAndFeel.scale, c.scale);
    }
}

TEST (ModelConfigPanel, UnchangedScaleUpdatesTheLooksWithoutLayingOut)
{
    ModelConfigPanel panel;
    panel.setSize (300, 200);
    panel.layoutDirty = false;
    // A wrong value in both looks shows that setScale writes them even when the panel's own scale
    // stays the same.
    panel.symbolLookAndFeel.scale = panel.largeLabelLookAndFeel.scale = 2.0f;
    panel.setScale (1.0f);
    EXPECT_FLOAT_EQ (panel.symbolLookAndFeel.scale, 1.0f);
    EXPECT_FLOAT_EQ (panel.largeLabelLookAndFeel.scale, 1.0f);
    EXPECT_FALSE (panel.layoutDirty);
}
} // namespace
