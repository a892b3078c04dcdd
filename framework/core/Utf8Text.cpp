/*
 * Decodes one character per pass: the lead byte gives the length, continuation bytes add six bits
 * each, and the finished code is range-checked.
 */
#include "framework/core/Utf8Text.h"

#include <cstdint>

namespace Utf8Text
{
bool isValid (std::string_view bytes)
{
    for (size_t at = 0; at < bytes.size();)
    {
        const auto lead = (unsigned char) bytes[at];
        if (lead < 0x80)
        {
            ++at;
            continue;
        }
        const size_t extra = (lead & 0xe0) == 0xc0 ? 1 : (lead & 0xf0) == 0xe0 ? 2 : (lead & 0xf8) == 0xf0 ? 3 : 0;
        // Zero means a stray continuation byte or a lead of 0xf8 and up.
        if (extra == 0 || bytes.size() - at <= extra)
            return false;
        std::uint32_t code = lead & (0x3fu >> extra);
        for (size_t i = 1; i <= extra; ++i)
        {
            const auto next = (unsigned char) bytes[at + i];
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3fu);
        }
        constexpr std::uint32_t smallest[] { 0, 0x80, 0x800, 0x10000 };
        // C0 80 decodes to 0, below the two-byte minimum 0x80: overlong.
        if (code < smallest[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        at += extra + 1;
    }
    return true;
}
} // namespace Utf8Text
