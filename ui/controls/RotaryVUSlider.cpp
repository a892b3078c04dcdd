/*
 * Draws a knob with one or two level rings and repaints as little as possible when a ring end
 * moves. updateRing turns the ends and the shape into whole-pixel positions, compares them with
 * what was last shown and, on a difference, rebuilds the path and marks the changed area. Painting
 * only fills the stored paths, so a new ring end stays invisible until updateRing runs. Subclasses
 * change the geometry through ringShape and secondRingShape.
 */
#include "ui/controls/RotaryVUSlider.h"

#include <cmath>
#include <utility>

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
    // A slider wider than the knob's height centres the ring. With width 100, knob height 80,
    // scale 1 and inset 2, x is 2 + 10.25 = 12.25 and the size is 80 - 4 = 76.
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

    // On the default shape an end of 0.5 gives -132 + 0.5 x 264 = 0 degrees, straight up.
    const auto angle = [&shape] (float end)
    { return juce::degreesToRadians (shape.startDegrees + end * shape.sweepDegrees); };
    path.addPieSegment (shape.area, angle (a), angle (b), juce::jlimit (0.0f, 1.0f, shape.innerProportion));
    return path;
}

// A ring whose shape stayed and that is drawn before and after changed only between its
// old and new ends: those arcs, grown by a pixel for their soft edges, are repainted.
void RotaryVUSlider::repaintChange (const RingShape& shape, const RingPixels& was, const RingPixels& now,
                                    const juce::Path& oldPath, const juce::Path& newPath)
{
    if (was.empty || now.empty || ! was.sameShape (now))
    {
        repaint (oldPath.getBounds().getSmallestIntegerContainer());
        repaint (newPath.getBounds().getSmallestIntegerContainer());
        return;
    }
    // Works from the exact ends each path was built from, not the rounded pixels. Ordering each
    // pair lets a shrinking ring give the same arc as a growing one.
    for (const auto& [from, to] : { std::pair { was.a, now.a }, std::pair { was.b, now.b } })
        if (from != to)
            repaint (makeRing (shape, juce::jmin (from, to), juce::jmax (from, to)).getBounds().expanded (1.0f)
                         .getSmallestIntegerContainer().getIntersection (getLocalBounds()));
}

bool RotaryVUSlider::RingPixels::sameShape (const RingPixels& other) const
{
    return area == other.area && startDegrees == other.startDegrees && sweepDegrees == other.sweepDegrees
        && innerProportion == other.innerProportion;
}

bool RotaryVUSlider::RingPixels::operator== (const RingPixels& other) const
{
    // The exact ends a and b are not compared, so a move that stays on the same pixel counts as no
    // change. The shown state then keeps its old ends, and small moves add up until one shows.
    return sameShape (other) && start == other.start && end == other.end && empty == other.empty;
}

RotaryVUSlider::RingPixels RotaryVUSlider::pixelsOf (const RingShape& shape, float a, float b)
{
    a = juce::jlimit (0.0f, 1.0f, a);
    b = juce::jlimit (0.0f, 1.0f, b);
    // Length of the outer edge in pixels. A width of 100 over 264 degrees gives about 230, so ends
    // 0.5 and 0.501 both round to 115, while 0.503 gives 116 and is redrawn.
    const float arc = 0.5f * shape.area.getWidth() * juce::degreesToRadians (std::abs (shape.sweepDegrees));
    return { shape.area, shape.startDegrees, shape.sweepDegrees, shape.innerProportion,
             juce::roundToInt (a * arc), juce::roundToInt (b * arc), a == b, a, b };
}

// The paths change only with what the screen shows, so they are always what was painted.
void RotaryVUSlider::updateRing()
{
    const auto shape = ringShape();
    const auto pixels = pixelsOf (shape, ringA, ringB);
    if (! (pixels == shownRing))
    {
        auto newRing = makeRing (shape, ringA, ringB);
        // Must run before ring and shownRing are overwritten, since it needs the old path and ends
        // to find the area to clear.
        repaintChange (shape, shownRing, pixels, ring, newRing);
        ring = std::move (newRing);
        shownRing = pixels;
    }

    const auto secondShape = secondRingShape();
    // A ring switched off compares as an empty RingPixels, so its old area is repainted once and
    // then left alone.
    const auto secondPixels = secondRingOn ? pixelsOf (secondShape, secondRingA, secondRingB) : RingPixels {};
    if (! (secondPixels == shownSecondRing))
    {
        auto newSecondRing = secondRingOn ? makeRing (secondShape, secondRingA, secondRingB) : juce::Path();
        repaintChange (secondShape, shownSecondRing, secondPixels, secondRing, newSecondRing);
        secondRing = std::move (newSecondRing);
        shownSecondRing = secondPixels;
    }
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
    // Painted last here, the knob covers the rings and also the dot and pointer.
    if (knobOverRing)
        juce::Slider::paint (g);
}

void RotaryVUSlider::paintOverChildren (juce::Graphics& g)
{
    paintKnobAndRings (g, true, knobHeight());
}
