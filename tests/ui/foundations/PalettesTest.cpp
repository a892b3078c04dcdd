/*
 * Pins the palettes entry by entry as ARGB values, so a changed or reordered colour fails with its
 * index.
 */
#include <gtest/gtest.h>

#include "ui/foundations/Palettes.h"

TEST (Palettes, MainPaletteHoldsItsThirtyTwoColours)
{
    // Entry 16 is the one translucent colour, with alpha 0x30.
    const juce::uint32 expected[32] = {
        0xffffffff, 0xff50bfef, 0xff778c95, 0xffaf6140, 0xff6d5f58, 0xff6d3c28, 0xff848484, 0xffaaaaaa,
        0xff444444, 0xff222222, 0xff303030, 0xff878787, 0xffff5f5f, 0xffa3d900, 0xffff4dff, 0xffffff4d,
        0x30000000, 0xff8bb9e7, 0xfffecb8f, 0xfffe8fb5, 0xffb08989, 0xff899661, 0xff7e99a5, 0xffb085b0,
        0xffb0b085, 0xff79665e, 0xffffffff, 0xffff8f8f, 0xff80cdef, 0xffff82ff, 0xffffff82, 0xffaf7861,
    };

    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (MainPalette[i].getARGB(), expected[i]) << "entry " << i;
}

TEST (Palettes, ZonePaletteHoldsFourTriples)
{
    // The first three triples have their distinct colour last, the fourth has it first, at index
    // 9.
    const juce::uint32 expected[12] = {
        0xff101010, 0xff101010, 0xffb98ffe, 0xff101010, 0xff101010, 0xff8bb9e7,
        0xff101010, 0xff101010, 0xfffecb8f, 0xfffe8fb5, 0xff101010, 0xff101010,
    };

    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (ZonePalette[i].getARGB(), expected[i]) << "entry " << i;
}
