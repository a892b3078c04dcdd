#include "platform/StagedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform
{
namespace
{
juce::String systemReason() { return juce::String (std::strerror (errno)); }

// A new name in a folder lasts through a power cut only once the folder is synced too.
void syncFolder (const juce::File& folder)
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync (fd);
    ::close (fd);
}

// The replaced file's permission bits for the file that takes its place (never a set-id bit,
// which a written file has no business carrying).
bool keepMode (const juce::File& target, const juce::File& replacement)
{
    struct stat info {};
    if (::stat (target.getFullPathName().toRawUTF8(), &info) != 0)
        return errno == ENOENT;
    return ::chmod (replacement.getFullPathName().toRawUTF8(), info.st_mode & 0777) == 0;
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
    if (const auto why = refusal (target); why.isNotEmpty())
        return fail (why);
    output = std::make_unique<Output> (temporary.getFile(), buffer);
    // The mode is set before anything is written, so a private file's text is never
    // readable by others, not even under the temporary name.
    if (output->openedOk() && keepMode (target, temporary.getFile()))
        return true;
    const auto why = output->openedOk() ? systemReason() : output->status().getErrorMessage();
    output.reset();
    return fail (why);
}

juce::String StagedFile::refusal (const juce::File& target)
{
    const auto path = target.getFullPathName().toRawUTF8();
    struct stat info {};
    if (::stat (path, &info) != 0)
        return {};
    if ((info.st_mode & S_IWUSR) == 0)
        return "it is read-only";
    if (::faccessat (AT_FDCWD, path, W_OK, AT_EACCESS) != 0)
        return systemReason();
    return {};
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
    // The file is in place and whole: a folder that cannot be synced makes it no failure.
    syncFolder (target.getParentDirectory());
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
