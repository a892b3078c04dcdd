#include "ui/displays/LevelMeterComponent.h"

#include <cmath>

namespace
{
constexpr double overMargin = 0.01;
constexpr float levelLimit = 10000.0f;

int roundHalfUp (float x)
{
    return (int) (x + 0.5f);
}

// Bands whose edges round to the same pixels: a level that moved less than that is not redrawn.
bool sameInWholePixels (juce::Rectangle<float> a, juce::Rectangle<float> b)
{
    return a.getX() == b.getX() && a.getWidth() == b.getWidth() && roundHalfUp (a.getY()) == roundHalfUp (b.getY())
        && roundHalfUp (a.getBottom()) == roundHalfUp (b.getBottom());
}
} // namespace

LevelMeterComponent::LevelMeterComponent()
{
    rangeMin = -36.0f;
    rangeMax = 6.0f;
    rangeSpan = 42.0f;
    updateContentArea();
    setInterceptsMouseClicks (true, false);
}

// Silence arrives as -inf dB: levels are kept within +-10000 dB, a NaN reads as silence,
// so that every level maps to a finite place.
void LevelMeterComponent::setLevel (int slot, float value)
{
    value = std::isnan (value) ? -levelLimit : juce::jlimit (-levelLimit, levelLimit, value);
    if (slot < 0 || slot >= numSlots || level (slot) == value)
        return;

    while (levels.size() <= slot)
        levels.add (0.0f);
    levels.set (slot, value);
}

float LevelMeterComponent::level (int slot) const
{
    return juce::isPositiveAndBelow (slot, levels.size()) ? levels.getUnchecked (slot) : 0.0f;
}

LevelMeterComponent::Column LevelMeterComponent::column (int index) const
{
    static constexpr int barSlots[] = { 0, 4, 5, 1 }; // each hold slot is two further
    const float outer = (float) (swapWidths != 0 ? innerWidth : outerWidth) * scale;
    const float inner = (float) (swapWidths != 0 ? outerWidth : innerWidth) * scale;
    const float x[] = { 0.0f, outer + 1.0f, outer + 1.0f + inner + 1.0f, outer + 1.0f + inner + 1.0f + inner + 1.0f };
    const bool isOuter = index == 0 || index == 3;

    return { x[index], roundHalfUp (isOuter ? outer : inner), barSlots[index], barSlots[index] + 2,
             isOuter ? outerColour : innerColour, isOuter ? outerOverColour : innerOverColour,
             isOuter ? outerThreshold : innerThreshold };
}

float LevelMeterComponent::bottom() const
{
    return (float) getHeight() - insetBottom;
}

float LevelMeterComponent::barTop (float value) const
{
    return juce::jlimit (insetTop, juce::jmax (insetTop, bottom()), valueToY (juce::jlimit (rangeMin, rangeMax, value)));
}

void LevelMeterComponent::paint (juce::Graphics& g)
{
    for (int i = 0; i < 4; ++i)
    {
        const auto col = column (i);
        g.setColour (trackColour);
        g.fillRect (juce::Rectangle<float> (col.x, insetTop, (float) col.width, bottom() - insetTop));

        if (! hasDrawableRange())
            continue;

        const auto dim = col.colour.withMultipliedSaturation (0.5f).withMultipliedBrightness (0.3f);
        drawMeterBar (g, dim, col.overColour, col.width, level (col.barSlot), col.threshold, col.x);
        drawLine (g, col, level (col.barSlot));
        drawLine (g, col, level (col.holdSlot));
    }
}

void LevelMeterComponent::drawMeterBar (juce::Graphics& g, juce::Colour dim, juce::Colour over, int width, float value,
                                        double threshold, float x)
{
    const float top = barTop (value);
    g.setColour (dim);
    g.fillRect (juce::Rectangle<float> (x, top, (float) width, bottom() - top));

    const float clamped = juce::jlimit (rangeMin, rangeMax, value);
    if (clamped > threshold + overMargin)
    {
        // A threshold below the range would put the split under the bar's foot.
        const float split = juce::jlimit (insetTop, bottom(), valueToY ((float) (threshold + overMargin)));
        g.setColour (over);
        g.fillRect (juce::Rectangle<float> (x, top, (float) width, split - top));
    }
}

// A line 2 px (scaled) high whose top is at the value, kept within the content area.
void LevelMeterComponent::drawLine (juce::Graphics& g, const Column& col, float value)
{
    const float y = valueToY (value);
    const float contentBottom = insetTop + contentArea.getHeight();
    const float y1 = juce::jmax (insetTop, juce::jmin (y, contentBottom));
    const float y2 = juce::jmax (insetTop, juce::jmin (y + 2.0f * scale, contentBottom));
    if (y2 <= y1)
        return;

    g.setColour (value > col.threshold + overMargin ? col.overColour : col.colour);
    g.fillRect (juce::Rectangle<float> (col.x, y1, (float) col.width, y2 - y1));
}

void LevelMeterComponent::refresh()
{
    if (! hasDrawableRange())
        return;

    for (int i = 0; i < 4; ++i)
    {
        refreshBar (i);
        refreshHold (i);
    }
}

juce::Rectangle<float> LevelMeterComponent::clipToContent (juce::Rectangle<float> region) const
{
    const auto clipped = region.getIntersection (contentArea);
    return clipped.isEmpty() ? region : clipped;
}

// The band between the bar's previous and new top (at least the level line's height),
// repainted together with the band stored last time (the one drawn) once it moved by a pixel.
void LevelMeterComponent::refreshBar (int index)
{
    const auto col = column (index);
    auto& stored = repaintRegions[index];
    const float top = barTop (level (col.barSlot));
    const auto region = clipToContent ({ col.x, top, (float) col.width,
                                         juce::jmax (std::abs (top - stored.getY()), 2.0f * scale) });
    if (sameInWholePixels (region, stored))
        return;

    repaint (stored.getUnion (region).getSmallestIntegerContainer());
    stored = region;
}

// The hold line moves in jumps, so its old and new places are repainted separately.
void LevelMeterComponent::refreshHold (int index)
{
    const auto col = column (index);
    auto& stored = repaintRegions[4 + index];
    const float y = valueToY (level (col.holdSlot));
    const float top = juce::jmax (insetTop, y);
    const auto region = clipToContent ({ col.x, top, (float) col.width, juce::jmax (0.0f, 2.0f * scale - (top - y)) });
    if (sameInWholePixels (region, stored))
        return;

    repaint (stored.getSmallestIntegerContainer());
    repaint (region.getSmallestIntegerContainer());
    stored = region;
}

void LevelMeterComponent::addListener (Listener* listener)
{
    listeners.add (listener);
}

void LevelMeterComponent::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void LevelMeterComponent::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown())
        return;

    // A listener may delete the meter (closing the editor from its menu); stop then.
    listeners.callChecked (juce::Component::BailOutChecker (this),
                           [this, &event] (Listener& l) { l.requestContextMenu (this, event); });
}

// A new size redraws everything; the bands are recomputed at the owner's next refresh.
void LevelMeterComponent::resized()
{
    ScalableComp::resized();
    updateContentArea();
    repaint();
}
