/*
 * Checks how the page writes its project report as HTML, either to a fixed default file that is
 * then opened, or to a file picked in a save dialog. The opener and the failure display are
 * replaced by recorders, so a test can read back which files were launched and which error titles
 * were shown. Dialog tests switch to JUCE's own chooser, because answerChooser() has to find its
 * components and work them from code.
 */
#include <gtest/gtest.h>

#include <functional>

#include "InspectionPageTestSupport.h"
#include "support/FileChooserDialog.h"

using inspectiontest::PageFixture;

namespace
{
// Records what would have been handed to xdg-open (as its one argument); with failing
// set, xdg-open starts and later reports that nothing opened the file.
struct RecordingOpener : platform::DesktopOpener
{
    bool open (const juce::File& file, std::function<void()> onFailure) override
    {
        // Recorded even when the launch is set to fail, so a test can tell a failed opening from
        // one never tried.
        launches.add (file.getFullPathName());
        if (failing)
            juce::MessageManager::callAsync (onFailure);
        // True means only that the launch was started. A failure arrives later through the message
        // queue, after this call has returned.
        return true;
    }
    juce::StringArray launches;
    bool failing = false;
};

// Stands in for the page's error display and keeps the titles only. Tests hand it over with
// std::ref, because a copied functor would collect the titles out of their reach.
struct Failures
{
    void operator() (const juce::String& title, const juce::String&) { titles.add (title); }
    juce::StringArray titles;
};

// Types name into the open chooser and presses its button.
juce::File answerChooser (const juce::String& name, juce::File* shownFolder = nullptr)
{
    // Without an open dialog an empty File is returned, so a caller that expects the file to exist
    // fails there.
    auto* box = testsupport::openChooser();
    if (box == nullptr)
        return {};
    auto* browser = testsupport::findIn<juce::FileBrowserComponent> (*box);
    if (shownFolder != nullptr)
        *shownFolder = browser->getRoot();
    browser->setFileName (name);
    // The path uses the name exactly as typed. If the page adds an ending, the file written has
    // another name, and the caller must look for that one.
    const auto chosen = browser->getRoot().getChildFile (name);
    if (auto* save = testsupport::buttonNamed (*box, "Save"))
        save->triggerClick();
    // The click is a posted message, and handling it can post more, so one round might not get as
    // far as the written file.
    for (int i = 0; i < 20; ++i)
        inspectiontest::deliverMessages();
    return chosen;
}
} // namespace

TEST (InspectionPageReport, ProjectReportIsWrittenToTheMakersFolderAndOpenedWithAnArgumentList)
{
    PageFixture f;
    RecordingOpener opener;
    Failures failures;
    f.page.fileOpener = &opener;
    f.page.showFailure = std::ref (failures);
    // The ampersand shows whether the name is escaped for HTML; it must appear as &amp; in the
    // heading.
    f.page.projectNameEditor.setText ("Tape & Lacquer", false);

    f.page.viewReportButton.triggerClick();
    inspectiontest::deliverMessages();

    const auto file = f.config.home().getChildFile (".config/Veltmoor/Gravora/Gravora Report.html");
    EXPECT_EQ (InspectionPage::defaultReportFile().getFullPathName(), file.getFullPathName());
    ASSERT_TRUE (file.existsAsFile());
    const auto html = file.loadFileAsString();
    EXPECT_TRUE (html.contains ("Project: Tape &amp; Lacquer</h2>"));
    EXPECT_TRUE (html.contains ("<h2>Disc Attributes</h2>"));
    // Exactly one launch with the plain path, whose spaces must be neither quoted nor split.
    EXPECT_EQ (opener.launches, juce::StringArray (file.getFullPathName()));
    EXPECT_TRUE (failures.titles.isEmpty());
}

TEST (InspectionPageReport, AReportThatNothingOpensIsReported)
{
    PageFixture f;
    RecordingOpener opener;
    Failures failures;
    opener.failing = true;
    f.page.fileOpener = &opener;
    f.page.showFailure = std::ref (failures);

    f.page.viewReportButton.triggerClick();
    EXPECT_TRUE (failures.titles.isEmpty()) << "xdg-open has not ended yet";
    // Runs the click, the launch and then the failure that the opener posted.
    inspectiontest::deliverMessages();
    EXPECT_EQ (opener.launches.size(), 1);
    EXPECT_EQ (failures.titles, juce::StringArray ("Project Report"));
}

TEST (InspectionPageReport, AReportThatCannotBeWrittenIsReportedAndNeverOpened)
{
    PageFixture f;
    RecordingOpener opener;
    Failures failures;
    f.page.fileOpener = &opener;
    f.page.showFailure = std::ref (failures);

    // A folder where the report belongs: no user can write the file there.
    ASSERT_TRUE (InspectionPage::defaultReportFile().getChildFile ("kept").create().wasOk());
    // Creating a child has turned the report's own path into a folder, so writing fails. The
    // method is called directly, so the result is there without delivering messages.
    f.page.exportProjectReport();
    EXPECT_EQ (failures.titles, juce::StringArray ("Project Report"));
    EXPECT_TRUE (opener.launches.isEmpty());

    // A plain file used as a parent folder makes the second kind of save fail too.
    const auto blocked = f.config.root().getChildFile ("blocker");
    blocked.replaceWithText ("a file, not a folder");
    f.page.saveReportAs (blocked.getChildFile ("report.html"));
    EXPECT_EQ (failures.titles, juce::StringArray ({ "Project Report", "Save Report" }));
    // A failed save must not be remembered as the last folder.
    EXPECT_EQ (f.storedSetting ("lastReportExportDir", "path"), "<absent>");
}

// The dialog starts in the folder used last while it exists, else on the desktop when
// there is one, else at home: never in a folder that does not exist, whose name JUCE's
// chooser would offer as the file name.
TEST (InspectionPageReport, TheSaveDialogStartsInTheLastFolderOnTheDesktopOrAtHome)
{
    PageFixture f;
    RecordingOpener opener;
    f.page.fileOpener = &opener;
    f.page.useNativeFileChooser = false;
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    ASSERT_TRUE (home.isDirectory());
    // The first case needs a home without a desktop folder; the second case creates it.
    ASSERT_FALSE (desktop.exists());

    juce::File shown;
    f.page.exportReportButton.triggerClick();
    const auto first = answerChooser ("first.html", &shown);
    EXPECT_EQ (shown, home) << "no desktop folder";
    ASSERT_TRUE (first.existsAsFile());
    // A successful save stores its folder. That is why the tests below store their own folder
    // again before each dialog.
    EXPECT_EQ (f.storedSetting ("lastReportExportDir", "path"), home.getFullPathName());

    ASSERT_TRUE (desktop.createDirectory().wasOk());
    const auto folder = f.config.root().getChildFile ("reports");
    // Points to a folder that has not been created yet, so the dialog must fall back to the
    // desktop.
    f.store ("lastReportExportDir", "path", folder.getFullPathName());
    f.page.exportReportToChosenFile();
    answerChooser ("second.html", &shown);
    EXPECT_EQ (shown, desktop) << "the last folder has gone";

    ASSERT_TRUE (folder.createDirectory().wasOk());
    f.store ("lastReportExportDir", "path", folder.getFullPathName());
    f.page.exportReportToChosenFile();
    const auto third = answerChooser ("third.html", &shown);
    EXPECT_EQ (shown, folder);
    EXPECT_TRUE (third.existsAsFile());
    EXPECT_TRUE (opener.launches.isEmpty()) << "a saved report is not opened";
}

// The dialog offers the project's name; a name typed without the ending gets ".html".
TEST (InspectionPageReport, TheSaveDialogSuggestsANameAndAddsTheEnding)
{
    PageFixture f;
    f.page.useNativeFileChooser = false;
    const auto folder = f.config.root().getChildFile ("reports");
    folder.createDirectory();
    f.store ("lastReportExportDir", "path", folder.getFullPathName());

    // An empty project name falls back to the standard report name. Otherwise the outer spaces are
    // trimmed and the colon is dropped.
    const std::pair<const char*, const char*> names[] { { "", "Gravora Report.html" },
                                                        { " Side A: cut 2 ", "Side A cut 2.html" } };
    for (const auto& [project, suggested] : names)
    {
        f.page.projectNameEditor.setText (project, false);
        EXPECT_EQ (f.page.suggestedReportName(), suggested);
    }

    f.page.exportReportButton.triggerClick();
    auto* box = testsupport::openChooser();
    ASSERT_NE (box, nullptr);
    // The project name from the last round of the loop is still set, so the dialog must offer the
    // same text as suggestedReportName().
    EXPECT_EQ (testsupport::findIn<juce::FileBrowserComponent> (*box)->getSelectedFile (0).getFileName(),
               "Side A cut 2.html");
    // Replaces the suggested name with one that has no ending, which must be written as
    // master.html only.
    answerChooser ("master");
    EXPECT_TRUE (folder.getChildFile ("master.html").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("master").exists());

    // A dot inside the name is no ending to replace.
    const std::pair<const char*, const char*> typed[] { { "Side A v1.2", "Side A v1.2.html" }, { "Final.HTML", "Final.HTML" } };
    // "v1.2" keeps its ".2" and gets ".html" after it, while "Final.HTML" already counts as having
    // the ending, whatever its case.
    for (const auto& [name, written] : typed)
    {
        f.page.exportReportButton.triggerClick();
        answerChooser (name);
        EXPECT_TRUE (folder.getChildFile (written).existsAsFile()) << name;
    }
    // This is the name that would result if ".2" were taken for an ending and replaced.
    EXPECT_FALSE (folder.getChildFile ("Side A v1.html").exists());
}
