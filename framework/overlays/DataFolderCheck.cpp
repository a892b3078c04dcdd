/*
 * Finds out whether the current user can write a folder and its contents, and words a notice when
 * not. inspect puts its questions to an Access object and collects the answers in a Report, which
 * describe turns into text. A fine report gives an empty text.
 */
#include "framework/overlays/DataFolderCheck.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::String loginName (uid_t uid)
{
    // getpwuid returns null for an unknown uid and otherwise points to storage that later calls
    // may overwrite, so the name is copied into a String.
    const auto* entry = getpwuid (uid);
    return entry != nullptr && entry->pw_name != nullptr ? juce::String (juce::CharPointer_UTF8 (entry->pw_name))
                                                         : juce::String();
}
} // namespace

bool DataFolderCheck::Access::canWrite (const juce::File& file) const
{
    // Creating or removing entries in a directory takes search permission as well as write
    // permission.
    const int mode = file.isDirectory() ? W_OK | X_OK : W_OK;
    return access (file.getFullPathName().toRawUTF8(), mode) == 0;
}

juce::String DataFolderCheck::Access::ownerOf (const juce::File& file) const
{
    struct stat info {};
    return stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? loginName (info.st_uid) : juce::String();
}

juce::String DataFolderCheck::Access::currentUser() const
{
    return loginName (getuid());
}

const DataFolderCheck::Access& DataFolderCheck::Access::system()
{
    static const Access access;
    return access;
}

DataFolderCheck::Report DataFolderCheck::inspect (const juce::File& folder, const Access& access)
{
    Report report;
    report.user = access.currentUser();

    if (! folder.isDirectory())
    {
        auto existing = folder.getParentDirectory();
        // Climbs to the nearest existing directory: for /a/b/c with only /a present it tries /a/b,
        // then /a. The root is its own parent, which ends the loop.
        while (! existing.isDirectory() && existing != existing.getParentDirectory())
            existing = existing.getParentDirectory();

        report.folderWritable = access.canWrite (existing);
        return report;
    }

    report.owner = access.ownerOf (folder);
    report.folderWritable = access.canWrite (folder);

    int inspected = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
    {
        // Directories count too; entry 2001 ends the scan before it is tested.
        if (++inspected > maxFilesInspected)
            break;

        if (! access.canWrite (entry.getFile()))
            report.unwritableFiles.add (entry.getFile().getRelativePathFrom (folder));
    }

    // Sorted ignoring case, so the notice does not follow the order of the directory scan.
    report.unwritableFiles.sort (true);
    return report;
}

juce::String DataFolderCheck::describe (const juce::File& folder, const Report& report)
{
    if (report.isFine())
        return {};

    auto text = "Can't get write access to config directory: " + folder.getFullPathName() + "\n"
              + "Please verify the access rights for your computer user.";

    if (report.owner.isNotEmpty() && report.owner != report.user)
        text << "\n\nThe directory is owned by '" << report.owner << "', not by '" << report.user << "'.";

    if (! report.unwritableFiles.isEmpty())
    {
        constexpr int shown = 10;
        text << "\n\nFiles that cannot be written:";

        for (int i = 0; i < juce::jmin (shown, report.unwritableFiles.size()); ++i)
            text << "\n" << report.unwritableFiles[i];

        // With 12 files, ten are listed and the line reads "(and 2 more)".
        if (report.unwritableFiles.size() > shown)
            text << "\n(and " << (report.unwritableFiles.size() - shown) << " more)";
    }

    return text;
}
