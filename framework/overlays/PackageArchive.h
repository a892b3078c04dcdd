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
// empty folder). Refuses, before writing anything, more than maxEntries entries,
// entries with an absolute path or a part of dots only ("..", "..."), names longer
// than 1,024 bytes or deeper than 32 folders, symbolic links and a declared total
// above maxBytes; while writing, stops an entry at one byte beyond its declared size
// and fails one that unpacks to less. Bytes that are not an archive unpack as one
// without entries. Fails, between two entries or two reads, once cancel (when given)
// is set.
bool extract (juce::InputStream& archive, const juce::File& destination,
              juce::int64 maxBytes = defaultMaxUnpackedBytes, const std::atomic<bool>* cancel = nullptr);
} // namespace PackageArchive
