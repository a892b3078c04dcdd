#include <gtest/gtest.h>

#include "framework/overlays/CannotCreatePresetOverlay.h"
#include "framework/overlays/DeleteUserPresetOverlay.h"
#include "framework/overlays/InfoBanner.h"
#include "framework/overlays/OverlayDialogHost.h"
#include "OverlayTestSupport.h"
#include "support/ComponentPainter.h"
#include "support/PeerMouse.h"
#include "support/WindowManagerHints.h"
#include "ui/lookandfeel/LookAndFeelOverlay.h"

using overlaytest::click;
using overlaytest::MessageLog;
using overlaytest::pump;

namespace
{
int openDialogs()
{
    int count = 0;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        count += dynamic_cast<VMRDialog*> (juce::Desktop::getInstance().getComponent (i)) != nullptr ? 1 : 0;
    return count;
}

struct Editor : juce::Component
{
    Editor()
    {
        setBounds (100, 100, 700, 450);
        addToDesktop (0);
        setVisible (true);
    }
};

// An editor with a button that counts the presses that reach it: in a host's window, as a
// host shows it, or in a window of its own. (JUCE keeps one screen position for the
// windows its editors are embedded in: a second editor in a host window of its own would
// take its clicks at the first one's place.)
struct HostedEditor
{
    HostedEditor (int x, bool inHostWindow)
    {
        auto& top = inHostWindow ? host : editor;
        top.setBounds (x, 100, 400, 300);
        top.addToDesktop (0);
        top.setVisible (true);
        if (inHostWindow)
        {
            editor.setBounds (0, 0, 400, 300);
            editor.addToDesktop (0, host.getPeer()->getNativeHandle());
            editor.setVisible (true);
        }
        button.setBounds (20, 20, 120, 30);
        button.onClick = [this] { ++presses; };
        editor.addAndMakeVisible (button);
        pump (100);
    }

    // Presses the button through the window's peer; true when the press reached it.
    bool press()
    {
        const auto before = presses;
        testsupport::clickThroughPeer (button, { 60, 15 });
        pump();
        return presses > before;
    }

    juce::Component host, editor;
    juce::TextButton button { "Press" };
    int presses = 0;
};
} // namespace

TEST (VMRDialog, ShowsItsOverlayModalAboveEverythingAndNeverOnTheTaskbar)
{
    const struct { float scale; int titleBar, width, height; } cases[] = {
        { 1.0f, 30, 322, 142 }, { 1.25f, 38, 402, 178 }, { 1.5f, 45, 482, 212 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        DeleteUserPresetOverlay overlay ("DELETE USER PRESET");
        {
            VMRDialog dialog (overlay, c.scale);
            EXPECT_EQ (dialog.getDesktopWindowStyleFlags(),
                       juce::ComponentPeer::windowHasDropShadow | juce::ComponentPeer::windowHasCloseButton);
            ASSERT_NE (dialog.getPeer(), nullptr);
            EXPECT_EQ (dialog.getPeer()->getStyleFlags() & juce::ComponentPeer::windowAppearsOnTaskbar, 0);
            EXPECT_EQ (dialog.getName(), "DELETE USER PRESET");
            EXPECT_EQ (dialog.getTitleBarHeight(), c.titleBar);
            EXPECT_EQ (dialog.getContentComponent(), &overlay);
            EXPECT_EQ (overlay.getScale(), c.scale);
            EXPECT_EQ (dialog.getWidth(), c.width);
            EXPECT_EQ (dialog.getHeight(), c.height);
            EXPECT_TRUE (dialog.isVisible());
            EXPECT_TRUE (dialog.isAlwaysOnTop());
            EXPECT_TRUE (dialog.isCurrentlyModal (false));
            EXPECT_FALSE (dialog.isResizable());
        }
        // The window never owned its overlay.
        EXPECT_EQ (overlay.getParentComponent(), nullptr);
        EXPECT_FALSE (overlay.isOnDesktop());
    }
}

// The dialog is a window of its own: its tips come from its own tooltip window, in its
// look, beside the mouse and inside the window also at the far corner.
TEST (VMRDialog, ShowsTipsOfItsOwnBesideTheMouse)
{
    DeleteUserPresetOverlay overlay ("DELETE USER PRESET");
    for (auto scale : testsupport::uiScales)
    {
        VMRDialog dialog (overlay, scale);
        auto& tips = dialog.getTooltipWindow();
        ASSERT_EQ (tips.getParentComponent(), &dialog);
        EXPECT_NE (dynamic_cast<LookAndFeelOverlay*> (&tips.getLookAndFeel()), nullptr);

        const auto corner = dialog.getLocalBounds().getBottomRight() - juce::Point<int> (4, 4);
        tips.displayTip (dialog.localPointToGlobal (corner), "Delete the selected user preset.");
        EXPECT_TRUE (tips.isVisible());
        EXPECT_TRUE (dialog.getLocalBounds().contains (tips.getBounds())) << tips.getBounds().toString();
        EXPECT_FALSE (tips.getBounds().contains (corner)) << scale;
        tips.hideTip();
    }
}

// A tip is a dark framed box with light text: it stands out on the light panel at every
// scale, and its text keeps clear of the frame.
TEST (VMRDialog, TipsAreFramedAndStandOutOnThePanel)
{
    DeleteUserPresetOverlay overlay ("DELETE USER PRESET");
    const juce::Colour panel (0xffeeeeee), frame (0xff111111), fill (0xff383838);
    for (auto scale : testsupport::uiScales)
    {
        VMRDialog dialog (overlay, scale);
        auto& tips = dialog.getTooltipWindow();
        tips.displayTip (dialog.localPointToGlobal (juce::Point<int> (20, 40)), "Delete the selected user preset.");
        const auto image = testsupport::paintComponent (tips, panel);
        const int w = image.getWidth(), h = image.getHeight();
        const auto padding = (int) (4.5f * scale);
        testsupport::expectPixels (image, { { 0, 0, frame }, { w - 1, h / 2, frame }, { w / 2, h - 1, frame },
                                            { 1, 1, fill }, { w - 2, h - 2, fill }, { w / 2, padding - 1, fill } });

        int lightPixels = 0;
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x)
                lightPixels += image.getPixelAt (x, y).getBrightness() > 0.8f ? 1 : 0;
        EXPECT_GT (lightPixels, 50) << "the text is light on the dark box, scale " << scale;
        tips.hideTip();
    }
}

TEST (VMRDialog, TheCloseButtonTellsTheListenersLastFirstUntilTheWindowIsGone)
{
    struct Recorder : VMRDialog::Listener
    {
        Recorder (std::vector<int>& l, int n) : log (l), id (n) {}
        void dialogClosed (VMRDialog*) override
        {
            log.push_back (id);
            if (then)
                then();
        }
        std::vector<int>& log;
        int id;
        std::function<void()> then;
    };

    CannotCreatePresetOverlay overlay ("ALL USER PRESET SLOTS IN USE");
    auto dialog = std::make_unique<VMRDialog> (overlay, 1.0f);
    std::vector<int> log;
    Recorder a (log, 1), b (log, 2), c (log, 3);
    for (auto* listener : { &a, &b, &c, &b })
        dialog->addListener (listener);

    click (*dialog->getCloseButton());
    EXPECT_EQ (log, (std::vector<int> { 3, 2, 1 }));

    // Listeners removed during a call: it goes on with the last index that still exists.
    log.clear();
    c.then = [&] { dialog->removeListener (&c); dialog->removeListener (&b); };
    dialog->closeButtonPressed();
    EXPECT_EQ (log, (std::vector<int> { 3, 1 }));

    // A listener that deletes the window ends the notification.
    log.clear();
    dialog->addListener (&b);
    b.then = [&] { dialog.reset(); };
    dialog->addListener (&c);
    c.then = nullptr;
    dialog->closeButtonPressed();
    EXPECT_EQ (log, (std::vector<int> { 3, 2 }));
    EXPECT_EQ (dialog, nullptr);
}

TEST (OverlayDialogHost, ShowsOneDialogAtATimeCentredOnTheEditorAndBlockingIt)
{
    Editor editor;
    MessageLog actions;
    OverlayDialogHost host (editor, actions);

    host.show (std::make_unique<CannotCreatePresetOverlay> ("ALL USER PRESET SLOTS IN USE"), 1.0f);
    juce::Component::SafePointer<VMRDialog> first (host.getDialog());
    ASSERT_NE (first, nullptr);
    EXPECT_TRUE (editor.isCurrentlyBlockedByAnotherModalComponent());
    EXPECT_LE (first->getScreenBounds().getCentre().getDistanceFrom (editor.getScreenBounds().getCentre()), 1);

    host.show (std::make_unique<DeleteUserPresetOverlay> ("DELETE USER PRESET"), 1.25f);
    EXPECT_EQ (first, nullptr);
    EXPECT_EQ (openDialogs(), 1);
    EXPECT_EQ (host.getDialog()->getContentComponent(), host.getOverlay());

    // A new UI scale reaches the window and its overlay.
    host.setScale (1.5f);
    EXPECT_EQ (host.getDialog()->getTitleBarHeight(), 45);
    EXPECT_EQ (host.getOverlay()->getScale(), 1.5f);
    EXPECT_EQ (host.getOverlay()->getWidth(), 480);
    EXPECT_EQ (host.getDialog()->getWidth(), 482);

    host.closeDialog();
    EXPECT_EQ (openDialogs(), 0);
    EXPECT_FALSE (editor.isCurrentlyBlockedByAnotherModalComponent());
}

TEST (OverlayDialogHost, OnlyTheDialogsOwnOverlayClosesItAndTheOverlayOutlivesTheWindow)
{
    Editor editor;
    MessageLog actions;
    OverlayDialogHost host (editor, actions);
    host.show (std::make_unique<CannotCreatePresetOverlay> ("ALL USER PRESET SLOTS IN USE"), 1.0f);

    // A banner timing out while the user works in the dialog: the editor deletes the
    // banner, and the dialog stays.
    InfoBanner banner (juce::Colours::orange, "The plugin latency has been changed to 512 samples.", {}, 0);
    MessageLog bannerLog;
    bannerLog.listenTo (banner);
    banner.timerCallback();
    pump();
    EXPECT_EQ (bannerLog.entries, (std::vector<std::string> { "change" }));
    EXPECT_NE (host.getDialog(), nullptr);

    // A press on the panel closes nothing.
    auto* overlay = dynamic_cast<CannotCreatePresetOverlay*> (host.getOverlay());
    ASSERT_NE (overlay, nullptr);
    overlay->mouseDown (overlaytest::mouseEventAt (*overlay, { 40.0f, 40.0f }));
    pump();
    EXPECT_NE (host.getDialog(), nullptr);

    click (overlay->okButton);
    EXPECT_EQ (host.getDialog(), nullptr);
    EXPECT_EQ (host.getOverlay(), overlay);
    EXPECT_TRUE (actions.entries.empty());
}

TEST (OverlayDialogHost, TheWindowsCloseButtonClosesWithoutAnyMessage)
{
    Editor editor;
    MessageLog actions;
    OverlayDialogHost host (editor, actions);
    host.show (std::make_unique<DeleteUserPresetOverlay> ("DELETE USER PRESET"), 1.0f);
    MessageLog log;
    log.listenTo (*host.getOverlay());

    click (*host.getDialog()->getCloseButton());
    EXPECT_EQ (host.getDialog(), nullptr);
    EXPECT_NE (host.getOverlay(), nullptr);
    EXPECT_TRUE (log.entries.empty());
    EXPECT_TRUE (actions.entries.empty());
}

// Two instances' editors in one process, as a host shows them: a dialog stays in front of
// its own editor's window, not above every program's, and blocks that editor alone,
// whichever of two dialogs is the modal one on top.
TEST (OverlayDialogHost, ADialogBelongsToItsOwnEditor)
{
    HostedEditor first (50, true), second (500, false);
    MessageLog actions;
    OverlayDialogHost firstDialogs (first.editor, actions), secondDialogs (second.editor, actions);
    ASSERT_TRUE (first.press());

    firstDialogs.show (std::make_unique<CannotCreatePresetOverlay> ("ALL USER PRESET SLOTS IN USE"), 1.0f);
    auto* dialog = firstDialogs.getDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (testsupport::transientFor (*dialog), testsupport::nativeWindow (first.host));
    EXPECT_FALSE (dialog->isAlwaysOnTop());
    EXPECT_FALSE (testsupport::asksToStayAbove (*dialog));
    EXPECT_TRUE (second.press()) << "the other instance's editor is deaf";
    EXPECT_FALSE (first.press());

    secondDialogs.show (std::make_unique<DeleteUserPresetOverlay> ("DELETE USER PRESET"), 1.0f);
    EXPECT_EQ (testsupport::transientFor (*secondDialogs.getDialog()), testsupport::nativeWindow (second.editor));
    EXPECT_FALSE (first.press());
    EXPECT_FALSE (second.press());

    firstDialogs.closeDialog();
    EXPECT_TRUE (first.press());
    EXPECT_FALSE (second.press());
    secondDialogs.closeDialog();
    EXPECT_TRUE (second.press());
}
