/*
 * Derives the data folder and its three siblings from the product, and decides whether that folder
 * may be touched. The constructor only builds paths; isUsable() looks at the disk anew on each
 * call.
 */
#include "framework/overlays/LocalDataFolders.h"

#include "framework/core/LocalDataFile.h"
#include "framework/overlays/LocalDataFiles.h"

namespace
{
bool isPlainFolderName (const juce::String& name)
{
    // The trim comparison refuses names with leading or trailing spaces.
    return name.isNotEmpty() && name != "." && name != ".." && ! name.containsAnyOf ("/\\")
           && name.trim() == name;
}
} // namespace

LocalDataFolders::LocalDataFolders (const ProductInfo& product)
    : applicationData (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)),
      data (getLocalDataFile (product, {})),
      temporary (applicationData.getChildFile (product.makerName + ".temp")),
      previous (applicationData.getChildFile (product.makerName + ".old")),
      replaced (applicationData.getChildFile (product.makerName + ".replaced")),
      makerName (product.makerName)
{
}

bool LocalDataFolders::isUsable() const
{
    if (! isPlainFolderName (makerName) || ! applicationData.isDirectory())
        return false;
    if (data.getParentDirectory() != applicationData || data.getFileName() != makerName)
        return false;
    // A missing folder is usable. exists() follows links, so a dangling link would pass for
    // missing without the second test.
    const bool dataMissing = ! data.exists() && ! data.isSymbolicLink();
    return dataMissing || LocalDataFiles::isPlainFolder (data);
}
