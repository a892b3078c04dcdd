#pragma once

#include "GeneratorFonts.h"
#include "ImageOutput.h"

// The maker's logo for the HTML disc report: the product mark and the "VELTMOOR" wordmark
// over the product's name, dark on a transparent ground, as outlines so that it needs no font.
void writeLogoSvg (ImageOutput& output, const GeneratorFonts& fonts);
