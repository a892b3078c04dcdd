#include "framework/overlays/LocalDataPackage.h"

#include <cstdio>

#include "framework/core/ExternalXml.h"
#include "framework/core/LiveProcessorRegistry.h"
#include "framework/core/SettingsStore.h"
#include "framework/core/SettingsXml.h"
#include "framework/overlays/LocalDataFiles.h"
#include "platform/RegularFileStream.h"

namespace
{
const char* const validityMarker = "global.conf";

// The settings and preset writers of this process wait while the folder is read or
// swapped; otherwise a write could recreate the data folder between two renames.
// An import holds them only to check its backup and rename.
struct SettingsWritersPaused
{
    juce::ScopedLock settings { SettingsStore::shared().getSettingsLock() };
    juce::ScopedLock presets { SettingsStore::shared().getPresetFileLock() };
};

bool renameFolder (const juce::File& from, const juce::File& to)
{
    // An empty folder at the destination (made by a writer of another process) may
    // go: removing a folder fails unless it is empty.
    if (LocalDataFiles::isPlainFolder (to))
        to.deleteFile();
    if (to.exists() || to.isSymbolicLink())
        return false;
    return std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}
} // namespace

LocalDataPackage::LocalDataPackage (const ProductInfo& productInfo, juce::int64 maxBytes)
    : product (productInfo), folders (productInfo), maxUnpackedBytes (maxBytes)
{
}

bool LocalDataPackage::hasLocalData() const
{
    return folders.isUsable() && folders.data.getChildFile (validityMarker).exists();
}

LocalDataPackage::ExportResult LocalDataPackage::exportTo (const juce::File& target) const
{
    if (! hasLocalData())
        return ExportResult::noLocalData;
    // Replacing a file of the folder by the package of it would lose that file.
    if (LocalDataFiles::isWithin (target, folders.data))
        return ExportResult::targetInsideData;
    const SettingsWritersPaused paused;
    if (! PackageArchive::writeFolder (folders.data, target))
        return ExportResult::writeFailed;
    // Leftovers of an import that was interrupted, unless the user chose to put the package there.
    if (! target.isAChildOf (folders.temporary))
        LocalDataFiles::removeAll (folders.temporary);
    return ExportResult::exported;
}

LocalDataPackage::ImportResult LocalDataPackage::importFrom (const juce::File& package, ImportDetails* details,
                                                             const std::atomic<bool>* cancel) const
{
    ImportDetails ignored;
    if (! folders.isUsable())
        return ImportResult::folderNotUsable;
    // Emptying the temporary folder would delete the package itself.
    if (package.isAChildOf (folders.temporary))
        return ImportResult::unzipFailed;

    auto& reported = details != nullptr ? *details : ignored;
    auto result = unpackIntoTemporary (package, reported, cancel);
    // Copied before the writers pause, so that they wait only for a check and the renames.
    if (result == ImportResult::imported && LocalDataFiles::isPlainFolder (folders.data)
        && ! backUpDataFolder (reported))
        result = ImportResult::backupFailed;
    if (result == ImportResult::imported)
    {
        const SettingsWritersPaused paused;
        // A writer may have changed the folder since it was copied.
        if (LocalDataFiles::isPlainFolder (folders.data) && ! LocalDataFiles::sameFiles (folders.data, folders.previous)
            && ! backUpDataFolder (reported))
            result = ImportResult::backupFailed;
        if (result == ImportResult::imported && ! swapInTemporary())
            result = ImportResult::replaceFailed;
    }
    LocalDataFiles::removeAll (folders.temporary);
    if (result == ImportResult::imported)
        reloadSettingsOfLiveProcessors();
    return result;
}

LocalDataPackage::DeleteResult LocalDataPackage::deleteAll() const
{
    DeleteResult result;
    result.folderUsable = folders.isUsable();
    const SettingsWritersPaused paused;
    if (! result.folderUsable || LocalDataFiles::removeAll (folders.data))
        return result;

    for (const auto& entry : juce::RangedDirectoryIterator (folders.data, true, "*",
                                                            juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
        result.remaining.add (entry.getFile().getRelativePathFrom (folders.data));
    if (result.remaining.isEmpty())
        result.remaining.add (folders.data.getFullPathName());
    result.remaining.sort (false);
    return result;
}

juce::File LocalDataPackage::folderToShow() const
{
    return folders.isUsable() && LocalDataFiles::isPlainFolder (folders.data) ? folders.data : juce::File();
}

LocalDataPackage::ImportResult LocalDataPackage::unpackIntoTemporary (const juce::File& package,
                                                                      ImportDetails& details,
                                                                      const std::atomic<bool>* cancel) const
{
    // Opened once, and only as a regular file: a pipe named like a package would hold
    // the import, and the closing editor waiting for it, until something wrote to it.
    platform::RegularFileStream in (package);
    if (! in.openedOk())
    {
        details.unreadableReason = in.describeFailure();
        return ImportResult::unreadable;
    }
    if (in.getTotalLength() > PackageArchive::maxArchiveBytes (maxUnpackedBytes))
    {
        details.unreadableReason = "is too large for a local data package (more than "
                                   + juce::File::descriptionOfSizeInBytes (PackageArchive::maxArchiveBytes (maxUnpackedBytes)) + ")";
        return ImportResult::unreadable;
    }
    // A folder left by an interrupted import could slip its files into this package.
    if (! LocalDataFiles::removeAll (folders.temporary) || ! folders.temporary.createDirectory())
        return ImportResult::unzipFailed;
    const bool extracted = PackageArchive::extract (in, folders.temporary, maxUnpackedBytes, cancel);
    if (in.readFailed())
    {
        details.unreadableReason = in.describeFailure();
        return ImportResult::unreadable;
    }
    if (! extracted)
        return PackageArchive::isCancelled (cancel) ? ImportResult::cancelled : ImportResult::unzipFailed;
    if (! LocalDataFiles::isPlainFile (folders.temporary.getChildFile (validityMarker)))
        return ImportResult::invalidPackage;
    return checkSettingsFiles (details, cancel);
}

LocalDataPackage::ImportResult LocalDataPackage::checkSettingsFiles (ImportDetails& details,
                                                                     const std::atomic<bool>* cancel) const
{
    for (const auto& file : LocalDataFiles::plainFilesUnder (folders.temporary))
    {
        if (PackageArchive::isCancelled (cancel))
            return ImportResult::cancelled;
        if (! file.getFileName().endsWithIgnoreCase (".conf"))
            continue;
        const auto verdict = ExternalXml::parseFile (file, { SettingsXml::maxFileBytes }).verdict;
        if (verdict != ExternalXml::Verdict::accepted)
        {
            details.refusedFile = file.getRelativePathFrom (folders.temporary);
            details.refusedReason = ExternalXml::describe (verdict);
            return ImportResult::settingsRefused;
        }
    }
    return PackageArchive::isCancelled (cancel) ? ImportResult::cancelled : ImportResult::imported;
}

bool LocalDataPackage::backUpDataFolder (ImportDetails& details) const
{
    // Replaced whole: a merged ".old" would mix files of several earlier states.
    details.skippedSpecialFiles.clear();
    if (! LocalDataFiles::removeAll (folders.previous))
        return false;
    if (LocalDataFiles::copyTree (folders.data, folders.previous, details.skippedSpecialFiles)
        && LocalDataFiles::sameFiles (folders.data, folders.previous))
        return true;
    // A partial copy must not pass for a backup.
    LocalDataFiles::removeAll (folders.previous);
    return false;
}

bool LocalDataPackage::swapInTemporary() const
{
    const auto& replaced = folders.replaced;
    if (! LocalDataFiles::removeAll (replaced))
        return false;

    const bool hadData = LocalDataFiles::isPlainFolder (folders.data);
    if (hadData && ! LocalDataFiles::copyMissingLinks (folders.data, folders.temporary))
        return false;
    if (hadData && ! renameFolder (folders.data, replaced))
        return false;
    if (! renameFolder (folders.temporary, folders.data))
    {
        if (hadData)
            renameFolder (replaced, folders.data);
        return false;
    }
    // The verified copy in ".old" is the backup from here on.
    LocalDataFiles::removeAll (replaced);
    return true;
}

void LocalDataPackage::reloadSettingsOfLiveProcessors() const
{
    // Without a live processor the store holds no document, and loading one here
    // would outlive every processor.
    auto& registry = LiveProcessorRegistry::instance();
    const juce::ScopedLock lock (registry.getLock());
    if (registry.size() == 0)
        return;
    SettingsFileLocation location (product);
    SettingsStore::shared().reloadGlobalSettings (location);
}
