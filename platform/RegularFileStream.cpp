/*
 * Opens a file for reading, settles in the constructor whether it can be used, then serves reads
 * from a position it keeps itself. Any outcome but opened makes read() return 0 and setPosition()
 * fail. A read error stays in errorNumber and stops all later reads.
 */
#include "platform/RegularFileStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform
{
RegularFileStream::RegularFileStream (const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return;
    // O_NONBLOCK keeps a pipe without a writer from holding up the open; O_NOCTTY keeps a terminal
    // from becoming the process's controlling one.
    fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        errorNumber = errno;
        // Opening a socket by its path fails with ENXIO, so that error counts as not regular.
        outcome = errorNumber == ENOENT || errorNumber == ENOTDIR ? Outcome::missing
                  : errorNumber == ENXIO                         ? Outcome::notRegular
                                                                 : Outcome::unreadable;
        return;
    }
    const auto status = fileStatus (fd);
    if (! status.isRegularFile())
    {
        outcome = Outcome::notRegular;
        return;
    }
    outcome = Outcome::opened;
    length = status.size;
}

RegularFileStream::~RegularFileStream()
{
    if (fd >= 0)
        ::close (fd);
}

juce::String RegularFileStream::describeFailure() const
{
    if (outcome == Outcome::missing)
        return "does not exist";
    if (outcome == Outcome::notRegular)
        return "is not a regular file";
    return errorNumber != 0 ? "cannot be read (" + juce::String (std::strerror (errorNumber)) + ")" : juce::String();
}

int RegularFileStream::read (void* destination, int maxBytes)
{
    if (! openedOk() || readFailed() || maxBytes <= 0)
        return 0;
    for (;;)
    {
        // pread() leaves the descriptor's own offset alone, so setPosition() needs no seek. A call
        // interrupted by a signal is simply repeated.
        const auto count = ::pread (fd, destination, (size_t) maxBytes, (off_t) position);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
        {
            errorNumber = errno;
            return 0;
        }
        position += count;
        return (int) count;
    }
}

bool RegularFileStream::setPosition (juce::int64 newPosition)
{
    if (! openedOk() || newPosition < 0)
        return false;
    position = newPosition;
    return true;
}
} // namespace platform
