#pragma once

#include <atomic>

#include <juce_core/juce_core.h>

// The zip file of a local data package: every plain file of a folder stored without
// compression under its path relative to the folder, with "/" between names.
namespace PackageArchive
{
// The most an import unpacks; a package is a few settings files.
inline constexpr juce::int64 defaultMaxUnpackedBytes = 256 * 1024 * 1024;
// More entries than this are refused before anything is unpacked.
inline constexpr int maxEntries = 10000;
// An archive's records beside the bytes it unpacks: maxEntries entries, each named (at
// most 1,024 bytes) in its local header and in the central directory, take about 21 MB.
inline constexpr juce::int64 maxRecordBytes = 64 * 1024 * 1024;

// The largest archive that may unpack to maxUnpackedBytes. JUCE's ZipFile reads the file
// from its central directory to its end into memory, from its start when it finds no end
// record: a larger file is refused from its size before JUCE opens it.
inline constexpr juce::int64 maxArchiveBytes (juce::int64 maxUnpackedBytes)
{
    return maxUnpackedBytes + maxRecordBytes;
}

// True once a caller's cancel flag, when there is one, is set.
inline bool isCancelled (const std::atomic<bool>* cancel)
{
    return cancel != nullptr && cancel->load();
}

// Writes the archive to a hidden temporary file beside target and moves it over
// target only once it is complete and reads back whole. False leaves any earlier
// target untouched, also when target is read-only.
bool writeFolder (const juce::File& folder, const juce::File& target);

// Unpacks archive (a seekable stream of the package) into destination (an existing,
// empty folder). Refuses, before JUCE reads it, an archive of unknown length or longer
// than maxArchiveBytes (maxBytes); before writing anything, more than maxEntries
// entries, entries with an absolute path or a part of dots only ("..", "..."), names
// longer than 1,024 bytes or deeper than 32 folders, symbolic links and a declared
// total above maxBytes; while writing, stops an entry at one byte beyond its declared size
// and fails one that unpacks to less. Bytes that are not an archive unpack as one
// without entries. Fails, between two entries or two reads, once cancel (when given)
// is set.
bool extract (juce::InputStream& archive, const juce::File& destination,
              juce::int64 maxBytes = defaultMaxUnpackedBytes, const std::atomic<bool>* cancel = nullptr);
} // namespace PackageArchive
