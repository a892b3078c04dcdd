/*
 * Checks what platform::fileStatus reports for a path, with links followed and not followed, and
 * for an open descriptor. One table covers the kinds, then a file with a known time checks size
 * and timestamps, and a pipe checks the descriptor form.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "FolderOfKinds.h"
#include "platform/FileStatus.h"

using Kind = platform::FileStatus::Kind;
using platform::Links;

// What lies at a path, with links followed or not; pipes are neither files nor folders.
TEST (FileStatusTest, TellsEachKindWithLinksFollowedOrNot)
{
    const FolderOfKinds kinds;
    const auto &folder = kinds.folder, &file = kinds.file, &pipe = kinds.pipe;
    const auto linkToFile = folder.getChildFile ("link to file");
    ASSERT_TRUE (file.createSymbolicLink (linkToFile, true));
    const auto dangling = folder.getChildFile ("dangling");
    // The target is never created, so following this link finds nothing while the link itself is
    // still there.
    ASSERT_TRUE (folder.getChildFile ("missing").createSymbolicLink (dangling, true));

    struct Case
    {
        juce::File path;
        Kind followed, notFollowed;
    };
    // A path below a regular file and an empty path both count as missing, not as errors of
    // another kind.
    const Case cases[] { { file, Kind::regularFile, Kind::regularFile },
                         { folder, Kind::folder, Kind::folder },
                         { pipe, Kind::special, Kind::special },
                         { linkToFile, Kind::regularFile, Kind::link },
                         { dangling, Kind::missing, Kind::link },
                         { folder.getChildFile ("missing"), Kind::missing, Kind::missing },
                         { file.getChildFile ("below a file"), Kind::missing, Kind::missing },
                         { juce::File(), Kind::missing, Kind::missing } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path.getFullPathName());
        EXPECT_EQ (platform::fileStatus (c.path).kind, c.followed);
        EXPECT_EQ (platform::fileStatus (c.path, Links::notFollowed).kind, c.notFollowed);
        // isRegularFile goes by the followed kind: a link to a file passes, a dangling one does
        // not.
        EXPECT_EQ (platform::isRegularFile (c.path), c.followed == Kind::regularFile);
    }

    // Nanoseconds tell two writes within one second apart.
    const timespec times[2] = { { 1000, 123456789 }, { 1000, 123456789 } };
    // The first entry is the access time, the second the modification time that is read back
    // below.
    ASSERT_EQ (::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0), 0);
    const auto status = platform::fileStatus (file);
    // FolderOfKinds writes ten characters into the file, and setting its times leaves the size
    // alone.
    EXPECT_EQ (status.size, 10);
    EXPECT_EQ (status.modifiedSeconds, 1000);
    EXPECT_EQ (status.modifiedNanoseconds, 123456789);

    // Without O_NONBLOCK, opening a pipe for reading waits for a writer, and this one has none, so
    // the test would hang.
    const int fd = ::open (pipe.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE (fd, 0);
    EXPECT_EQ (platform::fileStatus (fd).kind, Kind::special);
    ::close (fd);
    // An invalid descriptor is answered as missing.
    EXPECT_EQ (platform::fileStatus (-1).kind, Kind::missing);
}
