#pragma once

#include "GeneratorFonts.h"
#include "ImageOutput.h"

// The groove microscope's textures: a studio room as four cube-map views (the walls, the wall
// with the strip lights, the ceiling with its light panel, the floor), the reflectivity faces
// (black for the walls and ceiling, a dark grey floor) and the disc label.
void drawMicroscopeTextures (ImageOutput& output, const GeneratorFonts& fonts);
