#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <juce_core/juce_core.h>

#include "framework/overlays/LocalDataFiles.h"

// Folders, files and hand-made packages for the local data tests.
namespace localdatatest
{
// Every plain file under folder: relative path -> bytes.
inline std::map<std::string, std::string> snapshot (const juce::File& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& file : LocalDataFiles::plainFilesUnder (folder))
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        files[file.getRelativePathFrom (folder).toStdString()] = bytes.toString().toStdString();
    }
    return files;
}

inline void writeFile (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
}

struct Entry
{
    juce::String name;
    juce::String content;
    bool symbolicLink = false;
};

// A zip whose entries are named as given, unchecked, stored without compression.
inline void writeZip (const juce::File& target, const std::vector<Entry>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& entry : entries)
        builder.addEntry (new juce::MemoryInputStream (entry.content.toRawUTF8(), entry.content.getNumBytesAsUTF8(), true),
                          0, entry.name, juce::Time::getCurrentTime());
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);

    // Marks entries as symbolic links the way unix zip tools do: file type 0xA in
    // the top bits of the external attributes of each central directory record.
    juce::MemoryBlock bytes (out.getData(), out.getDataSize());
    auto* data = static_cast<unsigned char*> (bytes.getData());
    size_t record = 0;
    for (size_t i = 0; i + 42 <= bytes.getSize(); ++i)
    {
        if (data[i] != 'P' || data[i + 1] != 'K' || data[i + 2] != 1 || data[i + 3] != 2)
            continue;
        if (record < entries.size() && entries[record].symbolicLink)
        {
            // 0xA1FF0000, little-endian: a link with mode 0777.
            data[i + 38] = 0x00;
            data[i + 39] = 0x00;
            data[i + 40] = 0xff;
            data[i + 41] = 0xa1;
        }
        ++record;
    }
    target.replaceWithData (bytes.getData(), bytes.getSize());
}

// File permissions bind root too while this lives: the test thread's file-system
// user becomes an unprivileged one, owning the test's folder. Does nothing when the
// tests already run unprivileged.
class UnprivilegedFileAccess
{
public:
    explicit UnprivilegedFileAccess (const juce::File& root)
    {
        if (geteuid() != 0)
            return;
        chownTree (root);
        setfsuid (nobody);
        active = true;
    }

    ~UnprivilegedFileAccess()
    {
        if (active)
            setfsuid (0);
    }

    UnprivilegedFileAccess (const UnprivilegedFileAccess&) = delete;
    UnprivilegedFileAccess& operator= (const UnprivilegedFileAccess&) = delete;

private:
    static constexpr uid_t nobody = 65534;
    bool active = false;

    static void chownTree (const juce::File& root)
    {
        ::lchown (root.getFullPathName().toRawUTF8(), nobody, nobody);
        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories,
                                                                juce::File::FollowSymlinks::no))
            ::lchown (entry.getFile().getFullPathName().toRawUTF8(), nobody, nobody);
    }
};

// A named pipe that nothing writes to: a reader that opens it waits for a writer. So
// that a test of such a reader fails instead of hanging, the pipe lets waiting readers
// go (with an empty read) every half minute while it lives.
class IdlePipe
{
public:
    explicit IdlePipe (const juce::File& pathToUse) : path (pathToUse)
    {
        made = ::mkfifo (path.getFullPathName().toRawUTF8(), 0600) == 0;
        releaser = std::thread ([this] {
            std::unique_lock<std::mutex> lock (mutex);
            while (! done.wait_for (lock, std::chrono::seconds (30), [this] { return stopping; }))
                if (const int fd = ::open (path.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0)
                    ::close (fd);
        });
    }

    ~IdlePipe()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        done.notify_one();
        releaser.join();
    }

    bool wasMade() const { return made; }

    IdlePipe (const IdlePipe&) = delete;
    IdlePipe& operator= (const IdlePipe&) = delete;

private:
    juce::File path;
    bool made = false;
    std::mutex mutex;
    std::condition_variable done;
    bool stopping = false;
    std::thread releaser;
};

// Takes write permission from a file or folder for its lifetime.
class ReadOnly
{
public:
    explicit ReadOnly (const juce::File& target) : path (target)
    {
        struct stat info;
        ::stat (path.getFullPathName().toRawUTF8(), &info);
        mode = info.st_mode & 07777;
        ::chmod (path.getFullPathName().toRawUTF8(), mode & ~(mode_t) 0222);
    }

    ~ReadOnly() { ::chmod (path.getFullPathName().toRawUTF8(), mode); }

    ReadOnly (const ReadOnly&) = delete;
    ReadOnly& operator= (const ReadOnly&) = delete;

private:
    juce::File path;
    mode_t mode = 0755;
};
} // namespace localdatatest
