#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "framework/overlays/LocalDataTestSupport.h"
#include "platform/StagedFile.h"
#include "support/TempConfigDir.h"

namespace
{
class PlatformStagedFileTest : public ::testing::Test
{
protected:
    testsupport::TempConfigDir temp;
    juce::File folder = temp.root().getChildFile ("files");
    juce::File target = folder.getChildFile ("settings.conf");
    const juce::String previous = "what the file held";

    void SetUp() override
    {
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (target.replaceWithText (previous));
    }

    // Hidden ones included.
    int filesInFolder() const { return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories); }
};

// Files this process writes are limited to a size for as long as it lives, as a full
// disk limits them; the signal the system sends for a write past it is ignored, so that
// the write fails instead.
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes)
    {
        ::getrlimit (RLIMIT_FSIZE, &before);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit limited = before;
        limited.rlim_cur = bytes;
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~FileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &before);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit before {};
    void (*previousHandler) (int) = nullptr;
};
} // namespace

// Unbuffered and buffered alike: the target holds what it held until the commit, then
// the new file, and nothing else is left in the folder.
TEST_F (PlatformStagedFileTest, PutsTheFileInPlaceOnlyWhenCommitted)
{
    for (const size_t buffer : { size_t (0), size_t (16384) })
    {
        SCOPED_TRACE (buffer);
        ASSERT_TRUE (target.replaceWithText (previous));
        platform::StagedFile staged (target, buffer);
        ASSERT_TRUE (staged.open()) << staged.failure();
        ASSERT_TRUE (staged.stream().writeText ("the new text", false, false, nullptr));
        EXPECT_EQ (target.loadFileAsString(), previous);
        EXPECT_EQ (filesInFolder(), 2);

        ASSERT_TRUE (staged.commit()) << staged.failure();
        EXPECT_EQ (target.loadFileAsString(), "the new text");
        EXPECT_EQ (filesInFolder(), 1);
    }
}

// A write that fails (here past a size limit, as on a full disk) keeps the commit from
// putting the file in place, also when a buffer hides the failure until the commit and
// the writer does not look at what its writes return.
TEST_F (PlatformStagedFileTest, AWriteThatFailsLeavesTheTargetAsItWas)
{
    const juce::String text = juce::String::repeatedString ("0123456789", 1000);
    for (const size_t buffer : { size_t (0), size_t (16384) })
    {
        SCOPED_TRACE (buffer);
        {
            platform::StagedFile staged (target, buffer);
            ASSERT_TRUE (staged.open()) << staged.failure();
            const FileSizeLimit limit (4096);
            staged.stream().writeText (text, false, false, nullptr);
            EXPECT_FALSE (staged.commit());
            // the write stops at the limit without an error of its own
            EXPECT_EQ (staged.failure(), "the disk is full");
        }
        EXPECT_EQ (target.loadFileAsString(), previous);
        EXPECT_EQ (filesInFolder(), 1);
    }
}

// A folder that took the target's name meanwhile stays, and nothing is copied into it.
TEST_F (PlatformStagedFileTest, ARenameThatFailsSaysWhy)
{
    const auto occupied = folder.getChildFile ("occupied");
    platform::StagedFile staged (occupied);
    ASSERT_TRUE (staged.open()) << staged.failure();
    ASSERT_TRUE (occupied.getChildFile ("inside").create());
    EXPECT_FALSE (staged.commit());
    EXPECT_EQ (staged.failure(), "Is a directory");
    EXPECT_EQ (occupied.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

namespace
{
mode_t modeOf (const juce::File& file)
{
    struct stat info {};
    ::stat (file.getFullPathName().toRawUTF8(), &info);
    return info.st_mode & 07777;
}
} // namespace

// The new file has the permissions of the one it replaces, also before it is in place;
// a set-id bit is not carried over.
TEST_F (PlatformStagedFileTest, KeepsTheReplacedFilesMode)
{
    const struct
    {
        mode_t before, after;
    } cases[] = { { 0600, 0600 }, { 0640, 0640 }, { 0755, 0755 }, { 0200, 0200 }, { 04755, 0755 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString ((int) c.before));
        ASSERT_TRUE (target.replaceWithText (previous));
        ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), c.before), 0);
        platform::StagedFile staged (target);
        ASSERT_TRUE (staged.open()) << staged.failure();
        EXPECT_EQ (modeOf (staged.temporaryFile()), c.after);
        ASSERT_TRUE (staged.stream().writeText ("the new text", false, false, nullptr));
        ASSERT_TRUE (staged.commit()) << staged.failure();
        EXPECT_EQ (target.loadFileAsString(), "the new text");
        EXPECT_EQ (modeOf (target), c.after);
    }
}

// A file made read-only stays as it is, root's writes included (these tests may run as
// root, who may write any file), and nothing is left beside it.
TEST_F (PlatformStagedFileTest, RefusesToReplaceAReadOnlyFile)
{
    for (const mode_t mode : { 0444, 0400, 0000 })
    {
        SCOPED_TRACE (mode);
        ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), mode), 0);
        platform::StagedFile staged (target);
        EXPECT_FALSE (staged.open());
        EXPECT_EQ (staged.failure(), "it is read-only");
        EXPECT_EQ (platform::StagedFile::refusal (target), "it is read-only");
        EXPECT_FALSE (staged.commit());
        EXPECT_EQ (modeOf (target), mode);
        EXPECT_EQ (filesInFolder(), 1);
    }
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0644), 0);
    EXPECT_EQ (target.loadFileAsString(), previous);
    EXPECT_EQ (platform::StagedFile::refusal (target), "");
    EXPECT_EQ (platform::StagedFile::refusal (folder.getChildFile ("not yet there")), "");
}

// A folder the user may write but not read cannot be opened for its sync once the file
// is renamed into it: the file is in place, and that is a success.
TEST_F (PlatformStagedFileTest, AFolderThatCannotBeSyncedIsNoFailedWrite)
{
    const localdatatest::UnprivilegedFileAccess unprivileged (temp.root());
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0300), 0);
    {
        platform::StagedFile staged (target);
        ASSERT_TRUE (staged.open()) << staged.failure();
        ASSERT_TRUE (staged.stream().writeText ("the new text", false, false, nullptr));
        EXPECT_TRUE (staged.commit()) << staged.failure();
        EXPECT_EQ (staged.failure(), "");
    }
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0700), 0);
    EXPECT_EQ (target.loadFileAsString(), "the new text");
    EXPECT_EQ (filesInFolder(), 1);
}

// The folder is held open from open() on: moved meanwhile, it gets the file where it now
// is, or loses the temporary one, and no file is left under the old path.
TEST_F (PlatformStagedFileTest, AFolderMovedWhileTheFileIsWrittenKeepsNothingHalfWritten)
{
    const auto moved = temp.root().getChildFile ("moved");
    for (const bool committed : { true, false })
    {
        SCOPED_TRACE (committed ? "committed" : "dropped");
        ASSERT_TRUE (moved.deleteRecursively() && folder.createDirectory() && target.replaceWithText (previous));
        {
            platform::StagedFile staged (target);
            ASSERT_TRUE (staged.open()) << staged.failure();
            ASSERT_TRUE (folder.moveFileTo (moved));
            ASSERT_TRUE (staged.stream().writeText ("the new text", false, false, nullptr));
            if (committed)
                EXPECT_TRUE (staged.commit()) << staged.failure();
        }
        EXPECT_EQ (moved.getChildFile (target.getFileName()).loadFileAsString(), committed ? "the new text" : previous);
        EXPECT_EQ (moved.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
        EXPECT_FALSE (folder.exists());
    }
}
