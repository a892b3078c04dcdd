#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/TempConfigDir.h"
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

    int removeLeftBehind() const
    {
        const int fd = ::open (parent.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
        const int removed = RunFolder::removeLeftBehind (fd);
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
