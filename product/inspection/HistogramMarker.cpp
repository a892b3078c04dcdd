/*
 * Draws a two-coloured threshold line with an arrow that glides to the current value and a second
 * arrow that follows the hover position at once. The setters repaint only on a real change, while
 * setValue just moves the target and leaves the movement to step, which the timer calls. Positions
 * run from 0 to 1 across the width inside the margins.
 */
#include "product/inspection/HistogramMarker.h"

#include <cmath>

namespace
{
constexpr int stepMs = 33;
} // namespace

HistogramMarker::HistogramMarker()
{
    setInterceptsMouseClicks (false, false);
    startTimer (stepMs);
}

HistogramMarker::~HistogramMarker()
{
    stopTimer();
}

void HistogramMarker::setBelowColour (juce::Colour c)
{
    if (c != belowColour)
    {
        belowColour = c;
        repaint();
    }
}

void HistogramMarker::setAboveColour (juce::Colour c)
{
    if (c != aboveColour)
    {
        aboveColour = c;
        repaint();
    }
}

void HistogramMarker::setThreshold (float t)
{
    if (t != threshold)
    {
        threshold = t;
        repaint();
    }
}

void HistogramMarker::setValue (float v)
{
    // No repaint here: the picture changes only when step moves the arrow.
    if (v == value)
        return;
    value = v;
    position.target = (double) v;
}

void HistogramMarker::setHoverPosition (float p)
{
    if (p != hoverPosition)
    {
        hoverPosition = p;
        repaint();
    }
}

void HistogramMarker::setHoverVisible (bool visible)
{
    if (visible != hoverVisible)
    {
        hoverVisible = visible;
        repaint();
    }
}

void HistogramMarker::setStepping (bool stepping)
{
    // Starting a running timer again would reset its countdown, so repeated calls with the same
    // state do nothing.
    if (stepping == isTimerRunning())
        return;
    if (stepping)
        startTimer (stepMs);
    else
        stopTimer();
}

void HistogramMarker::step (double nowMs)
{
    // Zero means that no step has run yet; the first one becomes the time origin.
    if (referenceTimeMs == 0.0)
        referenceTimeMs = nowMs;
    // The cap of one second also bounds the exponent below, so the share of the distance covered
    // per step does not shrink towards zero.
    const double elapsed = juce::jmin (nowMs - referenceTimeMs, 1000.0) / 1000.0;
    const double d = position.target - position.current;
    if (std::abs (d) <= position.epsilon)
        return;
    // The first step has elapsed 0 and therefore factor 1, which leaves maxStep as its only brake.
    position.current += juce::jlimit (-position.maxStep, position.maxStep, d * std::pow (2.0, -position.rate * elapsed));
    repaint();
}

void HistogramMarker::drawArrow (juce::Graphics& g, float position01, float usable, float inset) const
{
    // Adding 0.5 before the cast rounds to a whole pixel: position 0.5 of 201 usable pixels gives
    // 101.
    const float x = (float) (int) (position01 * usable + 0.5f) + inset;
    juce::Path arrow;
    // The arrow points upwards, its tip touching the lower edge of the one-pixel line.
    arrow.addArrow ({ x, (float) (int) (12.0f * scale + 0.5f), x, 1.0f }, (float) (int) (2.0f * scale + 0.5f),
                    6.0f * scale, (float) (int) (7.0f * scale + 0.5f));
    g.fillPath (arrow);
}

void HistogramMarker::paint (juce::Graphics& g)
{
    const float m = (float) margin * scale;
    const float usable = (float) getWidth() - 2.0f * (float) margin * scale;
    const float t = threshold;
    const float split = juce::jlimit (0.0f, 1.0f, t); // a threshold not yet set (-1) leaves the line above

    g.setColour (belowColour);
    g.fillRect (m, 0.0f, split * usable, 1.0f);
    g.setColour (aboveColour);
    g.fillRect (m + split * usable, 0.0f, (1.0f - split) * usable, 1.0f);

    g.setColour (t <= 0.0f ? aboveColour : belowColour);
    g.fillRect (m, 0.0f, 1.0f, 4.0f * scale);
    g.setColour (t < 1.0f ? aboveColour : belowColour);
    g.fillRect (m + usable - 1.0f, 0.0f, 1.0f, 4.0f * scale);

    const float c = (float) position.current;
    // A negative position stands for no value, so no arrow is drawn.
    if (c >= 0.0f)
    {
        g.setColour (t <= c ? aboveColour : belowColour);
        drawArrow (g, c, usable, m);
    }
    if (hoverVisible)
    {
        g.setColour ((t < hoverPosition ? aboveColour : belowColour).brighter (0.5f));
        drawArrow (g, hoverPosition, usable, m);
    }
}
