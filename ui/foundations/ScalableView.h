#pragma once

#include "ui/foundations/ScalableComp.h"

// A scalable component with a vertical value scale: insets around a content area and the
// values shown at its bottom and top. Owners write the members and then call resized.
class ScalableView : public ScalableComp
{
public:
    // A view is a display: it lets clicks through unless a subclass wants them.
    ScalableView() { setInterceptsMouseClicks (false, false); }

    float insetLeft = 0.0f, insetTop = 0.0f, insetRight = 0.0f, insetBottom = 0.0f;
    float rangeMin = 0.0f, rangeMax = 1.0f;
    float rangeSpan = 1.0f; // rangeMax - rangeMin, stored by the owner with the range
    juce::Rectangle<float> contentArea;

protected:
    void updateContentArea();

    // A span that is zero, negative or not finite maps no value: views then draw no values.
    bool hasDrawableRange() const;
    float pixelsPerUnit() const;
    // rangeMax lies at insetTop; lower values lie further down.
    float valueToY (float value) const;
};
