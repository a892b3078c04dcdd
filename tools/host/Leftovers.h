#pragma once

// Names a host made and removes on its way out (a staged file, a folder of links, the
// tool's own temporary folder), noted so that they can also go where no destructor runs:
// a second signal that ends the process at once. Each is a name in an open folder, so a
// folder renamed meanwhile still loses it. Notes are never reused; the few a run makes fit
// in a fixed table, filled before the names are made and read by a signal handler without
// allocating or locking.
namespace Leftovers
{
// Notes name in the folder open as folderFd (a folder when isFolder, removed with all it
// holds); the note's number, or -1 when the table is full or the name too long.
int note (int folderFd, const char* name, bool isFolder);

// Forgets a note once its name is gone or has become a file to keep.
void forget (int number);

// Removes every name still noted, the latest first. Async-signal-safe.
void removeAll();

// Removes the folder name in the folder open as folderFd with all it holds, a few levels
// deep; links in it are removed, never followed. True once it is gone. Async-signal-safe.
bool removeFolder (int folderFd, const char* name);
} // namespace Leftovers
