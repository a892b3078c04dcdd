/*
 * Maps values to pixel rows between the insets. Call updateContentArea after changing the size or
 * insets, because pixelsPerUnit reads the stored contentArea.
 */
#include "ui/foundations/ScalableView.h"

#include <cmath>

void ScalableView::updateContentArea()
{
    contentArea = { insetLeft, insetTop,
                    (float) getWidth() - insetLeft - insetRight,
                    (float) getHeight() - insetTop - insetBottom };
}

bool ScalableView::hasDrawableRange() const
{
    return rangeSpan > 0.0f && std::isfinite (rangeSpan) && std::isfinite (rangeMin) && std::isfinite (rangeMax);
}

// Divides by rangeSpan, so hasDrawableRange has to hold first.
float ScalableView::pixelsPerUnit() const
{
    return contentArea.getHeight() / rangeSpan;
}

float ScalableView::valueToY (float value) const
{
    return insetTop + (rangeMax - value) * pixelsPerUnit();
}
