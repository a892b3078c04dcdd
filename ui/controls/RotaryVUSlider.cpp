#include "ui/controls/RotaryVUSlider.h"

RotaryVUSlider::RotaryVUSlider (const juce::String& name)
    : BetterSlider (name)
{
    // The ring moves every frame; a cached image would be redrawn whole each time.
    setBufferedToImage (false);
}

RotaryVUSlider::RingShape RotaryVUSlider::ringShape() const
{
    const float f = ringInset * scale;
    const float o = (float) knobHeight(), w = (float) getWidth();
    const float x = f + (o < w ? (w + 0.5f - o) * 0.5f : 0.0f);
    const float size = std::max (std::min (o, w) - 2.0f * f, 0.0f);
    return { { x, f, size, size }, -132.0f, 264.0f, 1.0f - 0.12f * ringThicknessFactor };
}

juce::Path RotaryVUSlider::makeRing (const RingShape& shape, float a, float b)
{
    juce::Path path;
    a = juce::jlimit (0.0f, 1.0f, a);
    b = juce::jlimit (0.0f, 1.0f, b);
    if (a == b || shape.area.isEmpty())
        return path;

    const auto angle = [&shape] (float end)
    { return juce::degreesToRadians (shape.startDegrees + end * shape.sweepDegrees); };
    path.addPieSegment (shape.area, angle (a), angle (b), juce::jlimit (0.0f, 1.0f, shape.innerProportion));
    return path;
}

void RotaryVUSlider::repaintChange (const juce::Path& oldPath, const juce::Path& newPath)
{
    repaint (oldPath.getBounds().getSmallestIntegerContainer());
    repaint (newPath.getBounds().getSmallestIntegerContainer());
}

void RotaryVUSlider::updateRing()
{
    const auto newRing = makeRing (ringShape(), ringA, ringB);
    if (ringA != lastRingA || ringB != lastRingB)
    {
        repaintChange (ring, newRing);
        lastRingA = ringA;
        lastRingB = ringB;
    }
    ring = newRing;

    const auto newSecondRing = secondRingOn ? makeRing (secondRingShape(), secondRingA, secondRingB) : juce::Path();
    if (secondRingOn != lastSecondRingOn || secondRingA != lastSecondRingA || secondRingB != lastSecondRingB)
    {
        repaintChange (secondRing, newSecondRing);
        lastSecondRingOn = secondRingOn;
        lastSecondRingA = secondRingA;
        lastSecondRingB = secondRingB;
    }
    secondRing = newSecondRing;
}

void RotaryVUSlider::resized()
{
    BetterSlider::resized();
    updateRing();
    repaint();
}

void RotaryVUSlider::paintKnobAndRings (juce::Graphics& g, bool withDot, int pointerHeight)
{
    if (! knobOverRing)
        juce::Slider::paint (g);
    if (withDot)
        paintDot (g);

    g.setColour (ringColour);
    g.fillPath (ring);
    if (secondRingOn)
    {
        g.setColour (secondRingColour);
        g.fillPath (secondRing);
    }

    paintPointer (g, pointerHeight);
    if (knobOverRing)
        juce::Slider::paint (g);
}

void RotaryVUSlider::paintOverChildren (juce::Graphics& g)
{
    paintKnobAndRings (g, true, knobHeight());
}
