#include "Leftovers.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Leftovers
{
namespace
{
struct Note
{
    int parentFd = -1, folderFd = -1; // folderFd: -1 for a file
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

// The mount an open file is on: a bind mount shows the device of the file system it
// comes from, so only the mount's id tells it (kernels before 5.8 give none: there the
// device alone). statx, as every call here, is a plain system call: safe in a signal handler.
struct Mount
{
    unsigned long long id = 0;
    unsigned int major = 0, minor = 0;

    bool operator== (const Mount& other) const { return id == other.id && major == other.major && minor == other.minor; }
};

bool mountOf (int fd, Mount& mount)
{
    struct statx status {};
    if (::statx (fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &status) != 0)
        return false;
    mount = { (status.stx_mask & STATX_MNT_ID) != 0 ? (unsigned long long) status.stx_mnt_id : 0ull,
              status.stx_dev_major, status.stx_dev_minor };
    return true;
}

// Whether name in the folder open as parentFd is the folder open as folder.
bool stillNamed (int parentFd, const char* name, int folder)
{
    struct stat named {}, opened {};
    return ::fstatat (parentFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat (folder, &opened) == 0
           && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

bool removeFolderAt (int parentFd, const char* name, const Mount& mount, int depth);

// Removes name from the open folder: a file or link at once, a folder with all it holds.
// True where it is gone.
bool removeEntry (int folder, const char* name, const Mount& mount, int depth)
{
    if (::unlinkat (folder, name, 0) == 0 || errno == ENOENT)
        return true;
    return errno == EISDIR && removeFolderAt (folder, name, mount, depth + 1);
}

// Removes what the open folder holds, passing over what cannot go; false where something
// stays. A pass that removes entries may miss some the folder moves meanwhile, so passes
// repeat until one removes none.
bool empty (int folder, const Mount& mount, int depth)
{
    alignas (8) char records[4096];
    bool emptied = false;
    for (bool removedSome = true; removedSome;)
    {
        removedSome = false;
        emptied = true;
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
                if (removeEntry (folder, entry->name, mount, depth))
                    removedSome = true;
                else
                    emptied = false;
            }
        }
    }
    return emptied;
}

// The folder open as folder, name in parentFd, on the given mount: emptied, then removed.
// A folder cannot be removed by its descriptor: one put under the name between the check
// and the removal goes only where it is empty.
bool removeOpenFolder (int parentFd, const char* name, int folder, const Mount& mount, int depth)
{
    Mount its;
    if (! mountOf (folder, its) || ! (its == mount) || ! empty (folder, mount, depth))
        return false;
    return stillNamed (parentFd, name, folder) && (::unlinkat (parentFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT);
}

bool removeFolderAt (int parentFd, const char* name, const Mount& mount, int depth)
{
    if (depth > deepest)
        return false;
    // O_NOFOLLOW keeps out a link, not a mount point: removeOpenFolder checks the mount.
    const int folder = ::openat (parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return errno == ENOENT;
    const bool removed = removeOpenFolder (parentFd, name, folder, mount, depth);
    ::close (folder);
    return removed;
}

int noteName (int parentFd, const char* name, int folderFd)
{
    const auto length = std::strlen (name);
    if (parentFd < 0 || length == 0 || length > NAME_MAX)
        return -1;
    const int number = used.fetch_add (1);
    if (number >= capacity)
        return -1;
    auto& entry = notes[number];
    entry.parentFd = parentFd;
    entry.folderFd = folderFd;
    std::memcpy (entry.name, name, length + 1);
    entry.noted.store (true, std::memory_order_release);
    return number;
}
} // namespace

int noteFile (int folderFd, const char* name) { return noteName (folderFd, name, -1); }

int noteFolder (int parentFd, const char* name, int folderFd)
{
    return folderFd >= 0 ? noteName (parentFd, name, folderFd) : -1;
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
            if (entry.folderFd >= 0)
                removeFolder (entry.parentFd, entry.name, entry.folderFd);
            else
                ::unlinkat (entry.parentFd, entry.name, 0);
        }
}

// The folder must be on its parent's mount: one that is a mount point is entered no more
// than one inside it.
bool removeFolder (int parentFd, const char* name, int folderFd)
{
    Mount parent;
    return mountOf (parentFd, parent) && removeOpenFolder (parentFd, name, folderFd, parent, 0);
}
} // namespace Leftovers
