#include "RunFolder.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Interruption.h"
#include "tools/host/Leftovers.h"

namespace
{
constexpr size_t suffixLength = 6;

// A run makes its folder under the hidden name and renames it within microseconds: one left
// so named for a minute is a killed run's.
constexpr time_t hiddenNameSeconds = 60;

bool isHidden (const char* name) { return name[0] == '.'; }

bool isRunFolderName (const char* name)
{
    if (isHidden (name))
        ++name;
    const auto length = std::strlen (RunFolder::prefix);
    if (std::strncmp (name, RunFolder::prefix, length) != 0 || std::strlen (name) != length + suffixLength)
        return false;
    for (const char* c = name + length; *c != '\0'; ++c)
        if (! std::isalnum ((unsigned char) *c))
            return false;
    return true;
}

bool sameFile (const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The folder of that name open and locked, where it is a folder of this user's that no
// live process holds and the name still leads to it once locked (another run may have
// removed it meanwhile and a new one made one so named); -1 otherwise.
int lockLeftBehind (int parentFd, const char* name)
{
    struct stat named {}, opened {}, after {};
    if (::fstatat (parentFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || ! S_ISDIR (named.st_mode)
        || named.st_uid != ::geteuid())
        return -1;
    if (isHidden (name) && named.st_mtime > ::time (nullptr) - hiddenNameSeconds)
        return -1;
    const int folder = ::openat (parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0 && ::fstat (folder, &opened) == 0 && sameFile (named, opened)
        && ::flock (folder, LOCK_EX | LOCK_NB) == 0 && ::fstatat (parentFd, name, &after, AT_SYMLINK_NOFOLLOW) == 0
        && sameFile (after, opened))
        return folder;
    if (folder >= 0)
        ::close (folder);
    return -1;
}

std::vector<std::string> runFolderNames (int parentFd)
{
    std::vector<std::string> names;
    const int listed = ::openat (parentFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = listed >= 0 ? ::fdopendir (listed) : nullptr;
    if (folder == nullptr)
    {
        if (listed >= 0)
            ::close (listed);
        return names;
    }
    while (const auto* entry = ::readdir (folder))
        if (isRunFolderName (entry->d_name))
            names.emplace_back (entry->d_name);
    ::closedir (folder);
    return names;
}
} // namespace

RunFolder::RunFolder()
{
    if (const char* given = std::getenv ("TMPDIR"))
        previousTemporaryFolder = given;
    if (make (juce::File::getSpecialLocation (juce::File::tempDirectory)))
        ::setenv ("TMPDIR", made.getFullPathName().toRawUTF8(), 1);
}

RunFolder::~RunFolder()
{
    if (folderFd >= 0)
    {
        // Removed while still locked, so that no other run takes it meanwhile, and still
        // noted, so that a second signal meanwhile finishes the removal.
        Leftovers::removeFolder (parentFd, made.getFileName().toRawUTF8(), folderFd);
        Leftovers::forget (note);
        ::close (folderFd);
        if (previousTemporaryFolder.has_value())
            ::setenv ("TMPDIR", previousTemporaryFolder->c_str(), 1);
        else
            ::unsetenv ("TMPDIR");
    }
    if (parentFd >= 0)
        ::close (parentFd);
}

int RunFolder::removeLeftBehind (int parentFd, const std::function<void (const std::string&)>& onceLocked)
{
    int removed = 0;
    for (const auto& name : runFolderNames (parentFd))
        if (const int folder = lockLeftBehind (parentFd, name.c_str()); folder >= 0)
        {
            if (onceLocked)
                onceLocked (name);
            // Through the folder checked and locked: its name may lead elsewhere by now.
            removed += Leftovers::removeFolder (parentFd, name.c_str(), folder) ? 1 : 0;
            ::close (folder);
        }
    return removed;
}

// Made under a hidden name, locked, and only then given the name other runs look for: a
// run that removes what it finds unlocked never meets one not locked yet.
bool RunFolder::make (const juce::File& parent)
{
    parentFd = ::open (parent.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return false;
    // With signals free: a leftover can take seconds to remove, and a second signal ends the
    // tool at once, leaving the rest for a later run.
    removeLeftBehind (parentFd);
    // From the folder's making to its note: a second signal between would end the tool with
    // the folder left behind.
    const Interruption::HeldSignals held;
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        auto hidden = parent.getChildFile ("." + juce::String (prefix) + "XXXXXX").getFullPathName().toStdString();
        if (::mkdtemp (hidden.data()) == nullptr)
            return false;
        const auto hiddenName = juce::File (hidden).getFileName();
        const auto name = hiddenName.substring (1);
        folderFd = ::open (hidden.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const bool named = folderFd >= 0 && ::flock (folderFd, LOCK_EX | LOCK_NB) == 0
                           && ::renameat2 (parentFd, hiddenName.toRawUTF8(), parentFd, name.toRawUTF8(), RENAME_NOREPLACE) == 0;
        const int failure = errno;
        if (named)
        {
            made = parent.getChildFile (name);
            note = Leftovers::noteFolder (parentFd, name.toRawUTF8(), folderFd);
            return true;
        }
        ::unlinkat (parentFd, hiddenName.toRawUTF8(), AT_REMOVEDIR);
        if (folderFd >= 0)
            ::close (folderFd);
        folderFd = -1;
        if (failure != EEXIST)
            return false;
    }
    return false;
}
