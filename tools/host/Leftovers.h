#pragma once

// Names a host made and removes on its way out (a staged file, a folder of links, the
// tool's own temporary folder), noted so that they can also go where no destructor runs:
// a second signal that ends the process at once. A file is a name in an open folder, so a
// folder renamed meanwhile still loses it; a folder is held open itself and removed through
// that descriptor. Notes are never reused; the few a run makes fit in a fixed table, filled
// before the names are made and read by a signal handler without allocating or locking.
namespace Leftovers
{
// Notes the file name in the folder open as folderFd; the note's number, or -1 when the
// table is full or the name too long.
int noteFile (int folderFd, const char* name);

// Notes the folder open as folderFd, named name in the folder open as parentFd, to be
// removed as removeFolder removes it; the note's number, or -1 as noteFile.
int noteFolder (int parentFd, const char* name, int folderFd);

// Forgets a note once its name is gone or has become a file to keep.
void forget (int number);

// Removes every name still noted, the latest first. Async-signal-safe.
void removeAll();

// Removes what the folder open as folderFd holds, a few levels deep, then the folder
// itself where name in the folder open as parentFd still leads to it. It works from that
// descriptor down and never by a path: a folder or link put in its place meanwhile stays,
// links in it are removed, never followed, and nothing on another mount is entered (a
// bind mount or a tmpfs in it, or the folder itself where it is a mount point): what
// cannot be removed stays, and the folders that hold it. True once it is gone.
// Async-signal-safe.
bool removeFolder (int parentFd, const char* name, int folderFd);
} // namespace Leftovers
