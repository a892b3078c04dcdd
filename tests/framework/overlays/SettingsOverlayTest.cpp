/*
 * Opens a SettingsOverlay over a TestProcessor whose host info is a fake, with a fake desktop
 * beside it. Values flow in from the settings store, the global parameters and the scale given to
 * open; a control's effect is read back from the panel, the store, the message log or the fake
 * desktop's lists of opened addresses, notices and revealed folders. Tests store their settings
 * first and open the panel afterwards, so that it starts from them. The last shown section
 * outlives a panel, and the fixture resets it for each test.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "OverlayTestSupport.h"
#include "framework/core/LocalDataFile.h"
#include "framework/core/SettingsStore.h"
#include "framework/editor/SettingsTexts.h"
#include "framework/core/TestProcessor.h"
#include "framework/overlays/MakerPages.h"
#include "framework/overlays/SettingsOverlay.h"
#include "support/ComponentPainter.h"
#include "support/FakeDesktop.h"
#include "support/FakeHostInfo.h"

namespace
{
using overlaytest::pump;

class SettingsOverlayTest : public testing::Test
{
protected:
    SettingsOverlayTest()
    {
        auto info = std::make_unique<testsupport::FakeHostInfo>();
        // Kept before the move, because the processor owns the object afterwards; tests change the
        // reported host through this pointer.
        host = info.get();
        processor.setHostInfo (std::move (info));
        // Static, so it carries over between tests: without the reset the first page would depend
        // on the test that ran before.
        SettingsOverlay::lastShownSection = 0;
    }

    void store (const juce::String& section, const juce::String& key, const juce::String& value)
    {
        SettingsStore::shared().setGlobalSetting (processor.controller.settingsFile, section, key, value);
    }

    juce::String stored (const juce::String& section, const juce::String& key)
    {
        juce::String value;
        SettingsStore::shared().getGlobalSetting (processor.controller.settingsFile, section, key, {}, value);
        return value;
    }

    std::unique_ptr<SettingsOverlay> open (float uiScale = 1.0f)
    {
        // The callback reads the flag at each call, so a test can change updateAvailable while the
        // panel is open. It holds this, so a panel must not outlive the fixture.
        auto panel = SettingsOverlay::open (processor, uiScale, [this] { return updateAvailable; }, desktop);
        log.listenTo (*panel);
        return panel;
    }

    // Clicks button and returns the messages that arrived.
    std::vector<std::string> click (juce::Button& button)
    {
        log.entries.clear();
        overlaytest::click (button);
        return log.entries;
    }

    testprocessor::TestProcessor processor;
    testsupport::FakeHostInfo* host = nullptr;
    testsupport::FakeDesktop desktop;
    overlaytest::MessageLog log;
    bool updateAvailable = false;
};

using Strings = std::vector<std::string>;

TEST_F (SettingsOverlayTest, StoredFrameRateIsReadAsAnIntegerWithinOneToAHundred)
{
    // Text is turned into a whole number and then limited to 1 to 100: "abc" counts as 0 and rises
    // to 1, "12.9" loses its fraction, and 250 is cut to 100.
    const std::pair<const char*, double> cases[] = { { "0", 1 }, { "-7", 1 }, { "abc", 1 }, { "250", 100 },
                                                     { "30", 30 }, { "12.9", 12 } };

    for (const auto& [text, shown] : cases)
    {
        store ("refreshRate", "fps", text);
        EXPECT_EQ (open()->frameRateSlider.getValue(), shown) << text;
    }
}

TEST_F (SettingsOverlayTest, InitialStateTicksOnlyWhatTheSettingsSay)
{
    auto& globals = processor.globalSettings;
    globals.getParameter (GlobalParamList::sliderMode).setValue (true, 1.0);
    globals.getParameter (GlobalParamList::mouseSensitivity).setValue (true, 150.0);
    globals.getParameter (GlobalParamList::checkForUpdate).setValue (true, 1.0);
    store ("on_load", "AAX_useLegacyPluginID", "1");

    auto panel = open (1.1f);
    // Ticked because slider mode 1 is set. This gives the later check its meaning, as
    // setInitialState has to clear the tick again.
    EXPECT_TRUE (panel->linearButton.getToggleState());
    SettingsOverlay::InitialState state;
    // The other fields keep their defaults, which the list below expects to tick nothing.
    state.sliderMode = 2;
    state.uiScale = 1.1f;
    panel->setInitialState (state);

    // A slider mode of 2 and a scale that is none of the three tick nothing.
    for (auto* button : { &panel->linearButton, &panel->velocityButton, &panel->scale100Button,
                          &panel->scale125Button, &panel->scale150Button, &panel->invertButtonsBox,
                          &panel->forceOldStepBox, &panel->highestQualityBox })
        EXPECT_FALSE (button->getToggleState()) << button->getButtonText();

    // Read from the settings: without a stored increment mode the mouse picture is ticked.
    panel = open (1.1f);
    EXPECT_TRUE (panel->mousePicture.getToggleState());
    EXPECT_FALSE (panel->invertButtonsBox.getToggleState());
    EXPECT_TRUE (panel->checkDailyBox.getToggleState());
    EXPECT_TRUE (panel->forceLegacyIdBox.getToggleState());
    EXPECT_FALSE (panel->forceOldStepBox.getToggleState());
    EXPECT_EQ (panel->sensitivitySlider.getValue(), 150.0);

    // Increment mode "1" is the inverted one, and slider mode 0 means velocity where 1 meant
    // linear. The panel opened next has to show both.
    store ("sliderIncrement", "mode", "1");
    globals.getParameter (GlobalParamList::sliderMode).setValue (true, 0.0);
    panel = open (1.25f);
    EXPECT_TRUE (panel->velocityButton.getToggleState());
    EXPECT_TRUE (panel->scale125Button.getToggleState());
    EXPECT_FALSE (panel->mousePicture.getToggleState());
    EXPECT_TRUE (panel->invertButtonsBox.getToggleState());
}

TEST_F (SettingsOverlayTest, ProcessingAndAboutTextsNameTheRunningFormat)
{
    using P = juce::AudioProcessor;
    const std::pair<P::WrapperType, juce::String> formats[] = {
        { P::wrapperType_VST3, "Format: VST3" }, { P::wrapperType_LV2, "Format: LV2" },
        { P::wrapperType_Standalone, "Format: Standalone" } };

    for (const auto& [wrapper, line] : formats)
    {
        host->wrapper = wrapper;
        auto panel = open();
        const auto lines = juce::StringArray::fromLines (panel->aboutText.getText());
        EXPECT_EQ (lines[0], "Version: 1.1.1");
        EXPECT_EQ (lines[2], line + SettingsTexts::architectureWord());
        EXPECT_TRUE (panel->aboutText.getText().contains ("Open Sans")) << "the credits";

        // Not prepared: no sample rate, and no infinity in the milliseconds.
        EXPECT_EQ (panel->processingText.getText(),
                   "Plugin Latency: 0 samples (0.000 ms)\n\nI/O Sample-Rate: 0 Hz");
    }

    // 441 samples at 44100 Hz last 441 / 44100 = 0.01 s, shown as 10.000 ms.
    processor.setLatencyAtOnce (441);
    processor.setRateAndBufferSizeDetails (44100.0, 512);
    EXPECT_TRUE (open()->processingText.getText().startsWith ("Plugin Latency: 441 samples (10.000 ms)"));
}

TEST_F (SettingsOverlayTest, GeometryAtOneAndAQuarter)
{
    auto panel = open();
    panel->setScale (1.25f);
    // The numbers fit a base size of 460 by 360: 460 x 1.25 = 575 and 360 x 1.25 = 450.
    ASSERT_EQ (panel->getBounds().getWidth(), 575);
    ASSERT_EQ (panel->getHeight(), 450);

    using S = SettingsOverlay;
    // Tabs are 28 high and follow each other every 29 pixels, from 19 to 193. The AAX tab has
    // empty bounds here and takes no place in the column.
    const std::pair<int, juce::Rectangle<int>> tabs[] = {
        { S::sliders, { 19, 19, 125, 28 } },    { S::graphics, { 19, 48, 125, 28 } },
        { S::processing, { 19, 77, 125, 28 } }, { S::localData, { 19, 106, 125, 28 } },
        { S::updates, { 19, 135, 125, 28 } },   { S::help, { 19, 164, 125, 28 } },
        { S::about, { 19, 193, 125, 28 } },     { S::aaxConfig, {} },
    };
    for (const auto& [section, bounds] : tabs)
        EXPECT_EQ (panel->tabs[(size_t) section].getBounds(), bounds) << S::sectionNames[(size_t) section];

    EXPECT_EQ (panel->pageArea.getBounds(), juce::Rectangle<int> (150, 19, 575 - 169, 450 - 25));
    EXPECT_EQ (panel->updateMarker.getBounds(), juce::Rectangle<int> (83, 135 + 8, 13, 13));

    // Coordinates are relative to the page: w is its width, 575 - 169, and r the height of one
    // row. The mouse picture, for instance, starts at 6 x 43 = 258 and is 406 / 2 + 38 = 241 wide.
    const int w = 406, r = 43;
    const std::pair<juce::Component*, juce::Rectangle<int>> controls[] = {
        { &panel->velocityButton, { 0, r, 138, 28 } },
        { &panel->linearButton, { 138, r, 80, 28 } },
        { &panel->mousePicture, { 0, 6 * r, w / 2 + 38, 70 } },
        { &panel->frameRateSlider, { 0, 43 + 35 + 35 + 43 + 13 + 43, 75, 28 } },
        { &panel->checkDailyBox, { 0, 2 * r + 2 * 30 + 56, w, 28 } },
        { &panel->exportButton, { 0, 43 + 123 + 30 + 44, w - 125, 28 } },
        { &panel->aboutText, { 0, 43, w, 425 - 43 + 5 } },
    };
    for (const auto& [control, bounds] : controls)
        EXPECT_EQ (control->getBounds(), bounds) << control->getName();
}

// At every scale: the panel's grey, the update marker's blue disc beside "Updates",
// and the mouse picture's dark outline on the first page.
TEST_F (SettingsOverlayTest, PaintsTheMarkerAndTheMouseAtEveryScale)
{
    updateAvailable = true;
    for (float scale : testsupport::uiScales)
    {
        auto panel = open (scale);
        // The scale passed to open decides the ticked scale button; the layout checked here
        // follows setScale.
        panel->setScale (scale);
        const auto image = testsupport::paintComponent (*panel);
        const auto marker = panel->updateMarker.getBounds().getCentre();
        // The picture's bounds are relative to the page area; adding the area's position gives
        // coordinates in the painted image.
        const auto mouse = panel->mousePicture.getBounds() + panel->pageArea.getPosition();
        const int gap = panel->getHeight() - 3;

        // The grey is read near the bottom left corner, clear of tabs and page. The marker is read
        // a third of its width left of its centre, which is still inside the disc, whose radius is
        // at most half the width.
        testsupport::expectPixels (image, { { 5, gap, juce::Colour (0xffeeeeee) },
                                            { marker.x - panel->updateMarker.getWidth() / 3, marker.y, juce::Colour (0xff0084f2) } });

        // The outline's left edge crosses the middle row of the picture's centre half.
        int dark = 0;
        // The exact column depends on the scale, so one pixel of the outline's pure colour
        // anywhere between the first quarter and the centre is enough.
        for (int x = mouse.getX() + mouse.getWidth() / 4; x < mouse.getCentreX(); ++x)
            dark += image.getPixelAt (x, mouse.getY() + (int) (45 * scale)) == juce::Colour (0xff202020) ? 1 : 0;
        EXPECT_GT (dark, 0) << scale;
    }
}

TEST_F (SettingsOverlayTest, TabsShowOnePageAndTheNextPanelOpensOnTheLastShown)
{
    auto panel = open();
    EXPECT_EQ (panel->pageArea.getChildComponent (0), &panel->pages[SettingsOverlay::sliders]);

    for (int section : { SettingsOverlay::updates, SettingsOverlay::about, SettingsOverlay::localData })
    {
        click (panel->tabs[(size_t) section]);
        // The pages are exchanged, not hidden: the area holds one child at a time.
        ASSERT_EQ (panel->pageArea.getNumChildComponents(), 1);
        EXPECT_EQ (panel->pageArea.getChildComponent (0), &panel->pages[(size_t) section]);
        for (int i = 0; i < SettingsOverlay::numSections; ++i)
            EXPECT_EQ (panel->tabs[(size_t) i].getToggleState(), i == section);
    }

    // A tab clicked twice stays ticked.
    click (panel->tabs[SettingsOverlay::localData]);
    EXPECT_TRUE (panel->tabs[SettingsOverlay::localData].getToggleState());

    // The new panel is built before the assignment destroys the old one, so the section has to be
    // remembered when the tab is clicked and not when a panel closes.
    panel = open();
    EXPECT_EQ (panel->pageArea.getChildComponent (0), &panel->pages[SettingsOverlay::localData]);
    EXPECT_TRUE (panel->tabs[SettingsOverlay::localData].getToggleState());
}

TEST_F (SettingsOverlayTest, EachControlReportsItsChangeAsOneMessage)
{
    auto panel = open();
    // The rows share one panel, so their order matters: the second row clicks a button the first
    // has ticked, and the velocity and 125 buttons come after their rivals, which is why they are
    // ticked in the end. Comparing whole lists also catches a second message.
    const std::pair<juce::Button*, const char*> cases[] = {
        { &panel->linearButton, "action:changeSettings_sliderMode" },
        { &panel->linearButton, "action:changeSettings_sliderMode" }, // already ticked: sent again
        { &panel->velocityButton, "action:changeSettings_sliderMode" },
        { &panel->highestQualityBox, "action:changeSettings_useHighestQualityRendering" },
        { &panel->checkDailyBox, "action:changeSettings_checkForUpdate" },
        { &panel->scale150Button, "action:changeSettings_scale" },
        { &panel->scale125Button, "action:changeSettings_scale" },
        { &panel->mousePicture, "action:changeSettings_sliderIncrementMode" },
        { &panel->invertButtonsBox, "action:changeSettings_sliderIncrementMode" },
        { &panel->checkNowButton, "action:infoOverlay_checkForUpdate" },
    };

    for (const auto& [button, message] : cases)
        EXPECT_EQ (click (*button), Strings { message }) << button->getButtonText();

    EXPECT_TRUE (panel->velocityButton.getToggleState());
    EXPECT_FALSE (panel->linearButton.getToggleState());
    EXPECT_TRUE (panel->isScale125On());
    EXPECT_FALSE (panel->isScale150On());
    EXPECT_TRUE (panel->isHighestQualityRenderingOn());
    EXPECT_EQ (panel->updateStatusText.getText(), "Searching...");
}

TEST_F (SettingsOverlayTest, TheMousePictureAndTheInvertBoxAlwaysDisagree)
{
    auto panel = open();
    const auto states = [&] { return std::make_pair (panel->mousePicture.getToggleState(), panel->invertButtonsBox.getToggleState()); };
    EXPECT_EQ (states(), std::make_pair (true, false));

    // Clicking the ticked picture unticks it and hands the tick to the box, and a click on the box
    // does the same in reverse, so one of the two stays on. The increment mode getter follows the
    // picture.
    click (panel->mousePicture);
    EXPECT_EQ (states(), std::make_pair (false, true));
    EXPECT_FALSE (panel->isFirstIncrementModeOn());

    click (panel->mousePicture);
    EXPECT_EQ (states(), std::make_pair (true, false));

    click (panel->invertButtonsBox);
    EXPECT_EQ (states(), std::make_pair (false, true));
}

TEST_F (SettingsOverlayTest, LinksOpenTheMakersPagesAndTheSupportMail)
{
    auto panel = open();
    // These buttons bypass the editor: the address goes to the desktop and no action message is
    // sent. The mail's subject is percent-encoded, because a mailto address cannot contain spaces.
    const std::pair<juce::Button*, juce::String> cases[] = {
        { &panel->manualButton, "https://docs.veltmoor.example.invalid/gravora-ref-manual/" },
        { &panel->downloadButton, "https://veltmoor.example.invalid/vmr-gravora-ref/" },
        { &panel->websiteButton, "https://veltmoor.example.invalid/vmr-gravora-ref/" },
        { &panel->bugReportButton, "https://veltmoor.example.invalid/fill-a-bug-report/" },
        { &panel->facebookButton, MakerPages::facebook() },
        { &panel->twitterButton, MakerPages::twitter() },
        { &panel->supportButton,
          "mailto:support@veltmoor.example.invalid?subject=Technical%20support%20for%20VMR%20Gravora%20REF" },
        { &panel->tutorialButton, "" },
    };

    for (const auto& [button, address] : cases)
    {
        desktop.opened.clear();
        EXPECT_EQ (click (*button), Strings {}) << button->getTooltip();
        ASSERT_EQ (desktop.opened.size(), 1u) << button->getTooltip();
        EXPECT_EQ (desktop.opened[0], address);
    }
    EXPECT_TRUE (MakerPages::facebook().contains (".example.invalid"));
    EXPECT_TRUE (MakerPages::twitter().contains (".example.invalid"));
}

TEST_F (SettingsOverlayTest, AaxFlagsAreStoredAtOnceAndTouchNoOtherApplicationsFiles)
{
    // A file where another system keeps Pro Tools' plug-in list: it must survive.
    const auto foreign = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                             .getChildFile ("Preferences/Avid/Pro Tools/InstalledAAXPlugIns");
    ASSERT_TRUE (foreign.create().wasOk());

    auto panel = open();
    // Ticking stores "1", and unticking stores "0" instead of removing the key.
    click (panel->forceOldStepBox);
    EXPECT_EQ (stored ("on_load", "AAX_stepped_force_old_behavior"), "1");
    click (panel->forceOldStepBox);
    EXPECT_EQ (stored ("on_load", "AAX_stepped_force_old_behavior"), "0");
    click (panel->forceLegacyIdBox);
    EXPECT_EQ (stored ("on_load", "AAX_useLegacyPluginID"), "1");

    ASSERT_EQ (desktop.notices.size(), 3u);
    EXPECT_EQ (desktop.notices[0].title, "Flag updated");
    EXPECT_EQ (desktop.notices[0].text, "Old step mode is now active. Please reload the affected session.");
    EXPECT_EQ (desktop.notices[1].text, "Old step mode is now inactive. Please reload the affected session.");
    EXPECT_EQ (desktop.notices[2].text,
               "Legacy Plugin ID support is now active. Please restart Pro Tools and reload the affected session.");
    EXPECT_TRUE (foreign.existsAsFile());
}

TEST_F (SettingsOverlayTest, AFrameRateDragIsWrittenOnceWhenItEnds)
{
    auto panel = open();
    auto& slider = panel->frameRateSlider;
    // Serves as a write counter: if it is unchanged, nothing has been stored in the meantime.
    const int generation = SettingsStore::shared().getSettingsGeneration();

    panel->sliderDragStarted (&slider);
    for (double value : { 30.0, 40.0, 50.0, 60.0 })
        slider.setValue (value, juce::sendNotificationSync);
    // Gives a delayed write or message the chance to appear before the check that there is none.
    pump();
    EXPECT_EQ (SettingsStore::shared().getSettingsGeneration(), generation) << "no write while dragging";
    EXPECT_TRUE (log.entries.empty());

    panel->sliderDragEnded (&slider);
    pump();
    EXPECT_EQ (stored ("refreshRate", "fps"), "60");
    EXPECT_EQ (log.entries, Strings { "action:changeSettings_framerate" });

    // A drag that changes nothing writes and reports nothing; a typed value at once.
    log.entries.clear();
    panel->sliderDragStarted (&slider);
    panel->sliderDragEnded (&slider);
    // This change lies outside a drag, so it is written at once. The single message afterwards
    // belongs to it, which proves that the empty drag before it sent none.
    slider.setValue (75.0, juce::sendNotificationSync);
    pump();
    EXPECT_EQ (stored ("refreshRate", "fps"), "75");
    EXPECT_EQ (log.entries, Strings { "action:changeSettings_framerate" });
}

TEST_F (SettingsOverlayTest, TheSensitivityIsReportedOncePerDrag)
{
    auto panel = open();
    auto& slider = panel->sensitivitySlider;

    panel->sliderDragStarted (&slider);
    slider.setValue (120.0, juce::sendNotificationSync);
    // Two changes in one drag lead to one message, and the getter gives the last value, 140.
    slider.setValue (140.0, juce::sendNotificationSync);
    panel->sliderDragEnded (&slider);
    pump();
    EXPECT_EQ (log.entries, Strings { "action:changeSettings_mouseSensitivity" });
    EXPECT_EQ (panel->getMouseSensitivityValue(), 140.0);
}

TEST_F (SettingsOverlayTest, TheFolderButtonShowsTheProductsDataFolder)
{
    store ("ui_scale", "scale", "1.00"); // makes sure the data folder exists
    auto panel = open();
    EXPECT_EQ (click (panel->folderButton), Strings {});
    EXPECT_EQ (desktop.revealed,
               std::vector<juce::File> { juce::File (getLocalDataFile (processor.controller.settingsFile.product, {})) });
    EXPECT_TRUE (desktop.notices.empty());
}

// The tips name what a Linux desktop has: a file manager, not Finder or Explorer.
TEST_F (SettingsOverlayTest, TipsAreSpelledRightAndNameTheLinuxFileManager)
{
    auto panel = open();
    EXPECT_EQ (panel->sensitivitySlider.getTooltip(), "Linear mode mouse sensitivity.");
    EXPECT_EQ (panel->folderButton.getTooltip(), "View the local data directory in your file manager.");
}

TEST_F (SettingsOverlayTest, UpdateStatusFollowsTheStoredCheckAndTheMarkerTheComparison)
{
    store ("last_update_check", "version", "1.2.0");
    // Times are stored in milliseconds: 2 x 3600000 is two hours, and the text counts whole hours,
    // so the moments the test takes do not change it.
    store ("last_update_check", "time", juce::String (juce::Time::currentTimeMillis() - 2 * 3600000));
    auto panel = open();
    // Whether there is an update is the callback's word, not a comparison made for the text: 1.2.0
    // is stored and newer than the running 1.1.1, and the panel still says up to date while the
    // flag is false.
    EXPECT_EQ (panel->updateStatusText.getText(), "Product is up to date.\nSearched for updates 2 hour(s) ago.");
    EXPECT_TRUE (panel->checkNowButton.isEnabled());
    EXPECT_FALSE (panel->downloadButton.isEnabled());
    EXPECT_FALSE (panel->updateMarker.isVisible());

    updateAvailable = true;
    panel->refreshUpdateStatusText ({});
    EXPECT_EQ (panel->updateStatusText.getText(), "A product update is available!\nPlease download version 1.2.0");
    EXPECT_TRUE (panel->downloadButton.isEnabled());
    EXPECT_TRUE (panel->updateMarker.isVisible());

    // An error text wins over the update notice, although the flag is still true.
    panel->refreshUpdateStatusText ("http error status: 404");
    EXPECT_EQ (panel->updateStatusText.getText(), "Can't check update, http error status: 404\n");
}

// Another account's folder, read-only for this one: reported with its files, and left
// exactly as it was.
struct ForeignAccess : DataFolderCheck::Access
{
    // Answers by name instead of asking the system, so the result does not depend on the account
    // that runs the test. The folder itself and global.conf count as refused.
    bool canWrite (const juce::File& file) const override { return file.getFileName() == "mine.conf"; }
    juce::String ownerOf (const juce::File&) const override { return "studio"; }
    juce::String currentUser() const override { return "engineer"; }
};

TEST_F (SettingsOverlayTest, AnUnwritableDataFolderIsReportedAndShownButNotChanged)
{
    auto panel = open();
    EXPECT_TRUE (desktop.notices.empty()) << "a writable folder says nothing";

    const juce::File folder (getLocalDataFile (processor.controller.settingsFile.product, {}));
    // Looked for here and again at the end: no .tmp file may be left behind, whether the folder is
    // writable or not.
    EXPECT_FALSE (folder.getChildFile (".tmp").exists());
    ASSERT_TRUE (folder.getChildFile ("global.conf").create().wasOk());
    ASSERT_TRUE (folder.getChildFile ("mine.conf").create().wasOk());
    const auto before = folder.getChildFile ("global.conf").getLastModificationTime();
    const auto mode = [] (const juce::File& f) {
        // The keyword struct is needed because a function of the same name exists. The mask 07777
        // drops the file type and keeps the permission bits.
        struct stat info {};
        stat (f.getFullPathName().toRawUTF8(), &info);
        return info.st_mode & 07777;
    };
    // 0444 gives nobody write permission on the file, and 0555 gives nobody permission to add or
    // remove files in the folder, in line with what ForeignAccess answers.
    chmod (folder.getChildFile ("global.conf").getFullPathName().toRawUTF8(), 0444);
    chmod (folder.getFullPathName().toRawUTF8(), 0555);

    panel->checkDataFolderOwner (ForeignAccess());
    EXPECT_EQ (mode (folder), 0555u) << "permissions stay as they were";
    EXPECT_EQ (mode (folder.getChildFile ("global.conf")), 0444u);
    // Write permission is restored before the first ASSERT below, since a failing ASSERT leaves
    // the test at once and an ordinary account could then not empty the folder.
    chmod (folder.getFullPathName().toRawUTF8(), 0755);

    ASSERT_EQ (desktop.notices.size(), 1u);
    const auto& text = desktop.notices[0].text;
    EXPECT_EQ (desktop.notices[0].title, "VMR Gravora REF");
    EXPECT_TRUE (text.startsWith ("Can't get write access to config directory: " + folder.getFullPathName() + "\n"));
    EXPECT_TRUE (text.contains ("owned by 'studio', not by 'engineer'"));
    // A refused file is named on a line of its own; mine.conf is writable and must not be listed.
    EXPECT_TRUE (text.contains ("\nglobal.conf"));
    EXPECT_FALSE (text.contains ("mine.conf"));
    ASSERT_EQ (desktop.revealed.size(), 1u);
    EXPECT_EQ (desktop.revealed[0], folder);
    EXPECT_FALSE (folder.getChildFile (".tmp").exists());
    EXPECT_EQ (folder.getChildFile ("global.conf").getLastModificationTime(), before);
}
} // namespace
