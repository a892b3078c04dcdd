#include "EditorFixture.h"

#include "framework/overlays/SettingsOverlay.h"

namespace
{
using SettingsPanelOpeningTest = EditorFixture;

void clickAndPump (juce::Button& button)
{
    button.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

// The toolbar's settings button opens the panel in the dialog window at the editor's
// scale; every reachable tab shows its page on screen; the window's close button closes it.
TEST_F (SettingsPanelOpeningTest, OpensFromTheToolbarShowsEveryTabAndCloses)
{
    SettingsOverlay::lastShownSection = 0;
    auto editor = makeEditor();
    editor->setUIScale (1.25f);
    clickAndPump (editor->settingsButton);

    auto* panel = dynamic_cast<SettingsOverlay*> (editor->dialogHost.getOverlay());
    ASSERT_NE (panel, nullptr);
    auto* dialog = editor->dialogHost.getDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (panel->isShowing());
    EXPECT_EQ (dialog->getName(), "SETTINGS");
    EXPECT_FLOAT_EQ (panel->getScale(), 1.25f);
    EXPECT_TRUE (panel->scale125Button.getToggleState());

    for (int section = 0; section < SettingsOverlay::numSections; ++section)
    {
        auto& tab = panel->tabs[(size_t) section];
        if (tab.getBounds().isEmpty())
            continue; // the AAX tab outside AAX hosts

        clickAndPump (tab);
        EXPECT_TRUE (panel->pages[(size_t) section].isShowing()) << SettingsOverlay::sectionNames[(size_t) section];
    }

    dialog->closeButtonPressed();
    EXPECT_EQ (editor->dialogHost.getDialog(), nullptr);

    clickAndPump (editor->settingsButton);
    panel = dynamic_cast<SettingsOverlay*> (editor->dialogHost.getOverlay());
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->pages[SettingsOverlay::about].isShowing());
}
} // namespace
