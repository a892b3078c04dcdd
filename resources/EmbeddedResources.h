#pragma once

#include <cstdint>
#include <vector>

// The data compiled into the plug-in that is looked up by name. Each block is followed in
// memory by a zero byte that its size does not count, so a text can be read as a string.
struct EmbeddedResource
{
    const char* name;
    const char* data;
    int size;
};

using EmbeddedResourceTable = std::vector<EmbeddedResource>;

// Every resource that can be found by name. The FontAwesome OpenType face is not one of
// them: the code that draws with it refers to its data directly.
const EmbeddedResourceTable& getEmbeddedResources();

// The table's key for a name: h = 31 * h + c over its bytes taken as signed values, in a
// 32-bit integer that wraps.
std::int32_t hashResourceName (const char* name);

// The entry whose key and name both match: a name that only shares another's hash finds
// nothing. A null or empty name finds nothing; size is 0 whenever the result is null.
const char* findResourceIn (const EmbeddedResourceTable& table, const char* name, int& size);

// findResourceIn over the plug-in's own table.
const char* findEmbeddedResource (const char* name, int& size);
