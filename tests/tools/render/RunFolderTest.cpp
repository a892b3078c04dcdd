#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/TempConfigDir.h"
#include "tools/host/Leftovers.h"
#include "tools/render/RunFolder.h"

namespace
{
class RunFolderTest : public ::testing::Test
{
protected:
    testsupport::TempConfigDir temp;
    juce::File parent = temp.root().getChildFile ("tmp");

    void SetUp() override { ASSERT_TRUE (parent.createDirectory()); }

    juce::StringArray namesIn (const juce::File& folder) const
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (file.getFileName());
        names.sort (false);
        return names;
    }

    int removeLeftBehind (const std::function<void (const std::string&)>& onceLocked = {}) const
    {
        const int fd = ::open (parent.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
        const int removed = RunFolder::removeLeftBehind (fd, onceLocked);
        ::close (fd);
        return removed;
    }

    // A folder as a run that was killed leaves it: JUCE's folder of bundles in it, and a
    // link to a bundle elsewhere.
    juce::File leftBehind (const char* name, const juce::File& linked)
    {
        const auto folder = parent.getChildFile (name);
        const auto bundle = folder.getChildFile ("temp_1a2b3c4d").getChildFile ("lv2core.lv2");
        EXPECT_TRUE (bundle.createDirectory());
        EXPECT_TRUE (bundle.getChildFile ("manifest.ttl").replaceWithText ("<> a <x> ."));
        const auto links = folder.getChildFile ("gravora-lv2-bundle-AbC123");
        EXPECT_TRUE (links.createDirectory());
        EXPECT_EQ (::symlink (linked.getFullPathName().toRawUTF8(), links.getChildFile ("bundle.lv2").getFullPathName().toRawUTF8()), 0);
        return folder;
    }
};

// Runs mountThem, then check, in a child process with a mount namespace of its own, where
// root may mount without touching the system's mounts (unshare -m); what mountThem mounts
// goes with the child. check's verdict (false where the child ends otherwise), or nothing
// with why where nothing can be mounted (mountThem false).
std::optional<bool> inMountNamespace (const std::function<bool()>& mountThem, const std::function<bool()>& check,
                                      std::string& whyNot)
{
    int reason[2];
    if (::pipe (reason) != 0)
    {
        whyNot = "no pipe";
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0)
    {
        whyNot = "no process could be started";
        return std::nullopt;
    }
    if (child == 0)
    {
        ::close (reason[0]);
        if (::unshare (CLONE_NEWNS) != 0 || ::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ! mountThem())
        {
            const char* text = std::strerror (errno);
            [[maybe_unused]] const auto written = ::write (reason[1], text, std::strlen (text));
            ::_exit (2);
        }
        ::_exit (check() ? 0 : 1);
    }
    ::close (reason[1]);
    char text[256] {};
    [[maybe_unused]] const auto got = ::read (reason[0], text, sizeof (text) - 1);
    ::close (reason[0]);
    int status = 0;
    const bool ended = ::waitpid (child, &status, 0) == child && WIFEXITED (status);
    if (ended && WEXITSTATUS (status) == 2)
    {
        whyNot = text;
        return std::nullopt;
    }
    return ended && WEXITSTATUS (status) == 0;
}

// A folder of a user's data mounted at the folder given: the user's folder bound there, or
// a tmpfs with the file in it.
bool mountData (const juce::File& userData, const juce::File& at, bool bind)
{
    const auto target = at.getFullPathName().toStdString();
    if (bind)
        return ::mount (userData.getFullPathName().toRawUTF8(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
    return ::mount ("gravora-test", target.c_str(), "tmpfs", 0, "size=64k") == 0 && at.getChildFile ("keep.txt").create();
}

std::string skipReason (const std::string& why)
{
    return "needs to mount in a mount namespace of its own (root, as unshare -m): " + why;
}
} // namespace

// A run's folder goes with all it holds once no process holds it; links in it go, never
// what they lead to.
TEST_F (RunFolderTest, ALaterRunRemovesTheFolderOfAKilledRun)
{
    const auto outside = temp.root().getChildFile ("bundle.lv2");
    ASSERT_TRUE (outside.getChildFile ("manifest.ttl").create());
    leftBehind ("gravora-render-Xy12Zw", outside);
    // killed between making its folder and naming it, two minutes ago
    const auto hidden = parent.getChildFile (".gravora-render-Qr34St");
    ASSERT_TRUE (hidden.createDirectory());
    ASSERT_TRUE (hidden.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::minutes (2)));
    EXPECT_EQ (removeLeftBehind(), 2);
    EXPECT_EQ (namesIn (parent), juce::StringArray());
    EXPECT_TRUE (outside.getChildFile ("manifest.ttl").existsAsFile());
}

// Only what is provably a dead run's own goes: a folder a live process holds locked, one
// named otherwise, one under the hidden name made just now, a link or a file under a run
// folder's name all stay.
TEST_F (RunFolderTest, LeavesWhatIsNotADeadRunsFolder)
{
    const auto outside = temp.root().getChildFile ("elsewhere");
    ASSERT_TRUE (outside.getChildFile ("keep.txt").create());
    const auto held = leftBehind ("gravora-render-Held01", outside);
    const int lock = ::open (held.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ (::flock (lock, LOCK_EX | LOCK_NB), 0);
    for (const auto* name : { "gravora-render-short", "gravora-render-Toolong1", ".gravora-render-Hidden", "gravora-render-a.b-cd",
                              "other-AbCdEf" })
        leftBehind (name, outside);
    ASSERT_EQ (::symlink (outside.getFullPathName().toRawUTF8(), parent.getChildFile ("gravora-render-Link01").getFullPathName().toRawUTF8()),
               0);
    ASSERT_TRUE (parent.getChildFile ("gravora-render-File01").replaceWithText ("a file"));
    const auto before = namesIn (parent);

    EXPECT_EQ (removeLeftBehind(), 0);
    EXPECT_EQ (namesIn (parent), before);
    EXPECT_TRUE (outside.getChildFile ("keep.txt").existsAsFile());
    EXPECT_EQ (namesIn (held).size(), 2);
    ::close (lock);
    EXPECT_EQ (removeLeftBehind(), 1);
    EXPECT_FALSE (held.exists());
}

// The folder is $TMPDIR while it lives, and goes with what was made in it.
TEST_F (RunFolderTest, IsTheTemporaryFolderWhileItLives)
{
    const char* given = std::getenv ("TMPDIR");
    const std::optional<std::string> previous = given != nullptr ? std::optional<std::string> (given) : std::nullopt;
    ::setenv ("TMPDIR", parent.getFullPathName().toRawUTF8(), 1);
    {
        const RunFolder folder;
        ASSERT_TRUE (folder.folder().isDirectory());
        EXPECT_EQ (folder.folder().getParentDirectory(), parent);
        EXPECT_TRUE (folder.folder().getFileName().startsWith (RunFolder::prefix));
        EXPECT_EQ (juce::File::getSpecialLocation (juce::File::tempDirectory), folder.folder());
        ASSERT_TRUE (folder.folder().getChildFile ("temp_1").getChildFile ("a.lv2").createDirectory());
        // a live run's folder is no one's to remove
        EXPECT_EQ (removeLeftBehind(), 0);
    }
    EXPECT_EQ (namesIn (parent), juce::StringArray());
    EXPECT_EQ (juce::File::getSpecialLocation (juce::File::tempDirectory), parent);
    if (previous.has_value())
        ::setenv ("TMPDIR", previous->c_str(), 1);
    else
        ::unsetenv ("TMPDIR");
}

// Something mounted in a leftover (a folder of the user's data bound there, a tmpfs) or on
// it stays with all it holds: the cleanup enters no other mount, so the folders that hold
// the mount point stay and the rest goes. Once nothing is mounted there, the leftover goes.
TEST_F (RunFolderTest, LeavesWhatIsMountedInALeftover)
{
    const auto userData = temp.root().getChildFile ("user-data");
    ASSERT_TRUE (userData.getChildFile ("keep.txt").create());
    const auto bundle = temp.root().getChildFile ("bundle.lv2");
    ASSERT_TRUE (bundle.getChildFile ("manifest.ttl").create());
    const struct
    {
        const char* name;
        const char* mountPoint; // in the leftover; empty: the leftover itself
        bool bind;
        juce::StringArray leftInIt; // what of the leftover stays, seen in the child
    } cases[] = {
        { "bind mount in it", "data", true, { "data" } },
        { "tmpfs deeper in it", "temp_1a2b3c4d/data", false, { "temp_1a2b3c4d" } },
        { "tmpfs on it", "", false, { "keep.txt" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto leftover = leftBehind ("gravora-render-Mnt001", bundle);
        const auto at = juce::String (c.mountPoint).isEmpty() ? leftover : leftover.getChildFile (c.mountPoint);
        ASSERT_TRUE (at.createDirectory());
        std::string whyNot;
        const auto kept = inMountNamespace ([&] { return mountData (userData, at, c.bind); },
                                            [&]
                                            {
                                                return removeLeftBehind() == 0 && at.getChildFile ("keep.txt").existsAsFile()
                                                       && namesIn (leftover) == c.leftInIt;
                                            },
                                            whyNot);
        if (! kept.has_value())
            GTEST_SKIP() << skipReason (whyNot);
        EXPECT_TRUE (*kept);
        EXPECT_TRUE (userData.getChildFile ("keep.txt").existsAsFile());
        EXPECT_TRUE (bundle.getChildFile ("manifest.ttl").existsAsFile());
        EXPECT_EQ (removeLeftBehind(), 1);
        EXPECT_EQ (namesIn (parent), juce::StringArray());
    }
}

// At a second signal the run's own folder goes as a leftover does (Leftovers::removeAll,
// what the signal handler runs): what is mounted in it stays. The folder is made in the
// child, after its mount namespace: a descriptor opened before sees the mounts of the
// namespace it was opened in.
TEST_F (RunFolderTest, ASecondSignalLeavesWhatIsMountedInTheRunsFolder)
{
    const auto userData = temp.root().getChildFile ("user-data");
    ASSERT_TRUE (userData.getChildFile ("keep.txt").create());
    std::optional<RunFolder> folder;
    bool made = false;
    const auto data = [&folder] { return folder->folder().getChildFile ("data"); };
    const auto makeAndMount = [&]
    {
        ::setenv ("TMPDIR", parent.getFullPathName().toRawUTF8(), 1);
        folder.emplace();
        made = folder->folder().getChildFile ("temp_1").getChildFile ("a.lv2").createDirectory() && data().createDirectory();
        return mountData (userData, data(), true);
    };
    std::string whyNot;
    const auto kept = inMountNamespace (makeAndMount,
                                        [&]
                                        {
                                            Leftovers::removeAll();
                                            return made && data().getChildFile ("keep.txt").existsAsFile()
                                                   && namesIn (folder->folder()) == juce::StringArray ("data");
                                        },
                                        whyNot);
    if (! kept.has_value())
        GTEST_SKIP() << skipReason (whyNot);
    EXPECT_TRUE (*kept);
    EXPECT_TRUE (userData.getChildFile ("keep.txt").existsAsFile());
    // the child ended as a second signal ends the tool, its folder unlocked
    EXPECT_EQ (removeLeftBehind(), 1);
}

// A leftover that another process moves away between its check and its removal, putting
// a link or a folder of its own under the name: what the name then leads to stays, and
// the leftover is emptied where it went, through the descriptor it was locked with.
TEST_F (RunFolderTest, RemovesOnlyTheFolderItCheckedAndLocked)
{
    const auto userData = temp.root().getChildFile ("user-data");
    ASSERT_TRUE (userData.getChildFile ("keep.txt").create());
    const auto bundle = temp.root().getChildFile ("bundle.lv2");
    ASSERT_TRUE (bundle.getChildFile ("manifest.ttl").create());
    const auto moved = temp.root().getChildFile ("moved");
    for (const bool link : { true, false })
    {
        SCOPED_TRACE (link ? "a link" : "a folder");
        const auto leftover = leftBehind ("gravora-render-Swap01", bundle);
        const auto name = leftover.getFullPathName().toStdString();
        const auto swap = [&] (const std::string& locked)
        {
            EXPECT_EQ (locked, "gravora-render-Swap01");
            EXPECT_EQ (::rename (name.c_str(), moved.getFullPathName().toRawUTF8()), 0);
            EXPECT_EQ (link ? ::symlink (userData.getFullPathName().toRawUTF8(), name.c_str())
                            : ::rename (userData.getFullPathName().toRawUTF8(), name.c_str()),
                       0);
        };
        EXPECT_EQ (removeLeftBehind (swap), 0);
        EXPECT_TRUE (leftover.getChildFile ("keep.txt").existsAsFile());
        EXPECT_TRUE (bundle.getChildFile ("manifest.ttl").existsAsFile());
        EXPECT_EQ (namesIn (moved), juce::StringArray());
        // as it was, for the next case
        ASSERT_EQ (link ? ::unlink (name.c_str()) : ::rename (name.c_str(), userData.getFullPathName().toRawUTF8()), 0);
        ASSERT_TRUE (moved.deleteRecursively());
    }
}
