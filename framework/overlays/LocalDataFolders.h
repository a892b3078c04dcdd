#pragma once

#include <juce_core/juce_core.h>

#include "framework/core/ProductInfo.h"

// The maker's data folder and its two siblings that a package import uses. Every
// operation that writes or deletes asks isUsable() first: a maker name that is empty,
// "." or a path would point the data folder at the application-data folder itself
// or somewhere outside it.
struct LocalDataFolders
{
    explicit LocalDataFolders (const ProductInfo& product);

    // True when the data folder is a direct child of an existing application-data
    // folder, named exactly after the maker, and is not a symbolic link.
    bool isUsable() const;

    juce::File applicationData, data, temporary, previous;
    juce::String makerName;
};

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

// Removes path (a folder with everything in it, or a file or link) without following
// links. True when nothing is left at path.
bool removeAll (const juce::File& path);
} // namespace LocalDataFiles
