#include "platform/StagedFile.h"

#include <cerrno>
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
void syncFolderAt (int folderFd)
{
    const int fd = ::openat (folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync (fd);
    ::close (fd);
}

// The replaced file's permission bits for the file that takes its place (never a set-id bit,
// which a written file has no business carrying).
bool keepMode (const juce::File& target, int replacementFd)
{
    struct stat info {};
    if (::stat (target.getFullPathName().toRawUTF8(), &info) != 0)
        return errno == ENOENT;
    return ::fchmod (replacementFd, info.st_mode & 0777) == 0;
}

// Whether a sticky folder keeps the file for its owner: only they, the folder's owner and
// root may rename over it.
bool keptForItsOwner (const juce::File& target, const struct stat& file)
{
    struct stat folder {};
    const auto user = ::geteuid();
    return user != 0 && file.st_uid != user
           && ::stat (target.getParentDirectory().getFullPathName().toRawUTF8(), &folder) == 0
           && (folder.st_mode & S_ISVTX) != 0 && folder.st_uid != user;
}
} // namespace

// The temporary file, noting a write that failed: a write that stops part of the way
// sets no error of its own, and writers that ignore what a write returns (an XML
// document's) would otherwise have a damaged file put in place. Its own buffer hands the
// file whole pieces, each checked.
class StagedFile::Output final : public juce::OutputStream
{
public:
    Output (int descriptor, size_t bufferBytes) : fd (descriptor), capacity (bufferBytes) { pending.reserve (capacity); }
    ~Output() override { ::close (fd); }

    int descriptor() const { return fd; }
    bool failed() const { return errorNumber != 0 || stoppedShort; }
    juce::String failure() const
    {
        return errorNumber != 0 ? juce::String (std::strerror (errorNumber)) : juce::String ("the disk is full");
    }

    // Syncs the file to the disk.
    void flush() override
    {
        if (drain() && ::fsync (fd) != 0)
            errorNumber = errno;
    }

    juce::int64 getPosition() override { return position + (juce::int64) pending.size(); }

    bool setPosition (juce::int64 newPosition) override
    {
        if (! drain())
            return false;
        if (::lseek (fd, (off_t) newPosition, SEEK_SET) < 0)
            return note (false);
        position = newPosition;
        return true;
    }

    bool write (const void* data, size_t bytes) override
    {
        if (pending.size() + bytes > capacity && ! drain())
            return false;
        if (bytes >= capacity)
            return writeOut (static_cast<const char*> (data), bytes);
        const auto* begin = static_cast<const char*> (data);
        pending.insert (pending.end(), begin, begin + bytes);
        return true;
    }

private:
    const int fd;
    const size_t capacity;
    std::vector<char> pending;
    juce::int64 position = 0;
    int errorNumber = 0;
    bool stoppedShort = false;

    bool drain()
    {
        const bool ok = pending.empty() || writeOut (pending.data(), pending.size());
        pending.clear();
        return ok;
    }

    bool writeOut (const char* data, size_t bytes)
    {
        ssize_t written = -1;
        do
            written = ::write (fd, data, bytes);
        while (written < 0 && errno == EINTR);
        if (written < 0)
            return note (false);
        position += written;
        stoppedShort = stoppedShort || (size_t) written < bytes;
        return (size_t) written == bytes;
    }

    bool note (bool ok)
    {
        if (! ok && errorNumber == 0)
            errorNumber = errno;
        return ok;
    }
};

StagedFile::StagedFile (const juce::File& file, size_t bufferBytes) : target (file), buffer (bufferBytes) {}

StagedFile::~StagedFile()
{
    discard();
    if (folderFd >= 0)
        ::close (folderFd);
}

bool StagedFile::open()
{
    if (const auto why = refusal (target); why.isNotEmpty())
        return fail (why);
    folderFd = ::open (target.getParentDirectory().getFullPathName().toRawUTF8(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return fail (systemReason());
    if (! createTemporary())
        return false;
    // The mode is set before anything is written, so a private file's text is never
    // readable by others, not even under the temporary name.
    if (keepMode (target, output->descriptor()))
        return true;
    const auto why = systemReason();
    discard();
    return fail (why);
}

// Hidden, beside the target, named after it with a random part, made only where no file
// of that name is.
bool StagedFile::createTemporary()
{
    constexpr int attempts = 100;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        const auto name = "." + target.getFileNameWithoutExtension() + "_temp"
                          + juce::String::toHexString (juce::Random::getSystemRandom().nextInt())
                          + target.getFileExtension();
        const int fd = ::openat (folderFd, name.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0)
        {
            temporaryFileName = name;
            output = std::make_unique<Output> (fd, buffer);
            return true;
        }
        if (errno != EEXIST)
            return fail (systemReason());
    }
    return fail (systemReason());
}

void StagedFile::discard()
{
    // The name first: closing may still write what the buffer holds.
    removeTemporary();
    output.reset();
}

void StagedFile::removeTemporary()
{
    if (temporaryFileName.isNotEmpty())
        ::unlinkat (folderFd, temporaryFileName.toRawUTF8(), 0);
    temporaryFileName.clear();
}

juce::File StagedFile::temporaryFile() const
{
    return temporaryFileName.isEmpty() ? juce::File() : target.getParentDirectory().getChildFile (temporaryFileName);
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
    if (keptForItsOwner (target, info))
        return "it is another user's, in a sticky folder where only they may replace it";
    return {};
}

juce::OutputStream& StagedFile::stream()
{
    jassert (output != nullptr);
    return *output;
}

bool StagedFile::commit()
{
    if (! sync() || ! putInPlace())
        return false;
    syncFolder();
    return true;
}

bool StagedFile::sync()
{
    if (output == nullptr)
        return fail (reason.isNotEmpty() ? reason : juce::String ("the file was not opened"));
    output->flush();
    const bool written = ! output->failed();
    const auto why = failure();
    output.reset();
    return written || fail (why);
}

bool StagedFile::putInPlace()
{
    if (output != nullptr || temporaryFileName.isEmpty() || reason.isNotEmpty())
        return fail (reason.isNotEmpty() ? reason : juce::String ("the file was not synced"));
    // renameat() puts the file in place in one step, in the folder held open.
    if (::renameat (folderFd, temporaryFileName.toRawUTF8(), folderFd, target.getFileName().toRawUTF8()) != 0)
        return fail (systemReason());
    temporaryFileName.clear();
    return true;
}

// The file is in place and whole: a folder that cannot be synced makes it no failure.
void StagedFile::syncFolder() { syncFolderAt (folderFd); }

juce::String StagedFile::failure() const
{
    return output != nullptr && output->failed() ? output->failure() : reason;
}

bool StagedFile::fail (const juce::String& why)
{
    reason = why;
    return false;
}
} // namespace platform
