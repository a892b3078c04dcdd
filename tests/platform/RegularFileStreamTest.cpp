#include <sys/stat.h>

#include <gtest/gtest.h>

#include "FolderOfKinds.h"
#include "framework/overlays/LocalDataTestSupport.h"
#include "platform/RegularFileStream.h"

using Outcome = platform::RegularFileStream::Outcome;

// A pipe that nothing writes to is refused at once, not waited on; every other failure
// is named for the user.
TEST (RegularFileStreamTest, OpensRegularFilesOnlyAndSaysWhyNot)
{
    const FolderOfKinds kinds;
    const auto &folder = kinds.folder, &file = kinds.file, &pipe = kinds.pipe;
    const auto locked = folder.getChildFile ("locked.zip");
    ASSERT_TRUE (locked.replaceWithText ("x"));
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0), 0);

    struct Case
    {
        juce::File path;
        Outcome outcome;
        const char* failure;
    };
    const Case cases[] { { file, Outcome::opened, "" },
                         { pipe, Outcome::notRegular, "is not a regular file" },
                         { folder, Outcome::notRegular, "is not a regular file" },
                         { folder.getChildFile ("missing.zip"), Outcome::missing, "does not exist" },
                         { juce::File(), Outcome::missing, "does not exist" },
                         { locked, Outcome::unreadable, "cannot be read (Permission denied)" } };
    const localdatatest::UnprivilegedFileAccess unprivileged (folder);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path.getFullPathName());
        platform::RegularFileStream in (c.path);
        EXPECT_EQ (in.getOutcome(), c.outcome);
        EXPECT_EQ (in.describeFailure(), c.failure);
        EXPECT_FALSE (in.readFailed());
    }
}

// Read and positioned as a zip reader reads: anywhere, any number of times.
TEST (RegularFileStreamTest, ReadsFromAnyPosition)
{
    const FolderOfKinds kinds;
    platform::RegularFileStream in (kinds.file);
    ASSERT_TRUE (in.openedOk());
    EXPECT_EQ (in.getTotalLength(), 10);
    EXPECT_EQ (in.readString(), "0123456789");
    EXPECT_TRUE (in.isExhausted());
    ASSERT_TRUE (in.setPosition (7));
    char bytes[8] {};
    EXPECT_EQ (in.read (bytes, 8), 3);
    EXPECT_STREQ (bytes, "789");
    EXPECT_EQ (in.getPosition(), 10);
    EXPECT_FALSE (in.setPosition (-1));
}

// A regular file whose reading fails (as the kernel's memory file does at address 0)
// says so, and a reader learns that what it read is incomplete.
TEST (RegularFileStreamTest, AFailedReadIsReported)
{
    platform::RegularFileStream in (juce::File ("/proc/self/mem"));
    ASSERT_TRUE (in.openedOk());
    char byte = 0;
    EXPECT_EQ (in.read (&byte, 1), 0);
    EXPECT_TRUE (in.readFailed());
    EXPECT_EQ (in.describeFailure(), "cannot be read (Input/output error)");
}
