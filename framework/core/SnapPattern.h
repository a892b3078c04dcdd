#pragma once

#include <algorithm>
#include <cmath>

#include <juce_core/juce_core.h>

class Parameter;

// Turns a snap pattern into the plain values a parameter's controls snap to.
// Range form ":low:high:step" (step "nS" = n equal intervals, "xL" = linear steps of
// x, plain "x" = steps of x in the parameter's own snapping mode); anything else is
// a comma-separated list of values. Specifications come from a user-editable file,
// so every form ends with a bounded number of points.
class SnapPattern
{
public:
    static constexpr int maxPoints = 10001;

    static juce::Array<double> buildValues (const Parameter& parameter, const juce::String& pattern);

    // Calls visit for start, start + step, start + 2 step, ... up to end (end itself
    // when it falls on a step, within float rounding), computing each point afresh so
    // that rounding cannot drop the end. A step that is not positive or would give more than maxPoints
    // points is widened to cover the range in maxPoints points; equal ends give one
    // point and end < start none.
    template <typename Visit>
    static void forEachStep (double start, double end, double step, Visit&& visit)
    {
        const double span = end - start;
        if (! (span >= 0.0))
            return;

        int intervals = 0;
        if (span > 0.0)
        {
            if (step > 0.0 && span / step < (double) (maxPoints - 1))
            {
                intervals = (int) std::floor (span / step + 1.0e-4);
            }
            else
            {
                intervals = maxPoints - 1;
                step = span / intervals;
            }
        }

        for (int i = 0; i <= intervals; ++i)
            visit (std::min (start + i * step, end));
    }

private:
    static juce::Array<double> buildRange (const Parameter& parameter, const juce::String& pattern);
    static juce::Array<double> buildList (const Parameter& parameter, const juce::String& pattern);
};
