#pragma once

#include "framework/core/ProductInfo.h"

// The product's identity as the framework sees it: the display name names its
// settings file, the maker its data folder and the root of its settings files.
inline ProductInfo gravoraProductInfo()
{
    return { "VMR Gravora REF", "Veltmoor" };
}
