/*
 * Bounds the scan with strnlen, so data needs no terminator, and refuses null before the view is
 * built.
 */
#include "framework/core/HostStateText.h"

#include <cstring>
#include <string_view>

#include "framework/core/BlockText.h"

namespace HostStateText
{
bool isAcceptable (const char* data, std::size_t size)
{
    if (data == nullptr)
        return false;
    const std::string_view text (data, ::strnlen (data, size));
    return BlockText::isWellFormed (text, maxBlockBytes);
}
} // namespace HostStateText
