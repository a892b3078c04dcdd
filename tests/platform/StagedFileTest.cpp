#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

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
