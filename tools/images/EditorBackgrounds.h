#pragma once

#include "ImageOutput.h"

// The editor's backdrops at the UI scales 1, 1.25 and 1.5 (content area 1096 x 664 at 1):
// the main view's (RGB) with a header plate and wells under the disc, pre-processing and
// lathe sections, and the inspection views' (RGB with alpha) with wells under the
// microscope, the statistics block and the waveform.
void drawEditorBackgrounds (ImageOutput& output);
