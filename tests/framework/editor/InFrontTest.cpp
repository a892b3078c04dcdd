/*
 * Opens alert boxes and a file chooser through platform::InFront and checks how each is kept in
 * front: an alert with an owner by being tied to the owner's window, the others by staying on top.
 * The dialogs do not block, so each test finds its window on the desktop, answers it and runs the
 * message loop until it has closed. These tests need a display.
 */
#include <gtest/gtest.h>

#include "platform/InFront.h"
#include "support/FileChooserDialog.h"
#include "support/WindowManagerHints.h"

namespace
{
// Gives the first desktop window of the wanted type, or nullptr. A box left open by an earlier
// test would be found in its place, so each test closes its own.
template <typename Window>
Window* onDesktop()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<Window*> (desktop.getComponent (i)))
            return window;
    return nullptr;
}
} // namespace

// No other window of the process stays on top here: JUCE alone would open these under a
// host's plug-in window. They stay in front of their owner's window, not above every
// program's.
TEST (InFront, AlertBoxesStayInFrontOfTheirOwnerAndTellTheButtonPressed)
{
    juce::Component owner;
    owner.setBounds (100, 100, 400, 300);
    owner.addToDesktop (0);
    owner.setVisible (true);
    ASSERT_FALSE (owner.isAlwaysOnTop());

    // JUCE numbers the buttons of a two-button alert 1 for the first and 0 for the last, so
    // "Replace" reports 1 and "Cancel" 0.
    for (const int button : { 0, 1 })
    {
        SCOPED_TRACE (button);
        // Neither button reports -1, so it marks that no answer has come yet.
        int result = -1;
        platform::InFront::showAlert (juce::MessageBoxOptions()
                                          .withTitle ("Project Report")
                                          .withMessage ("The report could not be opened.")
                                          .withButton ("Replace")
                                          .withButton ("Cancel")
                                          .withAssociatedComponent (&owner),
                                      [&result] (int pressed) { result = pressed; });
        auto* box = onDesktop<juce::AlertWindow>();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (testsupport::transientFor (*box), testsupport::nativeWindow (owner));
        EXPECT_FALSE (box->isAlwaysOnTop());
        EXPECT_FALSE (testsupport::asksToStayAbove (*box));
        EXPECT_TRUE (box->isVisible());
        EXPECT_TRUE (owner.getScreenBounds().contains (box->getScreenBounds().getCentre())) << "centred on its owner";
        auto* pressed = testsupport::buttonNamed (*box, button == 1 ? "Replace" : "Cancel");
        ASSERT_NE (pressed, nullptr);
        pressed->triggerClick();
        // The click is delivered through the message loop. The wait ends after about a second, so
        // a lost answer fails the test instead of hanging it.
        for (int i = 0; i < 100 && result < 0; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        EXPECT_EQ (result, button);
    }
}

// A notice that belongs to no window has nothing else to stay in front of.
TEST (InFront, AnAlertBoxWithoutOwnerStaysOnTop)
{
    platform::InFront::showAlert (juce::MessageBoxOptions().withTitle ("Notice").withMessage ("Done.").withButton ("OK"));
    auto* box = onDesktop<juce::AlertWindow>();
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->isAlwaysOnTop());
    EXPECT_TRUE (testsupport::asksToStayAbove (*box));
    // No owner was given, so the window must not be tied to one.
    EXPECT_EQ (testsupport::transientFor (*box), 0u);
    box->exitModalState (0);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

TEST (InFront, JucesOwnFileChooserStaysOnTop)
{
    // The last argument turns the system's native dialog off, so JUCE's own window opens and can
    // be searched and clicked.
    juce::FileChooser chooser ("Save Report", juce::File::getSpecialLocation (juce::File::tempDirectory), "*.html", false);
    bool answered = false;
    platform::InFront::launchChooser (chooser,
                                      juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                                      [&answered] (const juce::FileChooser&) { answered = true; });
    auto* box = testsupport::openChooser();
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->isAlwaysOnTop());
    EXPECT_FALSE (juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0);

    testsupport::buttonNamed (*box, "Cancel")->triggerClick();
    // The callback writes to a local variable, so the test waits for the answer before it returns.
    for (int i = 0; i < 100 && ! answered; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_TRUE (answered);
    EXPECT_EQ (onDesktop<juce::FileChooserDialogBox>(), nullptr);
}
