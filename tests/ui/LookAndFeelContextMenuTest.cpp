/*
 * Compares the context menu look with the framework's table of light menu colours, id by id.
 */
#include <gtest/gtest.h>

#include "support/FrameworkColourTable.h"
#include "ui/LookAndFeelContextMenu.h"

TEST (LookAndFeelContextMenu, SetsEveryColourOfTheFrameworkList)
{
    LookAndFeelContextMenu lf;

    for (const auto& pair : testsupport::lightMenuColours)
    {
        // Checked apart from the value, as findColour also returns something for an id that was
        // never set.
        EXPECT_TRUE (lf.isColourSpecified (pair.colourId)) << std::hex << "colour id 0x" << pair.colourId;
        EXPECT_EQ (lf.findColour (pair.colourId).getARGB(), pair.argb) << std::hex << "colour id 0x" << pair.colourId;
    }
}
