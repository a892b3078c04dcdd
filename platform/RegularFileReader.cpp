#include "platform/RegularFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
struct Descriptor
{
    explicit Descriptor (const juce::File& file)
        : fd (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY))
    {
    }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;

    const int fd;
};

// Up to limit bytes; false on a read error.
bool readUpTo (int fd, juce::int64 limit, juce::MemoryBlock& bytes)
{
    char buffer[16384];
    while ((juce::int64) bytes.getSize() < limit)
    {
        const auto wanted = (size_t) juce::jmin<juce::int64> ((juce::int64) sizeof (buffer), limit - (juce::int64) bytes.getSize());
        const auto count = ::read (fd, buffer, wanted);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break;
        bytes.append (buffer, (size_t) count);
    }
    return true;
}
} // namespace

RegularFileRead readRegularFile (const juce::File& file, juce::int64 maxBytes)
{
    using Outcome = RegularFileRead::Outcome;
    RegularFileRead result;
    if (file.getFullPathName().isEmpty())
        return result;
    const Descriptor in (file);
    if (in.fd < 0)
    {
        result.outcome = errno == ENOENT || errno == ENOTDIR || errno == ENXIO ? Outcome::notRegular : Outcome::unreadable;
        return result;
    }
    struct stat info;
    if (::fstat (in.fd, &info) != 0 || ! S_ISREG (info.st_mode))
        return result;
    if ((juce::int64) info.st_size > maxBytes)
    {
        result.outcome = Outcome::tooLarge;
        return result;
    }
    // One byte more than allowed shows a file that grew since it was looked at.
    if (! readUpTo (in.fd, maxBytes + 1, result.bytes))
        result.outcome = Outcome::unreadable;
    else
        result.outcome = (juce::int64) result.bytes.getSize() > maxBytes ? Outcome::tooLarge : Outcome::read;
    return result;
}
} // namespace platform
