#include "Leftovers.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Leftovers
{
namespace
{
struct Note
{
    int folderFd = -1;
    bool isFolder = false;
    char name[NAME_MAX + 1] {};
    std::atomic<bool> noted { false };
};

constexpr int capacity = 16;
Note notes[capacity];
std::atomic<int> used { 0 };
static_assert (std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
               "a signal handler reads the notes");

// Deeper than anything a host makes in its folders (JUCE's LV2 hosting: two levels).
constexpr int deepest = 8;

// getdents64's record, as the kernel writes it: readdir may allocate, a signal handler may not.
struct Entry
{
    unsigned long long inode;
    long long offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

bool isDotOrDotDot (const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool removeFolderAt (int folderFd, const char* name, int depth);

// Removes what the open folder holds; false where something stays. A pass that removes
// entries may miss some the folder moves meanwhile, so passes repeat until one finds none.
bool empty (int folder, int depth)
{
    alignas (8) char records[4096];
    for (bool removedSome = true; removedSome;)
    {
        removedSome = false;
        if (::lseek (folder, 0, SEEK_SET) != 0)
            return false;
        for (long got; (got = ::syscall (SYS_getdents64, folder, records, sizeof (records))) != 0;)
        {
            if (got < 0)
                return false;
            for (long at = 0; at < got;)
            {
                const auto* entry = reinterpret_cast<const Entry*> (records + at);
                at += entry->length;
                if (isDotOrDotDot (entry->name))
                    continue;
                if (::unlinkat (folder, entry->name, 0) != 0
                    && ! (errno == EISDIR && removeFolderAt (folder, entry->name, depth + 1)))
                    return false;
                removedSome = true;
            }
        }
    }
    return true;
}

bool removeFolderAt (int folderFd, const char* name, int depth)
{
    if (depth > deepest)
        return false;
    const int folder = ::openat (folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return errno == ENOENT;
    const bool emptied = empty (folder, depth);
    ::close (folder);
    return emptied && (::unlinkat (folderFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT);
}
} // namespace

int note (int folderFd, const char* name, bool isFolder)
{
    const auto length = std::strlen (name);
    if (folderFd < 0 || length == 0 || length > NAME_MAX)
        return -1;
    const int number = used.fetch_add (1);
    if (number >= capacity)
        return -1;
    auto& entry = notes[number];
    entry.folderFd = folderFd;
    entry.isFolder = isFolder;
    std::memcpy (entry.name, name, length + 1);
    entry.noted.store (true, std::memory_order_release);
    return number;
}

void forget (int number)
{
    if (number >= 0 && number < capacity)
        notes[number].noted = false;
}

void removeAll()
{
    for (int number = std::min (used.load(), capacity) - 1; number >= 0; --number)
        if (auto& entry = notes[number]; entry.noted.exchange (false, std::memory_order_acquire))
        {
            if (entry.isFolder)
                removeFolder (entry.folderFd, entry.name);
            else
                ::unlinkat (entry.folderFd, entry.name, 0);
        }
}

bool removeFolder (int folderFd, const char* name) { return removeFolderAt (folderFd, name, 0); }
} // namespace Leftovers
