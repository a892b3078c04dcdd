/*
 * Drives the local data commands through scripted dialogs, so that a test decides when a chooser
 * or question is answered and can read back what the user would have been told. The fixture gives
 * its ScriptedDialogs to the commands object and keeps a raw pointer to it: a test calls a
 * command, answers the pending request, then checks the recorded messages and the files in a
 * temporary folder. Export and delete finish inside the answer call, while an import finishes
 * later through the message loop, so finishImport has to run before its outcome is read. One test
 * opens the real desktop question box and clicks its buttons.
 */
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "framework/core/SettingsStore.h"
#include "framework/overlays/LocalDataPackageCommands.h"
#include "LocalDataTestSupport.h"
#include "OverlayTestSupport.h"
#include "platform/UserName.h"
#include "support/FakeDesktop.h"
#include "support/TempConfigDir.h"

using localdatatest::writeFile;

namespace
{
// Records every request and holds each answer until the test gives it.
struct ScriptedDialogs : LocalDataDialogs
{
    // A message together with the component it was shown for. The owner is kept as a bare pointer
    // that the tests compare and do not dereference.
    struct Shown
    {
        LocalDataTexts::Message message;
        juce::Component* owner;
    };

    // Returns at once with the request unanswered. There is one slot for the callback, so a second
    // request before the answer replaces the first callback, although both requests stay in the
    // list.
    void chooseFile (const FileRequest& request, std::function<void (const juce::File&)> done) override
    {
        requests.push_back (request);
        pendingFile = std::move (done);
    }

    // The owner is dropped here, so no test can check which component a question belongs to; for
    // messages it is recorded.
    void ask (const LocalDataTexts::Question& question, juce::Component*, std::function<void (bool)> done) override
    {
        questions.push_back (question);
        pendingAnswer = std::move (done);
    }

    void tell (const LocalDataTexts::Message& message, juce::Component* owner) override
    {
        shown.push_back ({ message, owner });
    }

    // The slot is emptied before the callback runs, because the callback may open the next dialog
    // and fill the same slot again, as the first delete confirmation does. Clearing it afterwards
    // would throw that new callback away. An answer with nothing pending calls an empty
    // std::function, which throws std::bad_function_call.
    void answerFile (const juce::File& file) { std::exchange (pendingFile, nullptr) (file); }
    void answer (bool confirmed) { std::exchange (pendingAnswer, nullptr) (confirmed); }

    std::vector<FileRequest> requests;
    std::vector<LocalDataTexts::Question> questions;
    // Held apart, so a test can still read it once the commands have deleted these dialogs.
    std::shared_ptr<std::vector<Shown>> shownRecord = std::make_shared<std::vector<Shown>>();
    // Refers to the vector that shownRecord owns, so it has to be declared after it: members are
    // initialised in declaration order.
    std::vector<Shown>& shown = *shownRecord;
    std::function<void (const juce::File&)> pendingFile;
    std::function<void (bool)> pendingAnswer;
};

// The member order matters. The dialogs exist before the commands that take them over, the data
// folder is read from the finished commands, and on destruction the commands go before the desktop
// and the panel they were given.
class LocalDataPackageCommandsTest : public testing::Test
{
protected:
    testsupport::TempConfigDir config;
    juce::Component panel;
    // Owned by the commands once they are constructed. After commands.reset() this pointer
    // dangles, so a test that closes the panel must take what it still needs from the dialogs
    // first.
    ScriptedDialogs* dialogs = new ScriptedDialogs();
    testsupport::FakeDesktop desktop;
    std::unique_ptr<LocalDataPackageCommands> commands = std::make_unique<LocalDataPackageCommands> (
        ProductInfo { "VMR Gravora REF", "Veltmoor" }, std::unique_ptr<LocalDataDialogs> (dialogs),
        desktop);
    // A copy of the path, which stays usable after the commands have been destroyed.
    const juce::File dataFolder = commands->getPackage().getFolders().data;
    const juce::File packageFile = config.home().getChildFile ("package.zip");

    // Without global.conf an export stops before its chooser opens, so each test starts with one.
    void SetUp() override { writeFile (dataFolder.getChildFile ("global.conf"), "<Veltmoor/>"); }

    // Runs the message loop until the import's outcome has been shown.
    void finishImport() const
    {
        // The number of rounds is bounded, so an import that hangs ends in failed expectations and
        // not in a test that runs forever. If the import was refused at once, the commands are not
        // busy and the loop does nothing.
        for (int i = 0; i < 2000 && commands->isBusy(); ++i)
            overlaytest::pump (5);
    }

    // Gives an empty string when nothing has been shown, so a missing message fails the comparison
    // instead of reading the back of an empty vector.
    juce::String lastTitle() const { return dialogs->shown.empty() ? juce::String() : dialogs->shown.back().message.title; }
};

TEST_F (LocalDataPackageCommandsTest, ExportAsksForATargetAndReportsTheOutcome)
{
    commands->exportLocalDataPackage (panel);
    ASSERT_EQ (dialogs->requests.size(), 1u);
    EXPECT_EQ (dialogs->requests[0].title, "File to be exported");
    EXPECT_TRUE (dialogs->requests[0].forSaving);
    // The package is written and reported before this returns, so the checks below need no message
    // loop.
    dialogs->answerFile (packageFile);
    ASSERT_EQ (dialogs->shown.size(), 1u);
    EXPECT_EQ (dialogs->shown[0].message.title, "Local data export complete");
    EXPECT_EQ (dialogs->shown[0].message.button, "Ok");
    EXPECT_EQ (dialogs->shown[0].owner, &panel);
    EXPECT_TRUE (packageFile.existsAsFile());

    commands->exportLocalDataPackage (panel);
    dialogs->answerFile ({});
    EXPECT_EQ (dialogs->shown.size(), 1u) << "cancelled: nothing to say";

    commands->exportLocalDataPackage (panel);
    // A folder cannot be written as a file, which makes the export itself fail after a valid
    // answer from the chooser.
    dialogs->answerFile (config.home());
    EXPECT_EQ (lastTitle(), "Local data export failed");

    commands->exportLocalDataPackage (panel);
    // The target is one of the files to be packed. It has to be refused before anything is opened
    // for writing, or the export would overwrite the settings it is about to read.
    dialogs->answerFile (dataFolder.getChildFile ("global.conf"));
    EXPECT_EQ (dialogs->shown.back().message.text, "The package cannot be written into the local data folder \""
                                                       + dataFolder.getFullPathName() + "\" itself. Please choose a place outside it.");
    EXPECT_EQ (dataFolder.getChildFile ("global.conf").loadFileAsString(), "<Veltmoor/>");

    dataFolder.getChildFile ("global.conf").deleteFile();
    commands->exportLocalDataPackage (panel);
    // The four exports above made one request each; this fifth one adds none.
    EXPECT_EQ (dialogs->requests.size(), 4u) << "no chooser without local data";
    EXPECT_EQ (lastTitle(), "Can't find local data");
    EXPECT_EQ (dialogs->shown.back().message.text, "Error: Invalid local data structure.");
}

TEST_F (LocalDataPackageCommandsTest, ImportReportsEachOutcomeWithItsMessage)
{
    struct Case
    {
        std::vector<localdatatest::Entry> entries;
        const char* title;
        const char* text;
    };
    // The order counts: the first package is imported and the three after it are refused, so the
    // check after the loop can show that the refused ones left the first one's data in place.
    const std::vector<Case> cases {
        { { { "global.conf", "<Veltmoor imported=\"1\"/>" } }, "Local data import complete",
          "The local data package has been imported. Note that the previous local data has been kept in the folder "
          "\"Veltmoor.old\" next to the local data folder." },
        { { { "sub/global.conf", "x" } }, "Invalid local data package",
          "The file doesn't appear to be a valid local data package. Only packages created via the export function "
          "can be imported." },
        { { { "global.conf", "x" }, { "../x", "x" } }, "Opening file failed", "Failed to unzip the provided file." },
        { { { "global.conf", "<!DOCTYPE x [<!ENTITY e \"e\">]><x>&e;</x>" } }, "Invalid local data package",
          "The file \"global.conf\" in the package contains a document type or entity declaration. Nothing has been "
          "imported and the local data is unchanged." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        localdatatest::writeZip (packageFile, c.entries);
        commands->importLocalDataPackage (panel);
        EXPECT_EQ (dialogs->requests.back().title, "Select local data package to be imported");
        EXPECT_FALSE (dialogs->requests.back().forSaving);
        dialogs->answerFile (packageFile);
        finishImport();
        EXPECT_EQ (lastTitle(), c.title);
        EXPECT_EQ (dialogs->shown.back().message.text, c.text);
        EXPECT_EQ (dialogs->shown.back().owner, &panel);
    }
    // Still the content from the first case, after three further attempts.
    EXPECT_EQ (dataFolder.getChildFile ("global.conf").loadFileAsString(), "<Veltmoor imported=\"1\"/>");
}

// A pipe chosen as the package is told to be no file, at once, and leaves nothing behind.
TEST_F (LocalDataPackageCommandsTest, APackageThatIsNoFileIsToldAndNeverWaitedFor)
{
    // Opening a pipe for reading normally blocks until something opens it for writing, so an
    // import that simply opened the file would stay busy here.
    const auto pipeFile = config.home().getChildFile ("pipe.zip");
    const localdatatest::IdlePipe pipe (pipeFile);
    ASSERT_TRUE (pipe.wasMade());
    commands->importLocalDataPackage (panel);
    dialogs->answerFile (pipeFile);
    finishImport();
    EXPECT_EQ (lastTitle(), "Opening file failed");
    EXPECT_EQ (dialogs->shown.empty() ? juce::String() : dialogs->shown.back().message.text,
               "The provided file is not a regular file. Nothing has been imported and the local data is unchanged.");

    // Destroys the dialogs as well, so the messages are read above. The files are checked after
    // this, when the commands can no longer change them.
    commands.reset();
    EXPECT_EQ (dataFolder.getChildFile ("global.conf").loadFileAsString(), "<Veltmoor/>");
    EXPECT_FALSE (dataFolder.getSiblingFile ("Veltmoor.temp").exists());
}

TEST_F (LocalDataPackageCommandsTest, DeleteNeedsBothConfirmations)
{
    commands->deleteLocalData (panel);
    ASSERT_EQ (dialogs->questions.size(), 1u);
    EXPECT_EQ (dialogs->questions[0].title, "Deletion of local data");
    // Just the end of the text is compared: it is the part that carries the name of the current
    // user.
    EXPECT_TRUE (dialogs->questions[0].text.endsWith ("\"" + platform::fullUserName()
                                                      + "\".\n\nDo you really want to proceed?"));
    EXPECT_EQ (dialogs->questions[0].confirm, "Yes");
    // The second question is asked from inside this answer, so it is already recorded on the next
    // line.
    dialogs->answer (true);
    ASSERT_EQ (dialogs->questions.size(), 2u);
    EXPECT_EQ (dialogs->questions[1].title, "Confirm deletion of local data");
    EXPECT_EQ (dialogs->questions[1].text, "You are absolutely sure?");
    EXPECT_EQ (dialogs->questions[1].confirm, "Yes, totally!");
    dialogs->answer (false);
    EXPECT_TRUE (dataFolder.getChildFile ("global.conf").existsAsFile());

    // Declining the first question ends the matter: the count goes from 2 to 3, where a further
    // confirmation would have made it 4.
    commands->deleteLocalData (panel);
    dialogs->answer (false);
    EXPECT_EQ (dialogs->questions.size(), 3u);
    EXPECT_TRUE (dialogs->shown.empty());

    commands->deleteLocalData (panel);
    dialogs->answer (true);
    dialogs->answer (true);
    EXPECT_FALSE (dataFolder.exists());
    ASSERT_EQ (dialogs->shown.size(), 1u);
    EXPECT_EQ (dialogs->shown[0].message.title, "Local data deleted");
    EXPECT_EQ (dialogs->shown[0].message.button, "") << "the alert window's own OK";
    // Unlike the messages for export and import, this one is shown without the panel as its owner.
    EXPECT_EQ (dialogs->shown[0].owner, nullptr);

    commands->showLocalDataFolder();
    EXPECT_TRUE (desktop.revealed.empty()) << "nothing to show after a delete";
}

TEST_F (LocalDataPackageCommandsTest, AnAnswerAfterThePanelHasGoneDoesNothing)
{
    commands->deleteLocalData (panel);
    dialogs->answer (true);
    // Taken out before the reset, because the dialogs and their pending callback are destroyed
    // with the commands. Calling it afterwards plays an answer that arrives late; the callback has
    // to notice that its commands are gone and not use them.
    auto lateAnswer = std::exchange (dialogs->pendingAnswer, nullptr);
    commands.reset();
    lateAnswer (true);
    EXPECT_TRUE (dataFolder.getChildFile ("global.conf").existsAsFile());
}

TEST_F (LocalDataPackageCommandsTest, ShowFolderOpensTheDataFolder)
{
    commands->showLocalDataFolder();
    EXPECT_EQ (desktop.revealed, std::vector<juce::File> { dataFolder });
}

// The desktop's question box: only its confirming button confirms.
TEST (DesktopLocalDataDialogsTest, OnlyTheConfirmingButtonConfirms)
{
    for (const int buttonIndex : { 0, 1 })
    {
        DesktopLocalDataDialogs dialogs;
        // Empty until the callback runs, which tells a callback that was not called apart from one
        // that reported false.
        std::optional<bool> answer;
        dialogs.ask (LocalDataTexts::secondDeleteQuestion(), nullptr, [&] (bool confirmed) { answer = confirmed; });
        // Lets the message loop run before the alert window is looked up as the current modal
        // component.
        overlaytest::pump();

        auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), "Confirm deletion of local data");
        juce::Button* pressed = nullptr;
        for (auto* child : alert->getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child))
                if (button->getButtonText() == (buttonIndex == 0 ? "Yes, totally!" : "Cancel"))
                    pressed = button;
        ASSERT_NE (pressed, nullptr);
        // The answer is read after another turn of the message loop, since the click may be
        // delivered later than this call.
        overlaytest::click (*pressed);
        overlaytest::pump();
        ASSERT_TRUE (answer.has_value());
        EXPECT_EQ (*answer, buttonIndex == 0);
    }
}
} // namespace

// A data folder that is a link: every operation says so and what the user can do.
TEST_F (LocalDataPackageCommandsTest, ALinkedDataFolderIsNamedAsOne)
{
    const auto elsewhere = config.root().getChildFile ("dotfiles/Veltmoor");
    // The move below needs the parent of its target to exist.
    elsewhere.getParentDirectory().createDirectory();
    ASSERT_TRUE (dataFolder.moveFileTo (elsewhere));
    ASSERT_TRUE (elsewhere.createSymbolicLink (dataFolder, true));

    // The export and the delete get no answer from the test, so each must report the link on its
    // own; the import reports it after a package has been chosen. That makes the three messages
    // counted below.
    commands->exportLocalDataPackage (panel);
    commands->deleteLocalData (panel);
    localdatatest::writeZip (packageFile, { { "global.conf", "<Veltmoor/>" } });
    commands->importLocalDataPackage (panel);
    dialogs->answerFile (packageFile);
    finishImport();
    ASSERT_EQ (dialogs->shown.size(), 3u);
    for (const auto& shown : dialogs->shown)
    {
        EXPECT_EQ (shown.message.title, "Local data folder is a link");
        EXPECT_TRUE (shown.message.text.contains (elsewhere.getFullPathName()));
        EXPECT_TRUE (shown.message.text.contains ("move the folder the link points to into the link's place"));
    }
    // The link was neither replaced nor removed, and the folder behind it still has its contents.
    EXPECT_TRUE (dataFolder.isSymbolicLink());
    EXPECT_TRUE (elsewhere.getChildFile ("global.conf").existsAsFile());
}

// The import runs off the message thread: the panel is told it is busy, and no second
// operation starts, in this panel or another, until the outcome has been shown.
TEST_F (LocalDataPackageCommandsTest, AnImportRunsAloneWhileThePanelShowsItBusy)
{
    localdatatest::writeZip (packageFile, { { "global.conf", "<Veltmoor imported=\"1\"/>" } });
    std::vector<bool> busyStates;
    commands->onBusyChanged = [&] (bool busy) { busyStates.push_back (busy); };
    auto* otherDialogs = new ScriptedDialogs();
    // A second set of commands for the same product, and so for the same data folder. It is
    // refused although its own import has not been started, so the busy state must reach beyond
    // one object.
    LocalDataPackageCommands otherPanel (ProductInfo { "VMR Gravora REF", "Veltmoor" },
                                         std::unique_ptr<LocalDataDialogs> (otherDialogs), desktop);
    {
        // The import waits for the settings writers; holding them keeps it running.
        const juce::ScopedLock settings (SettingsStore::shared().getSettingsLock());
        commands->importLocalDataPackage (panel);
        dialogs->answerFile (packageFile);
        EXPECT_TRUE (commands->isBusy());
        // The panel is told from within answerFile, before the message loop has run.
        EXPECT_EQ (busyStates, std::vector<bool> { true });

        commands->importLocalDataPackage (panel);
        commands->exportLocalDataPackage (panel);
        otherPanel.importLocalDataPackage (panel);
        otherPanel.deleteLocalData (panel);
        EXPECT_EQ (dialogs->requests.size(), 1u) << "no second chooser";
        EXPECT_TRUE (otherDialogs->requests.empty());
        EXPECT_TRUE (otherDialogs->questions.empty());
        // One refusal for each of the two attempts made in each panel.
        ASSERT_EQ (dialogs->shown.size(), 2u);
        ASSERT_EQ (otherDialogs->shown.size(), 2u);
        EXPECT_EQ (otherDialogs->shown[0].message.title, "Local data import running");
    }
    // The lock above must have been released by now: the import waits for it, and this loop would
    // otherwise run to its limit.
    finishImport();
    EXPECT_FALSE (commands->isBusy());
    // One change each way: the refused attempts in between did not switch the state.
    EXPECT_EQ (busyStates, (std::vector<bool> { true, false }));
    EXPECT_EQ (lastTitle(), "Local data import complete");
    EXPECT_EQ (dataFolder.getChildFile ("global.conf").loadFileAsString(), "<Veltmoor imported=\"1\"/>");
}

// A chooser or question opened before another panel started an import may be answered
// while it runs: the answer is refused then, and nothing is written or deleted.
TEST_F (LocalDataPackageCommandsTest, AnswersThatArriveDuringAnImportAreRefused)
{
    localdatatest::writeZip (packageFile, { { "global.conf", "<Veltmoor imported=\"1\"/>" } });
    auto* exportDialogs = new ScriptedDialogs();
    auto* deleteDialogs = new ScriptedDialogs();
    const ProductInfo product { "VMR Gravora REF", "Veltmoor" };
    LocalDataPackageCommands exporting (product, std::unique_ptr<LocalDataDialogs> (exportDialogs), desktop);
    LocalDataPackageCommands deleting (product, std::unique_ptr<LocalDataDialogs> (deleteDialogs), desktop);
    exporting.exportLocalDataPackage (panel);
    deleting.deleteLocalData (panel);
    // The first confirmation is given before the import starts, so the answer given during the
    // import is the one that would delete the folder.
    deleteDialogs->answer (true);
    {
        // The import waits for the settings writers; holding them keeps it running.
        const juce::ScopedLock settings (SettingsStore::shared().getSettingsLock());
        commands->importLocalDataPackage (panel);
        dialogs->answerFile (packageFile);
        const auto target = config.home().getChildFile ("exported.zip");
        exportDialogs->answerFile (target);
        deleteDialogs->answer (true);
        EXPECT_FALSE (target.exists());
        EXPECT_TRUE (dataFolder.getChildFile ("global.conf").existsAsFile());
        for (const auto* d : { exportDialogs, deleteDialogs })
        {
            ASSERT_EQ (d->shown.size(), 1u);
            EXPECT_EQ (d->shown[0].message.title, "Local data import running");
        }
    }
    // The refusals must not disturb the running import, which still finishes and replaces the
    // data.
    finishImport();
    EXPECT_EQ (dataFolder.getChildFile ("global.conf").loadFileAsString(), "<Veltmoor imported=\"1\"/>");
}

// A panel closed while its import unpacks stops it before the backup: the data folder
// and an earlier backup stay as they were, and nothing is shown. (An import that
// already reached its backup would be finished; unpacking these entries takes far
// longer than closing does.)
TEST_F (LocalDataPackageCommandsTest, ClosingThePanelCutsTheImportOffBeforeTheBackup)
{
    // Both paths are copied now, because the commands that supply them are destroyed before the
    // checks.
    const auto previous = commands->getPackage().getFolders().previous;
    const auto temporary = commands->getPackage().getFolders().temporary;
    // An import that reached its backup would replace this folder, so the survival of this file
    // shows that it stopped earlier.
    writeFile (previous.getChildFile ("earlier backup"), "earlier");
    std::vector<localdatatest::Entry> many { { "global.conf", "<Veltmoor imported=\"1\"/>" } };
    for (int i = 0; i < 9000; ++i)
        many.push_back ({ "e" + juce::String (i), "x" });
    localdatatest::writeZip (packageFile, many);

    commands->importLocalDataPackage (panel);
    dialogs->answerFile (packageFile);
    // Shares ownership of the record, which would otherwise be destroyed with the dialogs on the
    // next line.
    const auto shown = dialogs->shownRecord;
    commands.reset();
    // Gives an outcome that was already posted to the message loop its chance to arrive; without
    // this the empty record would prove little.
    overlaytest::pump();
    EXPECT_TRUE (shown->empty());
    EXPECT_FALSE (temporary.exists());
    EXPECT_EQ (dataFolder.getChildFile ("global.conf").loadFileAsString(), "<Veltmoor/>");
    EXPECT_FALSE (dataFolder.getChildFile ("e0").exists());
    EXPECT_TRUE (previous.getChildFile ("earlier backup").existsAsFile());
}
