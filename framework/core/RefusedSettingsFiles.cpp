#include "framework/core/RefusedSettingsFiles.h"

#include <cerrno>
#include <cstdio>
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

// Renames without replacing: another process may set aside a file of the same name at
// the same moment. File systems without that rename get a link and an unlink instead.
bool moveWithoutReplacing (const juce::File& from, const juce::File& to)
{
    const auto* source = from.getFullPathName().toRawUTF8();
    const auto* target = to.getFullPathName().toRawUTF8();
    if (::renameat2 (AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    return ::link (source, target) == 0 && ::unlink (source) == 0;
}
} // namespace

bool setAside (const juce::File& file, const juce::String& reason)
{
    const auto folder = file.getParentDirectory();
    for (int attempt = 1; attempt <= maxAttempts; ++attempt)
    {
        const auto target = folder.getChildFile (file.getFileName() + ".refused"
                                                 + (attempt > 1 ? juce::String (attempt) : juce::String()));
        if (moveWithoutReplacing (file, target))
        {
            const std::lock_guard<std::mutex> lock (noticesMutex);
            pending.push_back ({ file, target, reason });
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    // Gone all the same: another process set it aside first.
    return ! file.exists() && ! file.isSymbolicLink();
}

std::vector<Notice> takeNotices()
{
    const std::lock_guard<std::mutex> lock (noticesMutex);
    return std::exchange (pending, {});
}

juce::String noticeTitle() { return "Settings file set aside"; }

juce::String noticeText (const Notice& notice)
{
    return "The settings file \"" + notice.original.getFullPathName() + "\" " + notice.reason
           + ". It has been moved to \"" + notice.setAside.getFullPathName()
           + "\" and the settings it held start from their defaults.";
}
} // namespace RefusedSettingsFiles
