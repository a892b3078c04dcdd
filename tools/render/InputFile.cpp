/*
 * Opens a regular file, records its size once and serves reads through the descriptor, keeping its
 * own count of the position. A read goes on until the request is met, the file ends or an error
 * sets failed, after which later reads return 0.
 */
#include "InputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::String systemReason (int error) { return juce::String::fromUTF8 (std::strerror (error)); }
} // namespace

std::unique_ptr<InputFile> InputFile::open (const juce::File& file, juce::String& error)
{
    const auto name = file.getFullPathName();
    const int fd = ::open (name.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        // Kept before the strings below are built, which may change errno.
        const int why = errno;
        error = why == ENOENT ? "input file not found: " + name : "cannot read " + name + ": " + systemReason (why);
        return nullptr;
    }
    // From here the object owns the descriptor, so the error return below closes it.
    auto input = std::make_unique<InputFile> (fd);
    struct stat info {};
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        error = name + (S_ISDIR (info.st_mode) ? " is a folder" : " is no regular file");
        return nullptr;
    }
    return input;
}

InputFile::InputFile (int descriptor) : fd (descriptor)
{
    struct stat info {};
    if (::fstat (fd, &info) == 0)
        length = (juce::int64) info.st_size;
}

InputFile::~InputFile()
{
    if (fd >= 0)
        ::close (fd);
}

int InputFile::read (void* destination, int bytes)
{
    auto* into = static_cast<char*> (destination);
    int done = 0;
    while (done < bytes && failed.isEmpty())
    {
        const auto count = ::read (fd, into + done, (size_t) (bytes - done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            failed = systemReason (errno);
        else if (count == 0)
        {
            // An end at or past the recorded length is normal; with 1000 bytes recorded, an end at
            // 600 is a failure.
            if (position + done < length)
                failed = "it ended at byte " + juce::String (position + done) + " of " + juce::String (length)
                         + ", cut short while being read";
            break;
        }
        else
            done += (int) count;
    }
    // Bytes that arrived before a failure still count, in the position and in the result.
    position += done;
    return done;
}

bool InputFile::setPosition (juce::int64 newPosition)
{
    if (::lseek (fd, (off_t) newPosition, SEEK_SET) < 0)
        return false;
    position = newPosition;
    return true;
}
