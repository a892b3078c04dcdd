#include "resources/EmbeddedResources.h"

#include "BinaryData.h"

const char* findEmbeddedResource (const char* name, int& size)
{
    size = 0;
    if (name == nullptr || *name == 0)
        return nullptr;
    return BinaryData::getNamedResource (name, size);
}
