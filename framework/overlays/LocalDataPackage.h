#pragma once

#include "framework/core/ProductInfo.h"
#include "framework/overlays/LocalDataFolders.h"
#include "framework/overlays/PackageArchive.h"

// The four operations on the maker's local data folder, on files only: export it as
// a package, import a package in its place, delete it, find it for showing. Nothing
// here asks the user; every outcome comes back as a value.
//
// An import never loses the folder it replaces: the previous data is copied whole
// into the ".old" sibling and compared before anything else happens, the new data is
// unpacked and checked in the ".temp" sibling, and the two are swapped by renaming
// folders, putting the original back if the swap fails half-way. Symbolic links of
// the data folder stay links: copied as links into ".old", and kept in the new data
// where the package has nothing at their path.
//
// Only a data folder that LocalDataFolders::isUsable accepts is written or deleted.
class LocalDataPackage
{
public:
    explicit LocalDataPackage (const ProductInfo& product,
                               juce::int64 maxUnpackedBytes = PackageArchive::defaultMaxUnpackedBytes);

    enum class ExportResult
    {
        exported,
        noLocalData,      // no "global.conf" in the data folder, or the folder is not usable
        targetInsideData, // the package would land in the folder it packs; nothing written
        writeFailed       // nothing written; an earlier target file is unchanged
    };

    enum class ImportResult
    {
        imported,
        folderNotUsable, // the data folder is not one this operation may replace
        unreadable,      // the package is missing, no regular file, too large, or cannot be read; nothing changed
        unzipFailed,     // unreadable or unsafe entry, too large, or the package lies in ".temp"; nothing changed
        invalidPackage,  // no "global.conf" file at the package's top level; nothing changed
        settingsRefused, // a settings file of the package is refused by ExternalXml; nothing changed
        backupFailed,    // the data folder could not be copied into ".old"; data folder unchanged
        replaceFailed,   // the folders could not be swapped; the previous data is back in place
        cancelled        // stopped by the caller before the backup; nothing changed
    };

    struct DeleteResult
    {
        bool folderUsable = true;
        // Paths, relative to the data folder, of what could not be removed.
        juce::StringArray remaining;
    };

    // True when the data folder may be read and holds "global.conf" (file or folder).
    bool hasLocalData() const;

    // What an import names beside its result.
    struct ImportDetails
    {
        juce::String refusedFile; // settingsRefused: the file's path in the package
        juce::String refusedReason;
        juce::String unreadableReason; // unreadable: "is not a regular file"
        // Pipes, sockets and devices of the data folder, which are neither backed up nor kept.
        juce::StringArray skippedSpecialFiles;
    };

    ExportResult exportTo (const juce::File& target) const;
    // Once cancel (when given) is set, stops before the backup and leaves everything as
    // it was; the backup and the swap, once begun, run to their end.
    ImportResult importFrom (const juce::File& package, ImportDetails* details = nullptr,
                             const std::atomic<bool>* cancel = nullptr) const;
    DeleteResult deleteAll() const;

    // The data folder when it exists and may be shown; otherwise a default File.
    juce::File folderToShow() const;

    const LocalDataFolders& getFolders() const { return folders; }

private:
    ProductInfo product;
    LocalDataFolders folders;
    juce::int64 maxUnpackedBytes;

    ImportResult unpackIntoTemporary (const juce::File& package, ImportDetails& details,
                                      const std::atomic<bool>* cancel) const;
    // Every "*.conf" file of the unpacked package through the settings files' reader.
    ImportResult checkSettingsFiles (ImportDetails& details, const std::atomic<bool>* cancel) const;
    bool backUpDataFolder (ImportDetails& details) const;
    bool swapInTemporary() const;
    // Running processors read the imported settings file now, not at their next write.
    void reloadSettingsOfLiveProcessors() const;
};
