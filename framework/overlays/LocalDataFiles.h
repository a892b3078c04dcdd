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

// The file at relativePath inside folder. JUCE's getChildFile takes a path that starts
// with "~" (a file or folder of that name) for one in a home folder.
juce::File inside (const juce::File& folder, const juce::String& relativePath);

// A symbolic link, not what it points at.
bool isLink (const juce::File& path);

// Copies the plain files under source into destination, creating the folders on the
// way, and makes each symbolic link again as a link to the same target. Pipes,
// sockets and devices are not copied: their paths, relative to source, are added to
// skipped. False when any file or link could not be copied.
bool copyTree (const juce::File& source, const juce::File& destination, juce::StringArray& skipped);

// Makes each symbolic link under source again in destination where nothing is at its
// path yet. False when one could not be made.
bool copyMissingLinks (const juce::File& source, const juce::File& destination);

// True when both folders hold the same plain files with the same bytes and the same
// links with the same targets.
bool sameFiles (const juce::File& a, const juce::File& b);

// True when path is folder or lies inside it, links in either resolved.
bool isWithin (const juce::File& path, const juce::File& folder);

// Removes path (a folder with everything in it, or a file or link) without following
// links. True when nothing is left at path.
bool removeAll (const juce::File& path);
} // namespace LocalDataFiles
