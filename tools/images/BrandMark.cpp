/*
 * Builds the mark's two parts as filled outlines in a unit square and, as the last step, maps each
 * to the square the caller gives. Disc and stylus are made by separate calls but share the centre,
 * the stylus angle and the groove's starting radius, so the needle's tip falls exactly on the
 * outer end of the spiral when both get the same square.
 */
#include "BrandMark.h"

namespace
{
// Designed in a unit square: the disc sits low and left, the stylus comes in from the top right.
const juce::Point<float> discCentre { 0.45f, 0.55f };
constexpr float stylusAngle = juce::MathConstants<float>::pi * 0.25f; // clockwise from 12 o'clock
constexpr float grooveStart = 0.30f;                                  // radius the stylus cuts at

juce::Path spiralGroove()
{
    constexpr float turns = 1.55f, grooveEnd = 0.13f;
    constexpr int steps = 120;
    juce::Path spiral;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = (float) i / (float) steps;
        // The angle shrinks as t grows, so the groove winds anticlockwise and inwards: from 45
        // degrees at radius 0.30 through 558 degrees (1.55 turns) to 207 degrees at radius 0.13.
        const float angle = stylusAngle - t * turns * juce::MathConstants<float>::twoPi;
        const auto point = discCentre.getPointOnCircumference (grooveStart + t * (grooveEnd - grooveStart), angle);
        i == 0 ? spiral.startNewSubPath (point) : spiral.lineTo (point);
    }
    juce::Path stroked;
    juce::PathStrokeType (0.04f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroked, spiral);
    return stroked;
}

juce::Path rimWithGap()
{
    constexpr float gap = 0.42f;
    juce::Path arc;
    // The gap is left on both sides of the stylus angle, 0.84 radians or about 48 degrees in all;
    // the rounded ends of the stroke take a little of it back.
    arc.addCentredArc (discCentre.x, discCentre.y, 0.40f, 0.40f, 0.0f, stylusAngle + gap,
                       stylusAngle + juce::MathConstants<float>::twoPi - gap, true);
    juce::Path stroked;
    juce::PathStrokeType (0.08f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroked, arc);
    return stroked;
}

juce::AffineTransform toSquare (juce::Rectangle<float> square)
{
    return juce::AffineTransform::scale (square.getWidth(), square.getHeight()).translated (square.getPosition());
}
} // namespace

namespace BrandMark
{
juce::Path createDisc (juce::Rectangle<float> square)
{
    juce::Path disc = rimWithGap();
    disc.addPath (spiralGroove());
    // The middle dot has radius 0.08 and the groove's inner edge stays at 0.11 (0.13 less half the
    // stroke), so the two do not touch.
    disc.addEllipse (juce::Rectangle<float> (0.16f, 0.16f).withCentre (discCentre));
    disc.applyTransform (toSquare (square));
    return disc;
}

juce::Path createStylus (juce::Rectangle<float> square)
{
    const auto tip = discCentre.getPointOnCircumference (grooveStart, stylusAngle);
    // Unit vector from the disc's centre outwards through the tip; the cosine is negated because y
    // grows downwards.
    const juce::Point<float> along (std::sin (stylusAngle), -std::cos (stylusAngle));
    const juce::Point<float> across (-along.y, along.x);
    // A fine needle held in a broader cutting head.
    const auto at = [&] (float distance, float halfWidth) { return tip + along * distance + across * halfWidth; };
    juce::Path stylus;
    stylus.startNewSubPath (tip);
    stylus.lineTo (at (0.2f, 0.022f));
    stylus.lineTo (at (0.22f, 0.065f));
    stylus.lineTo (at (0.42f, 0.065f));
    stylus.lineTo (at (0.42f, -0.065f));
    stylus.lineTo (at (0.22f, -0.065f));
    stylus.lineTo (at (0.2f, -0.022f));
    stylus.closeSubPath();
    stylus.applyTransform (toSquare (square));
    return stylus;
}
} // namespace BrandMark
