/*
 * Gives flat pictures a material look, by noise added to the pixels or by translucent layers
 * painted over them. The brush and grain functions only work out a brightness offset per pixel,
 * and shade() applies it with clipping and alpha handling. Their noise comes from a generator
 * seeded by the caller, so the number and order of random draws is part of the result. The well
 * and vignette go through a Graphics context and use no noise.
 */
#include "Surfaces.h"

namespace
{
juce::uint8 offsetChannel (juce::uint8 value, float offset, juce::uint8 limit)
{
    return (juce::uint8) juce::jlimit (0, (int) limit, juce::roundToInt ((float) value + offset));
}

// Smooth noise along one axis: random knots every `spacing` samples, joined by a cosine.
std::vector<float> smoothNoise (int length, int spacing, juce::Random& random)
{
    // Each sample reads knots k and k + 1, so there must be one past the last full step. For
    // length 100 and spacing 48 there are 4 knots, and sample 99 uses knots 2 and 3. Spacing must
    // be above 0.
    std::vector<float> knots ((size_t) (length / spacing + 2));
    for (auto& knot : knots)
        knot = random.nextFloat() * 2.0f - 1.0f;
    std::vector<float> values ((size_t) length);
    for (int i = 0; i < length; ++i)
    {
        const int k = i / spacing;
        const float t = (float) (i % spacing) / (float) spacing;
        // Runs from 0 to 1 with a flat slope at both ends, so the curve has no kink at a knot.
        const float blend = 0.5f - 0.5f * std::cos (t * juce::MathConstants<float>::pi);
        values[(size_t) i] = knots[(size_t) k] + (knots[(size_t) k + 1] - knots[(size_t) k]) * blend;
    }
    return values;
}

// The sum of two draws favours values near 0 and stays within -1 to 1, so strong deviations are
// rare.
float bipolar (juce::Random& random)
{
    return random.nextFloat() + random.nextFloat() - 1.0f;
}
} // namespace

namespace Surfaces
{
// Adds offsetAt's value, in steps of 1/255, to the three colour channels alike. The callback gets
// image coordinates, not ones relative to the area, and is called row by row from left to right,
// which addGrain() relies on to repeat its pattern.
void shade (juce::Image& image, juce::Rectangle<int> area, const std::function<float (int, int)>& offsetAt)
{
    area = area.getIntersection (image.getBounds());
    juce::Image::BitmapData pixels (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                    juce::Image::BitmapData::readWrite);
    const bool hasAlpha = image.getFormat() == juce::Image::ARGB;
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            auto* pixel = pixels.getPixelPointer (x, y);
            // Premultiplied alpha: a colour channel never exceeds its pixel's alpha.
            const juce::uint8 limit = hasAlpha ? pixel[3] : 255;
            // Scaled by alpha to match the premultiplied channels: an offset of 4 on a pixel with
            // alpha 128 becomes about 2, and a fully transparent pixel stays unchanged.
            const float offset = offsetAt (area.getX() + x, area.getY() + y) * (float) limit / 255.0f;
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = offsetChannel (pixel[channel], offset, limit);
        }
}

void brushHorizontally (juce::Image& image, juce::Rectangle<int> area, float levels, juce::int64 seed)
{
    juce::Random random (seed);
    // Noise is made for the whole image whatever the area, so areas brushed with the same seed on
    // images of equal size belong to one pattern.
    std::vector<float> streaks ((size_t) image.getHeight());
    std::vector<std::vector<float>> swells;
    float band = 0.0f;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        // Each row keeps 85% of the previous band: 0.4 alone would fade to 0.34 and then 0.289.
        band = band * 0.85f + bipolar (random) * 0.4f; // neighbouring strokes share a little
        streaks[(size_t) y] = band * 0.6f + bipolar (random) * 0.6f;
        // A slow variation along the row, with knots 48 to 127 pixels apart, so a stroke is not
        // equally bright from end to end.
        swells.push_back (smoothNoise (image.getWidth(), 48 + random.nextInt (80), random));
    }
    shade (image, area, [&] (int x, int y) {
        return levels * (streaks[(size_t) y] + 0.5f * swells[(size_t) y][(size_t) x]);
    });
}

void brushCircularly (juce::Image& image, juce::Rectangle<float> ellipse, float levels, juce::int64 seed)
{
    juce::Random random (seed);
    constexpr int ringsPerRadius = 260; // about one ring a pixel across a 510-pixel image
    // Reaches out to twice the radius, as the whole image is shaded and not just the ellipse. A
    // corner of the ellipse's bounding box is at 1.41 radii, ring 367 of 520; anything beyond the
    // last ring reuses it.
    std::vector<float> rings ((size_t) ringsPerRadius * 2);
    for (auto& ring : rings)
        ring = bipolar (random);
    const auto slow = smoothNoise ((int) rings.size(), 9, random);
    const auto centre = ellipse.getCentre();
    shade (image, image.getBounds(), [&] (int x, int y) {
        // Dividing by the half axes makes the rim distance 1 in every direction, so the rings
        // follow the ellipse's shape. A pixel halfway out falls in ring 130.
        const float u = ((float) x + 0.5f - centre.x) / (ellipse.getWidth() * 0.5f);
        const float v = ((float) y + 0.5f - centre.y) / (ellipse.getHeight() * 0.5f);
        const auto ring = (size_t) juce::jlimit (0, (int) rings.size() - 1, (int) (std::hypot (u, v) * ringsPerRadius));
        return levels * (0.7f * rings[ring] + 0.35f * slow[ring]);
    });
}

void addGrain (juce::Image& image, juce::Rectangle<int> area, float levels, juce::int64 seed)
{
    juce::Random random (seed);
    // One draw pair per pixel, so changing the area also changes the grain inside it.
    shade (image, area, [&] (int, int) { return levels * bipolar (random); });
}

void paintWell (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, juce::Colour floor)
{
    g.setColour (juce::Colours::white.withAlpha (0.06f)); // lower lip catches the light
    // Painted first and one pixel lower, so a thin light line shows below the well.
    g.fillRoundedRectangle (area.translated (0.0f, 1.0f), cornerRadius);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillRoundedRectangle (area, cornerRadius);
    const auto inside = area.reduced (1.0f);
    g.setGradientFill (juce::ColourGradient (floor, 0.0f, inside.getY(), floor.brighter (0.05f), 0.0f, inside.getBottom(), false));
    // One pixel less radius for one pixel less size keeps the inner corners concentric with the
    // outer ones.
    g.fillRoundedRectangle (inside, cornerRadius - 1.0f);

    // Restores the caller's clip on return. The clip keeps the two straight shadow strips below
    // within the rounded corners.
    juce::Graphics::ScopedSaveState state (g);
    juce::Path clip;
    clip.addRoundedRectangle (inside, cornerRadius - 1.0f);
    g.reduceClipRegion (clip);
    // Shadows 10 pixels deep at the top and 6 at the left make the floor look sunk, lit from the
    // upper left.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.35f), 0.0f, inside.getY(),
                                             juce::Colours::transparentBlack, 0.0f, inside.getY() + 10.0f, false));
    g.fillRect (inside.withHeight (10.0f));
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.18f), inside.getX(), 0.0f,
                                             juce::Colours::transparentBlack, inside.getX() + 6.0f, 0.0f, false));
    g.fillRect (inside.withWidth (6.0f));
}

void paintVignette (juce::Graphics& g, juce::Rectangle<float> area, float strength)
{
    const auto centre = area.getCentre();
    // The gradient's radius reaches the corner, where the full strength applies. In a 200-pixel
    // square it is 141 pixels, clear out to about 78, and the middle of each side gets roughly 35%
    // of the strength.
    juce::ColourGradient shadow (juce::Colours::transparentBlack, centre, juce::Colours::black.withAlpha (strength),
                                 area.getTopLeft(), true);
    shadow.addColour (0.55, juce::Colours::transparentBlack);
    g.setGradientFill (shadow);
    g.fillRect (area);
}
} // namespace Surfaces
