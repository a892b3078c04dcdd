/*
 * Keeps the play head's position in seconds and its line on screen in step. A position comes from
 * setPositionSec or the mouse, is clamped to the series, mapped to a rectangle through viewStart
 * and zoom, and announced later with its origin. paint draws the stored lineArea, so a change to
 * zoom, viewStart or length shows only once updateLine or a resize has recomputed it.
 */
#include "product/inspection/PlayHeadOverlay.h"

#include <cmath>

void PlayHeadOverlay::setPositionSec (double seconds, bool, PositionOrigin origin)
{
    position = juce::jlimit (0.0, juce::jmax (0.0, length), seconds);
    updateLine();
    postNotification (origin);
}

// Without a series (length 0) or a size there is no line: the quotient would not be finite.
juce::Rectangle<float> PlayHeadOverlay::computeLineArea() const
{
    const int w = getWidth();
    if (! (length > 0.0) || w <= 0 || ! (zoom > 0.0))
        return {};
    // With w 500, scale 1, length 100, viewStart 25 and zoom 2, position 50 gives 499 * 0.5 - 1 =
    // 248.5.
    const float x = (float) ((w - scale) * ((position - viewStart) / length * zoom)) - 1.0f;
    if (! std::isfinite (x))
        return {};
    return { x, 0.0f, 3.0f, (float) getHeight() };
}

void PlayHeadOverlay::repaintRounded (juce::Rectangle<float> area)
{
    // Rounds the edges as paint does, so the strip covers the pixels drawn; an empty area repaints
    // nothing.
    const int left = juce::jmax (0, juce::roundToInt (area.getX()));
    const int top = juce::jmax (0, juce::roundToInt (area.getY()));
    const int right = juce::jmin (getWidth(), juce::roundToInt (area.getRight()));
    const int bottom = juce::jmin (getHeight(), juce::roundToInt (area.getBottom()));
    if (right > left && bottom > top)
        repaint (left, top, right - left, bottom - top);
}

void PlayHeadOverlay::updateLine()
{
    lineArea = computeLineArea();
    repaintRounded (previousLineArea);
    repaintRounded (lineArea);
    previousLineArea = lineArea;
}

void PlayHeadOverlay::resized()
{
    ScalableComp::resized();
    lineArea = computeLineArea();
}

void PlayHeadOverlay::setScale (float newScale)
{
    // Counts the whole strip as the line's old place, so the next updateLine repaints all of it.
    previousLineArea = getLocalBounds().toFloat();
    ScalableComp::setScale (newScale);
}

void PlayHeadOverlay::setFromMouse (const juce::MouseEvent& e, PositionOrigin origin)
{
    if (getWidth() <= 0 || ! (zoom > 0.0))
        return;
    // The view's share under the mouse: x 250 of 500 with length 100, zoom 2 and viewStart 25 is
    // 50 s. A drag can leave the strip, hence the clamp.
    const double seconds = (double) e.position.x / getWidth() * length / zoom + viewStart;
    position = juce::jlimit (0.0, juce::jmax (0.0, length), seconds);
    updateLine();
    postNotification (origin);
}

void PlayHeadOverlay::mouseDown (const juce::MouseEvent& e)
{
    setFromMouse (e, PositionOrigin::OverlayMouseDown);
}

void PlayHeadOverlay::mouseDrag (const juce::MouseEvent& e)
{
    setFromMouse (e, PositionOrigin::OverlayMouseDrag);
}

void PlayHeadOverlay::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (wheelTarget != nullptr)
        wheelTarget->mouseWheelMove (e.getEventRelativeTo (wheelTarget), wheel);
}

void PlayHeadOverlay::paint (juce::Graphics& g)
{
    if (! (length > 0.0) || lineArea.isEmpty())
        return;

    // Rounds edges rather than the width: x 99.2 fills pixels 99 to 101, with the bright core on
    // pixel 100 alone.
    auto rounded = [] (juce::Rectangle<float> r) {
        const float left = (float) juce::roundToInt (r.getX()), right = (float) juce::roundToInt (r.getRight());
        const float top = (float) juce::roundToInt (r.getY()), bottom = (float) juce::roundToInt (r.getBottom());
        return juce::Rectangle<float> (left, top, right - left, bottom - top);
    };
    g.setColour (juce::Colour (0x30000000));
    g.fillRect (rounded (lineArea));
    g.setColour (juce::Colour (0xfffecb8f));
    g.fillRect (rounded ({ lineArea.getX() + 0.8f, 0.0f, juce::jmax (3.0f - 1.6f, 0.0f), (float) getHeight() }));
}

// Delivered later on the message thread; a message queued for an overlay that is gone
// does nothing.
void PlayHeadOverlay::postNotification (PositionOrigin origin)
{
    juce::Component::SafePointer<PlayHeadOverlay> self (this);
    juce::MessageManager::callAsync ([self, origin] {
        if (auto* overlay = self.getComponent())
            overlay->notifyListeners (origin);
    });
}

void PlayHeadOverlay::notifyListeners (PositionOrigin origin)
{
    for (int i = listeners.size(); --i >= 0;)
    {
        listeners.getUnchecked (i)->playHeadPositionChanged (origin, position);
        // A listener may remove itself or others during the call; the index is pulled back inside
        // the shortened list.
        i = juce::jmin (i, listeners.size());
    }
}
