#include <gtest/gtest.h>

#include "framework/overlays/LocalDataDialogs.h"
#include "OverlayTestSupport.h"
#include "support/FileChooserDialog.h"
#include "support/TempConfigDir.h"

namespace
{
// The browser of the chooser that has opened on the desktop, or null.
juce::FileBrowserComponent* openBrowser()
{
    auto* box = testsupport::openChooser();
    return box != nullptr ? testsupport::findIn<juce::FileBrowserComponent> (*box) : nullptr;
}
} // namespace

// The export offers a zip file in a folder that exists: the folder of the package chosen
// last, else the desktop folder when there is one (none here), else home.
TEST (DesktopLocalDataDialogsTest, ChoosersStartInTheLastPackagesFolderElseAtHome)
{
    testsupport::TempConfigDir config;
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    ASSERT_TRUE (home.createDirectory().wasOk());
    ASSERT_FALSE (juce::File::getSpecialLocation (juce::File::userDesktopDirectory).exists());
    DesktopLocalDataDialogs dialogs;
    dialogs.useNativeChooser = false;

    juce::File chosen;
    dialogs.chooseFile ({ LocalDataTexts::exportChooserTitle, true }, [&] (const juce::File& file) { chosen = file; });
    auto* browser = openBrowser();
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getRoot(), home);
    EXPECT_EQ (browser->getSelectedFile (0).getFileName(), "Veltmoor Local Data.zip");

    const auto backups = config.root().getChildFile ("backups");
    ASSERT_TRUE (backups.createDirectory().wasOk());
    browser->setRoot (backups);
    browser->setFileName ("settings.zip");
    auto* save = testsupport::buttonNamed (*browser->getTopLevelComponent(), "Save");
    ASSERT_NE (save, nullptr);
    save->triggerClick();
    for (int i = 0; i < 20 && chosen == juce::File(); ++i)
        overlaytest::pump();
    EXPECT_EQ (chosen, backups.getChildFile ("settings.zip"));

    EXPECT_EQ (DesktopLocalDataDialogs::startingFileFor ({ LocalDataTexts::importChooserTitle, false }), backups);
    dialogs.chooseFile ({ LocalDataTexts::importChooserTitle, false }, [] (const juce::File&) {});
    browser = openBrowser();
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getRoot(), backups);

    ASSERT_TRUE (backups.deleteRecursively());
    EXPECT_EQ (DesktopLocalDataDialogs::startingFileFor ({ LocalDataTexts::exportChooserTitle, true }),
               home.getChildFile ("Veltmoor Local Data.zip"));
}
