/*
 * Opens two dialog windows that differ in their title, applies the look to the open dialogs and
 * checks that the one with the settings title changed while the other kept its look and its light
 * grey background.
 */
#include <gtest/gtest.h>

#include "framework/editor/StandaloneDialogLook.h"

// The Standalone's settings window takes JUCE's own look and its background; any other
// window keeps the default look.
TEST (StandaloneDialogLook, TheSettingsWindowGetsJucesLook)
{
    juce::DialogWindow settings (StandaloneDialogLook::settingsTitle, juce::Colours::lightgrey, true);
    juce::DialogWindow other ("Save current state", juce::Colours::lightgrey, true);
    for (auto* window : { &settings, &other })
    {
        window->setBounds (10, 10, 200, 100);
        window->addToDesktop (0);
    }

    StandaloneDialogLook::applyToOpenDialogs();

    auto* look = dynamic_cast<juce::LookAndFeel_V4*> (&settings.getLookAndFeel());
    ASSERT_NE (look, nullptr);
    // JUCE's default look can itself be a LookAndFeel_V4, so the cast alone would not show that a
    // look was set.
    EXPECT_NE (look, &juce::LookAndFeel::getDefaultLookAndFeel());
    EXPECT_EQ (settings.getBackgroundColour(), look->findColour (juce::ResizableWindow::backgroundColourId));
    EXPECT_EQ (&other.getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
    EXPECT_EQ (other.getBackgroundColour(), juce::Colours::lightgrey);

    for (auto* window : { &settings, &other })
        window->removeFromDesktop();
    // Lets go of the applied look before the window is destroyed.
    settings.setLookAndFeel (nullptr);
}
