// A local data package (a zip) imported in place of the maker's data folder while a
// processor of the product is alive, so that the imported settings are also read. A
// refused package changes nothing; an imported one holds only settings files the
// settings reader accepts; nothing is written beside the data folder and its backup.
#include "FuzzSupport.h"
#include "framework/core/ExternalXml.h"
#include "framework/core/SettingsXml.h"
#include "framework/overlays/LocalDataFiles.h"
#include "framework/overlays/LocalDataPackage.h"
#include "product/processor/GravoraProductInfo.h"

namespace
{
const char* const previousSettings = "<Veltmoor><previous/></Veltmoor>";

const LocalDataPackage& package()
{
    static const LocalDataPackage instance (gravoraProductInfo());
    return instance;
}

juce::File globalSettings() { return package().getFolders().data.getChildFile ("global.conf"); }

bool onlyDataAndBackup()
{
    const auto& folders = package().getFolders();
    for (const auto& child : folders.applicationData.findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                                     juce::File::FollowSymlinks::no))
        if (child != folders.data && child != folders.previous)
            return false;
    return true;
}

bool settingsFilesAccepted()
{
    for (const auto& file : LocalDataFiles::plainFilesUnder (package().getFolders().data))
        if (file.getFileName().endsWithIgnoreCase (".conf")
            && ExternalXml::parseFile (file, { SettingsXml::maxFileBytes }).verdict != ExternalXml::Verdict::accepted)
            return false;
    return true;
}
} // namespace

void fuzzsupport::prepareTarget() { processor(); }

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto& folders = package().getFolders();
    LocalDataFiles::removeAll (folders.data);
    folders.data.createDirectory();
    globalSettings().replaceWithText (previousSettings);

    const auto zip = fuzzsupport::inputFile ("package.zip", data, size);
    const auto result = package().importFrom (zip);

    fuzzsupport::require (onlyDataAndBackup(), "nothing is written beside the data folder and its backup");
    if (result != LocalDataPackage::ImportResult::imported)
    {
        const auto files = LocalDataFiles::plainFilesUnder (folders.data);
        fuzzsupport::require (files.size() == 1 && globalSettings().loadFileAsString() == previousSettings,
                              "a refused package leaves the data folder as it was");
        return 0;
    }
    fuzzsupport::require (settingsFilesAccepted(), "an imported package holds only accepted settings files");
    return 0;
}
