#include "Leftovers.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <fcntl.h>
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
            ::unlinkat (entry.folderFd, entry.name, entry.isFolder ? AT_REMOVEDIR : 0);
}
} // namespace Leftovers
