#pragma once

#include <juce_core/juce_core.h>

// File operations of the local data package that never follow a symbolic link:
// what a link points at is neither read into a package nor copied nor deleted.
namespace LocalDataFiles
{
// A regular file, not a link to one (nor a pipe, socket or device).
bool isPlainFile (const juce::File& file);
// A folder, not a link to one.
bool isPlainFolder (const juce::File& folder);

// The plain files under folder, recursively, hidden ones included; links and what
// lies behind them are left out.
juce::Array<juce::File> plainFilesUnder (const juce::File& folder);

// Copies the plain files under source into destination, creating the folders on the
// way. False when any file could not be copied.
bool copyPlainTree (const juce::File& source, const juce::File& destination);

// True when both folders hold the same plain files with the same bytes.
bool sameFiles (const juce::File& a, const juce::File& b);

// True when path is folder or lies inside it, links in either resolved.
bool isWithin (const juce::File& path, const juce::File& folder);

// Removes path (a folder with everything in it, or a file or link) without following
// links. True when nothing is left at path.
bool removeAll (const juce::File& path);
} // namespace LocalDataFiles
