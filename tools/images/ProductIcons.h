#pragma once

#include "ImageOutput.h"

// The product's icon at 800, 200 and 50 pixels: the mark, light on a dark brushed tile.
void drawProductIcons (ImageOutput& output);
