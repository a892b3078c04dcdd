#include <cstdlib>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "platform/DesktopOpenWatcher.h"
#include "support/TempConfigDir.h"

namespace
{
// Puts folder first on PATH for as long as it lives, whatever way the test leaves.
class PathPrefix
{
public:
    explicit PathPrefix (const juce::File& folder)
    {
        setenv ("PATH", (folder.getFullPathName() + ":" + previous).toRawUTF8(), 1);
    }
    ~PathPrefix() { setenv ("PATH", previous.toRawUTF8(), 1); }

private:
    const juce::String previous { std::getenv ("PATH") };
};

// Waits, bounded, until a child of this process has ended, leaving it for its owner to reap.
bool aChildHasEnded()
{
    for (int i = 0; i < 6000; ++i)
    {
        siginfo_t info {};
        if (waitid (P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0)
            return true;
        juce::Thread::sleep (10);
    }
    return false;
}

// An xdg-open of our own, first on PATH, writes down the arguments it was given.
TEST (DesktopOpenerTest, HandsThePathToXdgOpenAsOneArgumentWithoutAShell)
{
    testsupport::TempConfigDir folder;
    const auto bin = folder.root().getChildFile ("bin");
    const auto record = folder.root().getChildFile ("arguments");
    bin.createDirectory();
    const auto script = bin.getChildFile ("xdg-open");
    script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + record.getFullPathName() + ".part\"\n"
                            "mv \"" + record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n",
                            false, false, "\n");
    script.setExecutePermission (true);

    const PathPrefix path (bin);

    const auto target = folder.root().getChildFile ("a folder; touch pwned $(touch pwned2) 'q'");
    platform::DesktopOpener opener;
    const bool started = opener.open (target);
    ASSERT_TRUE (started);

    // Bounded wait for the child; not a timing check.
    for (int i = 0; i < 1000 && ! record.existsAsFile(); ++i)
        juce::Thread::sleep (10);
    EXPECT_EQ (record.loadFileAsString(), "1\n" + target.getFullPathName() + "\n");
    EXPECT_FALSE (folder.root().getChildFile ("pwned").exists());
    EXPECT_FALSE (folder.root().getChildFile ("pwned2").exists());
}

// xdg-open's exit status: 0 when a program took the file; otherwise the caller hears of it
// on the message thread.
TEST (DesktopOpenerTest, AFailedOpenIsReportedByItsExitStatus)
{
    testsupport::TempConfigDir folder;
    const auto bin = folder.root().getChildFile ("bin");
    bin.createDirectory();
    const auto script = bin.getChildFile ("xdg-open");
    const PathPrefix path (bin);

    for (const int status : { 0, 3, 4 })
    {
        script.replaceWithText ("#!/bin/sh\nexit " + juce::String (status) + "\n", false, false, "\n");
        script.setExecutePermission (true);
        int failures = 0;
        auto opener = std::make_unique<platform::DesktopOpenWatcher>();
        ASSERT_TRUE (opener->open (folder.root().getChildFile ("report.html"), [&failures] { ++failures; }));

        // Bounded wait for the child to end and be noticed; not a timing check.
        for (int i = 0; i < 100 && failures == 0; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (failures, status == 0 ? 0 : 1) << status;
    }
}

// The plain opener runs no timer (it may outlive JUCE): without any message loop, the
// next launch reaps the child that failed and reports it.
TEST (DesktopOpenerTest, ThePlainOpenerReportsAFailureAtTheNextLaunch)
{
    testsupport::TempConfigDir folder;
    const auto bin = folder.root().getChildFile ("bin");
    bin.createDirectory();
    const auto script = bin.getChildFile ("xdg-open");
    script.replaceWithText ("#!/bin/sh\nexit 4\n", false, false, "\n");
    script.setExecutePermission (true);
    const PathPrefix path (bin);

    int failures = 0;
    platform::DesktopOpener opener;
    ASSERT_TRUE (opener.open (folder.root().getChildFile ("first.html"), [&failures] { ++failures; }));
    ASSERT_TRUE (aChildHasEnded()) << "xdg-open never ended";
    EXPECT_EQ (failures, 0);
    ASSERT_TRUE (opener.open (folder.root().getChildFile ("second.html")));
    EXPECT_EQ (failures, 1);
}
} // namespace
