#include "engine/dsp/HighPassSections.h"

#include "engine/dsp/FilterDesign.h"

HighPassSection firstOrderHighPass (double k, double omega)
{
    HighPassSection s;
    s.analog = { 0.0, 1.0 / omega, 0.0, 0.0, 1.0 / omega, 1.0 };
    // A corner at or above half the rate (k = 0) blocks everything; the general formulas
    // would leave an undamped pole at z = -1 that rings on with any stored state.
    s.digital.b0 = k / (k + 1.0);
    s.digital.b1 = -k / (k + 1.0);
    s.digital.a1 = k == 0.0 ? 0.0 : (k - 1.0) / (k + 1.0);
    return s;
}

HighPassSection secondOrderHighPass (double k, double omega, double damping)
{
    return { bilinearTransform ({ 1.0, 0.0, 0.0, 1.0, damping, 1.0 }, k),
             { 1.0 / (omega * omega), 0.0, 0.0, 1.0 / (omega * omega), damping / omega, 1.0 } };
}
