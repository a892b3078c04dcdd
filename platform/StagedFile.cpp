#include "platform/StagedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace platform
{
namespace
{
juce::String systemReason() { return juce::String (std::strerror (errno)); }

// A new name in a folder lasts through a power cut only once the folder is synced too.
bool syncFolder (const juce::File& folder)
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync (fd) == 0;
    const int error = errno;
    ::close (fd);
    errno = error;
    return synced;
}
} // namespace

// The temporary file, noting a write that failed: JUCE's stream sets no error for a
// write that stops part of the way, nor for one of its own buffer that fails when it is
// flushed, and writers that ignore what a write returns (an XML document's) would
// otherwise have a damaged file put in place. Its own buffer hands JUCE's unbuffered
// stream whole pieces, each checked.
class StagedFile::Output final : public juce::OutputStream
{
public:
    Output (const juce::File& file, size_t bufferBytes) : out (file, 0), capacity (bufferBytes)
    {
        pending.reserve (capacity);
    }

    bool openedOk() const { return out.openedOk(); }
    bool failed() const { return writeFailed || out.getStatus().failed(); }
    juce::Result status() const { return out.getStatus(); }

    // On Linux JUCE's flush syncs the file to the disk.
    void flush() override
    {
        drain();
        out.flush();
    }

    juce::int64 getPosition() override { return out.getPosition() + (juce::int64) pending.size(); }
    bool setPosition (juce::int64 position) override { return drain() && note (out.setPosition (position)); }

    bool write (const void* data, size_t bytes) override
    {
        if (pending.size() + bytes > capacity && ! drain())
            return false;
        if (bytes >= capacity)
            return note (out.write (data, bytes));
        const auto* begin = static_cast<const char*> (data);
        pending.insert (pending.end(), begin, begin + bytes);
        return true;
    }

private:
    juce::FileOutputStream out;
    const size_t capacity;
    std::vector<char> pending;
    bool writeFailed = false;

    bool drain()
    {
        const bool ok = pending.empty() || out.write (pending.data(), pending.size());
        pending.clear();
        return note (ok);
    }

    bool note (bool ok)
    {
        writeFailed = writeFailed || ! ok;
        return ok;
    }
};

StagedFile::StagedFile (const juce::File& file, size_t bufferBytes)
    : target (file), buffer (bufferBytes), temporary (file, juce::TemporaryFile::useHiddenFile)
{
}

StagedFile::~StagedFile() = default;

bool StagedFile::open()
{
    output = std::make_unique<Output> (temporary.getFile(), buffer);
    if (output->openedOk())
        return true;
    const auto why = output->status().getErrorMessage();
    output.reset();
    return fail (why);
}

juce::OutputStream& StagedFile::stream()
{
    jassert (output != nullptr);
    return *output;
}

bool StagedFile::commit()
{
    if (output == nullptr)
        return fail (reason.isNotEmpty() ? reason : juce::String ("the file was not opened"));
    output->flush();
    const bool written = ! output->failed();
    const auto why = failure();
    output.reset();
    if (! written)
        return fail (why);
    // rename() puts the file in place in one step; JUCE's move falls back to copying.
    if (std::rename (temporary.getFile().getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return fail (systemReason());
    if (! syncFolder (target.getParentDirectory()))
        return fail (systemReason());
    return true;
}

juce::String StagedFile::failure() const
{
    if (output == nullptr || ! output->failed())
        return reason;
    const auto status = output->status();
    return status.failed() ? status.getErrorMessage() : juce::String ("the disk is full");
}

bool StagedFile::fail (const juce::String& why)
{
    reason = why;
    return false;
}
} // namespace platform
