#pragma once

#include <juce_core/juce_core.h>

#include "framework/core/ProductInfo.h"

// The maker's data folder and the siblings that a package import uses: ".temp" for
// the unpacked package, ".old" for the copy of the previous data, ".replaced" for the
// previous data folder while the two are swapped. Every operation that writes or
// deletes asks isUsable() first: a maker name that is empty, "." or a path would point
// the data folder at the application-data folder itself or somewhere outside it.
struct LocalDataFolders
{
    explicit LocalDataFolders (const ProductInfo& product);

    // True when the data folder is a direct child of an existing application-data
    // folder, named exactly after the maker, and is not a symbolic link.
    bool isUsable() const;
    // The data folder is a symbolic link (as dotfile managers make it).
    bool isLinked() const { return data.isSymbolicLink(); }

    juce::File applicationData, data, temporary, previous, replaced;
    juce::String makerName;
};
