#pragma once

#include "GeneratorFonts.h"
#include "ImageOutput.h"

// The editor's logo as three outlines in the library's binary path format: the mark,
// the product lettering and the maker's line under it. The editor fits each into its own
// rectangle, so only their proportions matter.
void writeLogoPaths (ImageOutput& output, const GeneratorFonts& fonts);
