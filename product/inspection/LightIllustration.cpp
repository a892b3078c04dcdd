/*
 * Draws the lighting picture and holds the chosen angle and colour preset. The setters store a
 * value and ask for a repaint, and paintButton derives the whole picture from those fields, the
 * size and the scale. A menu choice goes through setColourIndex, so it is clamped and broadcast
 * like a choice made in code.
 */
#include "product/inspection/LightIllustration.h"

#include <cmath>

#include "ui/foundations/FontAwesome.h"

// The order is the preset index, and menu results are that index plus one.
LightIllustration::LightIllustration()
    : colourPresets { LightColourMenuItem (juce::Colour (0xfffbe8c2), juce::Colour (0xff6db0f1), "Complementary Colors"),
                      LightColourMenuItem (juce::Colour (0xfffbe8c2), juce::Colour (0xfffbe8c2), "Yellow"),
                      LightColourMenuItem (juce::Colour (0xff6db0f1), juce::Colour (0xff6db0f1), "Blue") }
{
}

void LightIllustration::setLightAngle (float degrees)
{
    if (degrees == lightAngle)
        return;
    lightAngle = degrees;
    repaint();
}

// Broadcasts even when the index is unchanged. The change message is asynchronous, so listeners
// should read currentPreset() when it arrives.
void LightIllustration::setColourIndex (int index)
{
    colourIndex = juce::jlimit (0, 2, index);
    repaint();
    sendChangeMessage();
}

void LightIllustration::lightMenuResult (int result, LightIllustration* illustration)
{
    if (illustration != nullptr && result >= 1 && result <= 3)
        illustration->setColourIndex (result - 1);
}

void LightIllustration::paintButton (juce::Graphics& g, bool, bool)
{
    const float s = scale;
    const float w = (float) getWidth(), h = (float) getHeight();
    const float radius = juce::jmax (w - 16.0f * s, 0.0f) / 2.0f;
    // The centre lies on the bottom edge inside a margin of 8 scaled pixels, leaving room for the
    // upper half circle.
    const juce::Point<float> centre (8.0f * s + radius, 8.0f * s + juce::jmax (h - 16.0f * s, 0.0f));
    const juce::PathStrokeType stroke (s, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, -juce::MathConstants<float>::halfPi,
                       juce::MathConstants<float>::halfPi, true);
    g.setColour (juce::Colour (0xff404040));
    g.strokePath (arc, stroke);

    // The angle is measured from straight up: 0 puts both lamps at the top, 90 at the two ends of
    // the arc.
    const float theta = juce::degreesToRadians (lightAngle);
    const juce::Point<float> p1 (centre.x + radius * std::sin (-theta), centre.y - radius * std::cos (-theta));
    const juce::Point<float> p2 (centre.x + radius * std::sin (theta), centre.y - radius * std::cos (theta));

    juce::Path beams;
    beams.startNewSubPath (p1);
    // Each segment is an outline s wide that is stroked s wide again, so a beam comes out about 2s
    // thick.
    beams.addLineSegment ({ p1, centre }, s);
    beams.addLineSegment ({ centre, p2 }, s);
    g.strokePath (beams, stroke);

    const auto& preset = currentPreset();
    auto lamp = [&] (juce::Point<float> at, juce::Colour colour) {
        g.setColour (colour.withMultipliedAlpha (0.3f));
        g.fillEllipse (juce::Rectangle<float> (14.0f * s, 14.0f * s).withCentre (at));
        g.setColour (colour);
        g.fillEllipse (juce::Rectangle<float> (6.0f * s, 6.0f * s).withCentre (at));
    };
    // Lamp A is drawn last and covers lamp B where they overlap at small angles.
    lamp (p2, preset.colourB);
    lamp (p1, preset.colourA);

    g.setColour (juce::Colour (0xffa0a0a0));
    drawFontAwesomeGlyph (g, 0xf188, 16.0f * s, { centre.x - 8.0f * s, centre.y - 8.0f * s, 16.0f * s, 16.0f * s });
}
