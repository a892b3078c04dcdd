#pragma once

// The microscope the inspection page hosts. Until the OpenGL microscope exists a plain
// stand-in with the same fields and operations takes its place; switching is this alias
// and its include.
#include "product/inspection/MicroscopeStandIn.h"

using InspectionMicroscope = MicroscopeStandIn;
