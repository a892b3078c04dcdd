#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/RegularFileReader.h"

using Outcome = platform::RegularFileRead::Outcome;

// Whatever lies at the path when it is opened decides: a pipe with a writer that never
// writes, as could be swapped in after a look at a regular file, returns at once.
TEST (RegularFileReaderTest, OnlyARegularFileIsRead)
{
    const auto folder = juce::File::createTempFile ("regular-file");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("settings.conf");
    ASSERT_TRUE (file.replaceWithText ("12345"));
    const auto pipe = folder.getChildFile ("pipe");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const int writer = ::open (pipe.getFullPathName().toRawUTF8(), O_RDWR | O_CLOEXEC);
    ASSERT_GE (writer, 0);

    const auto read = platform::readRegularFile (file, 5);
    EXPECT_EQ (read.outcome, Outcome::read);
    EXPECT_EQ (read.bytes.toString(), "12345");
    EXPECT_EQ (platform::readRegularFile (file, 4).outcome, Outcome::tooLarge);
    EXPECT_EQ (platform::readRegularFile (pipe, 5).outcome, Outcome::notRegular);
    EXPECT_EQ (platform::readRegularFile (folder, 5).outcome, Outcome::notRegular);
    EXPECT_EQ (platform::readRegularFile (folder.getChildFile ("missing"), 5).outcome, Outcome::notRegular);
    EXPECT_EQ (platform::readRegularFile (juce::File(), 5).outcome, Outcome::notRegular);
    ::close (writer);
    folder.deleteRecursively();
}
