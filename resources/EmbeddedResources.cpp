/*
 * Builds one table of the data blocks compiled into the program and finds a block by name. A
 * lookup hashes the wanted name, walks the table in order and compares the text only where the
 * hashes agree. The table holds pointers into BinaryData and copies no bytes, so callers must not
 * free what they get.
 */
#include "resources/EmbeddedResources.h"

#include <cstring>

#include "BinaryData.h"

// One identifier gives all three fields: authors_txt becomes "authors_txt",
// BinaryData::authors_txt and BinaryData::authors_txtSize.
#define GRAVORA_RESOURCE(id) EmbeddedResource { #id, BinaryData::id, BinaryData::id##Size }

const EmbeddedResourceTable& getEmbeddedResources()
{
    // Built on the first call, which allocates the vector; later calls return the same object.
    static const EmbeddedResourceTable table {
        GRAVORA_RESOURCE (factoryPresets_xml),
        GRAVORA_RESOURCE (authors_txt),
        GRAVORA_RESOURCE (defaultHelp_json),
        GRAVORA_RESOURCE (frameworkHelp_xml),
        GRAVORA_RESOURCE (productHelp_xml),
        GRAVORA_RESOURCE (OpenSansLight_ttf),
        GRAVORA_RESOURCE (OpenSansLightItalic_ttf),
        GRAVORA_RESOURCE (OpenSansRegular_ttf),
        GRAVORA_RESOURCE (OpenSansItalic_ttf),
        GRAVORA_RESOURCE (OpenSansSemiBold_ttf),
        GRAVORA_RESOURCE (OpenSansSemiBoldItalic_ttf),
        GRAVORA_RESOURCE (OpenSansBold_ttf),
        GRAVORA_RESOURCE (OpenSansBoldItalic_ttf),
        GRAVORA_RESOURCE (OpenSansExtrabold_ttf),
        GRAVORA_RESOURCE (OpenSansExtraboldItalic_ttf),
        GRAVORA_RESOURCE (FontAwesomeTrueType_ttf),
        GRAVORA_RESOURCE (ledStrip_26x156_png),
        GRAVORA_RESOURCE (ledStrip_32x192_png),
        GRAVORA_RESOURCE (ledStrip_39x234_png),
        GRAVORA_RESOURCE (editorBackgroundMain_1096x664_png),
        GRAVORA_RESOURCE (editorBackgroundMain_1370x830_png),
        GRAVORA_RESOURCE (editorBackgroundMain_1644x996_png),
        GRAVORA_RESOURCE (editorBackgroundInspection_1096x664_png),
        GRAVORA_RESOURCE (editorBackgroundInspection_1370x830_png),
        GRAVORA_RESOURCE (editorBackgroundInspection_1644x996_png),
        GRAVORA_RESOURCE (turntableDisc_255x118_png),
        GRAVORA_RESOURCE (turntableGrooves_510x236_png),
        GRAVORA_RESOURCE (turntableLacquer_510x236_png),
        GRAVORA_RESOURCE (turntablePlatter_510x236_png),
        GRAVORA_RESOURCE (microscopeEnvironmentWalls_jpg),
        GRAVORA_RESOURCE (microscopeEnvironmentStripLights_jpg),
        GRAVORA_RESOURCE (microscopeEnvironmentCeiling_jpg),
        GRAVORA_RESOURCE (microscopeEnvironmentFloor_jpg),
        GRAVORA_RESOURCE (microscopeReflectivityBlack_png),
        GRAVORA_RESOURCE (microscopeReflectivityFloor_png),
        GRAVORA_RESOURCE (microscopeLabel_png),
        GRAVORA_RESOURCE (veltmoorLogo_svg),
        GRAVORA_RESOURCE (productIcon_200x200_png),
        GRAVORA_RESOURCE (productIcon_800x800_png),
        GRAVORA_RESOURCE (productIcon_50x50_png),
    };
    return table;
}

#undef GRAVORA_RESOURCE

// The name must not be null, as the loop reads it at once; an empty one gives 0.
std::int32_t hashResourceName (const char* name)
{
    std::uint32_t hash = 0; // unsigned arithmetic wraps as the 32-bit key does
    // The signed char cast gives the same key whether or not plain char is signed: "ab" gives 31 *
    // 97 + 98 = 3105, and a byte 0xE9 counts as -23.
    for (; *name != 0; ++name)
        hash = 31u * hash + (std::uint32_t) (std::int32_t) (signed char) *name;
    return (std::int32_t) hash;
}

const char* findResourceIn (const EmbeddedResourceTable& table, const char* name, int& size)
{
    // Cleared before the first return, so a failed lookup cannot leave the caller's old size in
    // place.
    size = 0;
    if (name == nullptr || *name == 0)
        return nullptr;
    const auto hash = hashResourceName (name);
    // Entry hashes are worked out again on each call, so the cost grows with the table; of two
    // entries with one name, the first wins.
    for (const auto& entry : table)
        if (hashResourceName (entry.name) == hash && std::strcmp (entry.name, name) == 0)
        {
            size = entry.size;
            return entry.data;
        }
    return nullptr;
}

const char* findEmbeddedResource (const char* name, int& size)
{
    return findResourceIn (getEmbeddedResources(), name, size);
}
