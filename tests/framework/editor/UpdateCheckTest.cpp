/*
 * These tests run the editor's update check against a small HTTP service that the fixture starts
 * as a child process. The service writes its port to a file, the constructor waits for that file,
 * and each test names the service through an environment variable before it starts a check. The
 * check runs on a thread of its own, so the tests pump the message loop or poll the service's log
 * until the state they need is there. Results are read from the stored settings, the editor's
 * fields and the errors the fake settings panel collected. The last test compares stored versions
 * with the build without sending a request.
 */
#include <cstdlib>

#include "EditorFixture.h"
#include "FakeSettingsPanel.h"
#include "support/HangingLookup.h"
#include "support/SystemLookup.h"

namespace
{
// A local update service: Python's http.server on a free port of 127.0.0.1. The first
// path segment picks the answer; every request is logged; it quits by itself after a
// minute, so nothing outlives a crashed test.
const char* serverScript = R"PY(
import http.server, sys, threading, time
port_file, log_file = sys.argv[1], sys.argv[2]
answers = {"ok": (200, b"1.2.0\n"), "invalid": (200, b"<html><body>" + b"x" * 500 + b"</body></html>"),
           "missing": (404, b"1.9.9"), "unknown": (200, b"Unknown product")}
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args): pass
    def do_GET(self):
        with open(log_file, "a") as f: f.write(self.path + "\n")
        route = self.path.split("/")[1]
        if route == "slow":
            time.sleep(20); return
        if route == "moved":
            self.send_response(302)
            self.send_header("Location", self.path.replace("/moved/", "/ok/", 1))
            self.send_header("Content-Length", "0")
            self.end_headers(); return
        status, body = answers.get(route, (500, b""))
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
with open(port_file + ".tmp", "w") as f: f.write(str(server.server_address[1]))
import os; os.rename(port_file + ".tmp", port_file)
threading.Timer(60, server.shutdown).start()
server.serve_forever()
)PY";

class UpdateCheckTest : public EditorFixture
{
protected:
    UpdateCheckTest()
    {
        // The folder has to exist before the script is written into it, and the script before
        // Python is started with its path.
        folder.createDirectory();
        script.replaceWithText (serverScript);
        juce::StringArray arguments { "python3", script.getFullPathName(), portFile.getFullPathName(),
                                      logFile.getFullPathName() };
        // With no stream flags the child's output is not piped to the test, so no pipe has to be
        // drained while it runs.
        server.start (arguments, 0);

        // Python may take seconds to start on a loaded machine (through pyenv's shim, 5 s).
        for (int i = 0; i < 6000 && ! portFile.existsAsFile() && server.isRunning(); ++i)
            juce::Thread::sleep (10);

        // The service renames the finished file into place, so the number is never read half
        // written. If Python did not start, the text is empty and the port becomes 0.
        port = portFile.loadFileAsString().getIntValue();
    }

    ~UpdateCheckTest() override
    {
        // The editor goes first: its request thread may still be running, and the editor refers to
        // the processor of the base fixture, which outlives this body.
        editor.reset();
        unsetenv ("GRAVORA_UPDATE_URL");
        // A juce::ChildProcess does not end its process when it is destroyed, so this must be done
        // by hand, and before the folder the process writes to is deleted.
        server.kill();
        folder.deleteRecursively();
    }

    // The last argument lets a later call replace the address, so one test can move from a working
    // service to a dead one.
    void useService (const juce::String& base) { setenv ("GRAVORA_UPDATE_URL", base.toRawUTF8(), 1); }
    juce::String local (const juce::String& route) { return "http://127.0.0.1:" + juce::String (port) + "/" + route; }

    // The dialog takes over the panel, so the returned reference is good only while that panel is
    // open; resetting the editor ends it.
    FakeSettingsPanel& openEditorWithPanel()
    {
        editor = std::make_unique<VeltmoorEditor> (processor);
        auto panel = std::make_unique<FakeSettingsPanel>();
        auto& shown = *panel;
        editor->showOverlayInDialog (std::move (panel));
        return shown;
    }

    // Needs an open editor. Once the thread has ended, the loop runs another 20 ms so that
    // messages it posted to the message thread are handled before the caller looks at the results.
    void checkAndWait()
    {
        editor->startUpdateCheck();
        pumpUntil ([this] { return ! editor->getAsyncUrl().isThreadRunning(); });
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    // The trim matters for the count: the log ends in a newline, which fromLines would turn into
    // an extra empty entry. An absent or empty log gives no entries.
    juce::StringArray requests() { return juce::StringArray::fromLines (logFile.loadFileAsString().trim()); }

    // Declared before the three files below, which are initialised from it.
    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("update-service", "", false) };
    juce::File script { folder.getChildFile ("server.py") }, portFile { folder.getChildFile ("port") },
        logFile { folder.getChildFile ("requests.log") };
    juce::ChildProcess server;
    int port = 0;
    // Empty until a test opens it; each test decides when the editor opens and closes.
    std::unique_ptr<VeltmoorEditor> editor;
};
} // namespace

TEST_F (UpdateCheckTest, TheRequestAsksForTheProduct)
{
    // The service's own path is kept and the request's path is added behind it, so the route still
    // comes first. The spaces in the product name must arrive escaped as %20.
    useService (local ("ok"));
    const auto url = VeltmoorEditor::updateRequestUrl ("VMR Gravora REF");
    EXPECT_EQ (url.toString (true), local ("ok") + "/api/version.php?p=VMR%20Gravora%20REF");

    // The address is looked up on each call, so without the variable the next call gives the
    // built-in one. Passing false leaves the parameters out of the text.
    unsetenv ("GRAVORA_UPDATE_URL");
    EXPECT_TRUE (VeltmoorEditor::updateRequestUrl ("X").toString (false).contains ("example.invalid/api/version.php"));
}

TEST_F (UpdateCheckTest, RepliesOfTheLocalService)
{
    // Port 0 means the service never came up; stopping here avoids a row of misleading connection
    // errors.
    ASSERT_GT (port, 0);
    struct Case
    {
        juce::String base, storedVersion, statusError;
        bool updateAvailable;
    };
    // An accepted reply reports an empty error, while "none" stands for no report at all. The 404
    // carries "1.9.9" in its body, which must not be stored although it reads like a newer
    // version. "Unknown product" is neither stored nor reported.
    const Case cases[] {
        { local ("ok"), "1.2.0", "", true },
        { local ("moved"), "1.2.0", "", true }, // a redirect is followed
        { local ("invalid"), "1.1.1", "invalid reply", false },
        { local ("missing"), "1.1.1", "http error status: 404", false },
        { local ("unknown"), "1.1.1", "none", false },
        { "http://127.0.0.1:1", "1.1.1", "could not connect", false }, // nothing listens there
        { "http://updates.gravora.invalid", "1.1.1", "could not connect", false }, // no such host
    };

    for (const auto& c : cases)
    {
        if (c.base.contains ("gravora.invalid") && ! testsupport::systemLookupCanRun)
            continue;
        SCOPED_TRACE (c.base);
        // The previous case's editor is closed before the stored version is put back, so that
        // case's 1.2.0 cannot leak into this one.
        editor.reset();
        writeSetting ("last_update_check", "version", "1.1.1");
        auto& panel = openEditorWithPanel();
        useService (c.base);
        checkAndWait();

        EXPECT_EQ (readSetting ("last_update_check", "version"), c.storedVersion);
        EXPECT_EQ (editor->updateAvailable, c.updateAvailable);
        // Indexing an empty StringArray gives an empty string, which would pass for a success; the
        // word "none" keeps the two apart.
        EXPECT_EQ (panel.statusErrors.isEmpty() ? juce::String ("none") : panel.statusErrors[0],
                   c.statusError.isEmpty() ? juce::String() : c.statusError);
    }
}

// A run that opens nothing reports failure, never the answer of the run before it.
TEST_F (UpdateCheckTest, AFailedRunAfterASuccessfulOneReportsFailure)
{
    auto& panel = openEditorWithPanel();
    useService (local ("ok"));
    checkAndWait();
    // One entry holding an empty string: the first run reported once, and without an error.
    ASSERT_EQ (panel.statusErrors, juce::StringArray { "" });

    // The first run stored 1.2.0. Putting 1.1.1 back makes a reused answer show up, as it would
    // write 1.2.0 again.
    writeSetting ("last_update_check", "version", "1.1.1");
    useService ("http://127.0.0.1:1");
    checkAndWait();
    // Were there no second report, the index would give an empty string and the comparison would
    // fail.
    EXPECT_EQ (panel.statusErrors[1], "could not connect");
    EXPECT_EQ (readSetting ("last_update_check", "version"), "1.1.1");
}

TEST_F (UpdateCheckTest, TwoStartsSendOneRequest)
{
    openEditorWithPanel();
    useService (local ("ok"));
    // The message loop does not run between the two calls, so the second one meets a check that
    // has not been completed yet.
    editor->startUpdateCheck();
    editor->startUpdateCheck();
    pumpUntil ([this] { return ! editor->getAsyncUrl().isThreadRunning(); });
    EXPECT_EQ (requests().size(), 1);
}

// The editor closes while the service has not answered: the request is abandoned at
// its next wait, nobody is told, and the destructor neither hangs nor kills a thread.
TEST_F (UpdateCheckTest, ClosingTheEditorDuringASlowRequest)
{
    auto& panel = openEditorWithPanel();
    juce::ignoreUnused (panel);
    useService (local ("slow"));
    editor->startUpdateCheck();

    // The service logs a path before it sleeps 20 s, so an entry proves that the request has
    // arrived and is still unanswered. The wait is limited to 500 times 10 ms, 5 s.
    for (int i = 0; i < 500 && requests().isEmpty(); ++i)
        juce::Thread::sleep (10);

    ASSERT_EQ (requests().size(), 1);
    EXPECT_TRUE (editor->getAsyncUrl().isThreadRunning());
    editor.reset();
    EXPECT_EQ (readSetting ("last_update_check", "version"), "1.1.1");
}

// The editor closes while the service's name gets no answer: the lookup is given up at its
// next wait slice, so closing does not wait for the name server.
TEST_F (UpdateCheckTest, ClosingTheEditorDuringAHangingNameLookup)
{
    openEditorWithPanel();
    testsupport::HangingLookup lookup;
    // The lookup has to be replaced before the check starts, or the thread would ask the system's
    // resolver.
    editor->getAsyncUrl().setNameLookup (lookup.starter());
    useService ("http://updates.gravora.invalid/v");
    editor->startUpdateCheck();

    for (int i = 0; i < 500 && ! lookup.shared->started; ++i)
        juce::Thread::sleep (10);

    ASSERT_TRUE (lookup.shared->started);
    editor.reset();
    EXPECT_TRUE (lookup.shared->givenUp);
    // A wait shorter than the connect timeout shows that closing cut the lookup short, not that
    // its time ran out.
    EXPECT_LT (lookup.shared->waitedMs, AsyncUrl::connectTimeoutMs);
}

TEST_F (UpdateCheckTest, StoredVersionsAgainstTheBuild)
{
    editor = std::make_unique<VeltmoorEditor> (processor);
    const std::pair<const char*, bool> cases[] { { "1.1.1", false }, { "1.1.2", true },  { "1.2", true },
                                                 { "2", true },      { "1.1.0", false }, { "1.0.9", false },
                                                 { "1.1.1.1", true }, { "", false } };

    for (const auto& [stored, newer] : cases)
    {
        writeSetting ("last_update_check", "version", stored);
        editor->compareUpdateVersion();
        EXPECT_EQ (editor->updateAvailable, newer) << stored;
        EXPECT_EQ (editor->latestVersion, juce::String (stored).isEmpty() ? juce::String ("1.1.1") : juce::String (stored))
            << stored;
    }
}
