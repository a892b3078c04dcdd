#pragma once

#include "product/processor/AudioSlots.h"
#include "product/processor/CoarsePlacementModel.h"
#include "product/processor/CoarsePlacementSettings.h"

// Works out where the groove of a whole side lies, walking inward from the outer radius
// revolution by revolution as a fixed- or variable-pitch lathe would cut it, and fills
// model with the points, the side's worst values and the played segments. Without
// settings or input the model is left empty (count 0).
void computeCoarsePlacement (const CoarsePlacementSettings& settings, CoarsePlacementModel& model,
                             const AudioSlots& input);
