#pragma once

#include "framework/core/ProductInfo.h"

namespace testproduct
{
// A product that is not ours, so tests show the framework takes every name from it.
inline ProductInfo info()
{
    return { "Test Product", "TestMaker" };
}
} // namespace testproduct
