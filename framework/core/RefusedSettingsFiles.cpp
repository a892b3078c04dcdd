/*
 * Renames unusable settings files out of the way and queues what the user has to be told about
 * them. Every notice passes through keep(), which drops repeats, and waits in one process-wide
 * list until takeNotices() empties it; noticeTitle() and noticeText() then word it from the fields
 * that are set. The list and the two records of paths already told share one mutex, so the
 * functions that touch them can be called from different threads.
 */
#include "framework/core/RefusedSettingsFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <utility>
#include <unistd.h>

namespace RefusedSettingsFiles
{
namespace
{
constexpr int maxAttempts = 1000;

std::mutex noticesMutex;
std::vector<Notice> pending;
// Paths left in place or unwritten that the user has been told about: every read or
// write meets them again.
juce::StringArray toldLeftInPlace, toldUnwritten;

// A notice with a setAside target is always queued, as the file has really moved; the others are
// queued once per path. The two told lists are separate so that a path reported as left in place
// can still be reported as unwritten.
void keep (const Notice& notice)
{
    const std::lock_guard<std::mutex> lock (noticesMutex);
    auto& told = notice.unwritten ? toldUnwritten : toldLeftInPlace;
    if (notice.setAside == juce::File() && ! told.addIfNotAlreadyThere (notice.original.getFullPathName()))
        return;
    pending.push_back (notice);
}

// Renames without replacing: another process may set aside a file of the same name at
// the same moment. File systems without that rename get a link and an unlink instead.
bool moveWithoutReplacing (const juce::File& from, const juce::File& to)
{
    const auto* source = from.getFullPathName().toRawUTF8();
    const auto* target = to.getFullPathName().toRawUTF8();
    if (::renameat2 (AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE) == 0)
        return true;
    // These two errors mean the call or its flag is not supported here. For others, such as
    // EEXIST, errno is left for setAside() to read.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // link() also fails with EEXIST when the target is there, so both ways keep the no-replace
    // rule.
    return ::link (source, target) == 0 && ::unlink (source) == 0;
}
} // namespace

bool setAside (const juce::File& file, const juce::String& reason)
{
    const auto folder = file.getParentDirectory();
    int error = 0;
    for (int attempt = 1; attempt <= maxAttempts; ++attempt)
    {
        // For "a.conf" the names tried are "a.conf.refused", "a.conf.refused2", "a.conf.refused3"
        // and so on.
        const auto target = folder.getChildFile (file.getFileName() + ".refused"
                                                 + (attempt > 1 ? juce::String (attempt) : juce::String()));
        if (moveWithoutReplacing (file, target))
        {
            keep ({ file, target, reason, {} });
            return true;
        }
        // Only a taken name is worth another attempt; a different error would meet the next name
        // too.
        error = errno;
        if (error != EEXIST)
            break;
    }
    // Gone all the same: another process set it aside first.
    if (! file.exists() && ! file.isSymbolicLink())
        return true;
    keep ({ file, {}, reason, std::strerror (error) });
    return false;
}

void leaveInPlace (const juce::File& path, const juce::String& reason)
{
    keep ({ path, {}, reason, {} });
}

void keepUnwritten (const juce::File& file, const juce::String& reason)
{
    keep ({ file, {}, reason, {}, true });
}

void writtenAgain (const juce::File& file)
{
    const std::lock_guard<std::mutex> lock (noticesMutex);
    toldUnwritten.removeString (file.getFullPathName());
}

std::vector<Notice> takeNotices()
{
    const std::lock_guard<std::mutex> lock (noticesMutex);
    return std::exchange (pending, {});
}

juce::String noticeTitle (const Notice& notice)
{
    // Tested first: an unwritten notice has no setAside either and would otherwise read as a file
    // not used.
    if (notice.unwritten)
        return "Settings not saved";
    return notice.setAside != juce::File() ? "Settings file set aside" : "Settings file not used";
}

juce::String noticeText (const Notice& notice)
{
    if (notice.unwritten)
        return "The settings file \"" + notice.original.getFullPathName() + "\" has been left as it was: with the "
               "change, it " + notice.reason + " and could not be read again, so the change has not been saved.";
    const auto start = "The settings file \"" + notice.original.getFullPathName() + "\" " + notice.reason + ". ";
    if (notice.setAside != juce::File())
        return start + "It has been moved to \"" + notice.setAside.getFullPathName()
               + "\" and the settings it held start from their defaults.";
    const auto unmoved = notice.whyNotMoved.isNotEmpty()
                             ? "It could not be moved aside (" + notice.whyNotMoved + ") and has been left as it is. "
                             : juce::String ("It has been left as it is. ");
    return start + unmoved
           + "Until it is moved away, the settings it would hold start from their defaults and changes to them are "
             "not saved.";
}
} // namespace RefusedSettingsFiles
