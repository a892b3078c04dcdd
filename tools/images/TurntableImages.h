#pragma once

#include "ImageOutput.h"

// The turntable view's surfaces, each stretched over an ellipse when drawn: the disc's dark
// fine-grained base, its grooved band with the radial sheen of light along the grooves, blank
// lacquer with a faint sheen, and the platter's turned metal.
void drawTurntableImages (ImageOutput& output);
