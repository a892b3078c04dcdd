#pragma once

#include "ImageOutput.h"

// The indicator lamp at the three UI scales: six square cells stacked downwards, the dark
// lamp first, then the lamp lit blue, pink, green, orange and white. A lit cell is drawn over
// the dark one at the lamp's level, so both share the same bezel.
void drawLedStrips (ImageOutput& output);
