/*
 * Paints four pictures in memory and hands each to the output as a PNG. Each starts from a flat
 * colour, over the whole rectangle or only inside the ellipse, then takes brightness offsets and
 * noise from Surfaces. The offsets are worked out per pixel from polar coordinates scaled to the
 * image, so the light follows the stretched circle.
 */
#include "TurntableImages.h"

#include "Surfaces.h"

namespace
{
constexpr int smallWidth = 255, smallHeight = 118, width = 510, height = 236;

// Position in the image's ellipse: radius 1 on its rim, angle clockwise from 12 o'clock.
struct Polar
{
    float radius, angle;
};

// Pixel centres map to -1..1 on both axes, hence the half added. Passing (u, -v) to atan2 puts 0
// at the top, +pi/2 at the right and -pi/2 at the left. Corners reach a radius of about 1.41.
Polar polarAt (int x, int y, int w, int h)
{
    const float u = ((float) x + 0.5f) / (float) w * 2.0f - 1.0f;
    const float v = ((float) y + 0.5f) / (float) h * 2.0f - 1.0f;
    return { std::hypot (u, v), std::atan2 (u, -v) };
}

// Light from the upper left glints on the grooves along one diameter.
float sheen (float angle, float sharpness)
{
    // abs lights both ends of the diameter: the peaks lie at -36 and 144 degrees. A higher
    // sharpness narrows them.
    return std::pow (std::abs (std::cos (angle + juce::MathConstants<float>::pi * 0.2f)), sharpness);
}

juce::Image filledEllipse (int w, int h, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.setColour (colour);
    g.fillEllipse (image.getBounds().toFloat());
    return image;
}

juce::Image drawDiscTexture()
{
    juce::Image image (juce::Image::ARGB, smallWidth, smallHeight, true);
    juce::Graphics (image).fillAll (juce::Colour (0xff1d1d21));
    Surfaces::shade (image, image.getBounds(), [] (int x, int y) {
        return -6.0f * polarAt (x, y, smallWidth, smallHeight).radius; // a shade darker towards the rim
    });
    Surfaces::addGrain (image, image.getBounds(), 5.0f, 21);
    return image;
}

juce::Image drawGrooves()
{
    auto image = filledEllipse (width, height, juce::Colour (0xff1e1e22));
    juce::Random random (22);
    // The programme's loud and quiet passages show as wider and narrower bands.
    std::vector<float> bands (400);
    float level = 0.0f;
    for (size_t i = 0, next = 0; i < bands.size(); ++i)
    {
        if (i == next)
        {
            level = random.nextFloat();
            // A level holds for 1 to 12 of the 400 radius steps.
            next += 1 + (size_t) random.nextInt (12);
        }
        bands[i] = level;
    }
    Surfaces::shade (image, image.getBounds(), [&] (int x, int y) {
        const auto p = polarAt (x, y, width, height);
        // Corner pixels lie beyond radius 1, where the index would pass the end: 1.2 gives 480,
        // held to 399.
        const auto band = bands[(size_t) juce::jlimit (0, (int) bands.size() - 1, (int) (p.radius * (float) bands.size()))];
        // On the glint a band of 1 gains 10 + 70 + 14 = 94 levels, a band of 0 still 28 + 14 = 42.
        return 10.0f * band + 70.0f * sheen (p.angle, 24.0f) * (0.4f + 0.6f * band) + 14.0f * sheen (p.angle, 3.0f);
    });
    Surfaces::brushCircularly (image, image.getBounds().toFloat(), 3.0f, 25); // the grooves themselves
    return image;
}

juce::Image drawLacquer()
{
    auto image = filledEllipse (width, height, juce::Colour (0xff1b1b1f));
    Surfaces::shade (image, image.getBounds(), [] (int x, int y) {
        const auto p = polarAt (x, y, width, height);
        return 10.0f * sheen (p.angle, 6.0f) * (1.0f - 0.5f * p.radius);
    });
    Surfaces::addGrain (image, image.getBounds(), 1.5f, 23);
    return image;
}

juce::Image drawPlatter()
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics (image).fillAll (juce::Colour (0xff8c8e93));
    Surfaces::brushCircularly (image, image.getBounds().toFloat(), 10.0f, 24);
    Surfaces::shade (image, image.getBounds(), [] (int x, int y) {
        const auto p = polarAt (x, y, width, height);
        // Runs from -20 away from the glint to +25 at its peak.
        return 45.0f * sheen (p.angle, 10.0f) - 20.0f;
    });
    return image;
}
} // namespace

void drawTurntableImages (ImageOutput& output)
{
    // The names repeat the sizes set above, so both must change together.
    output.writePng ("turntableDisc_255x118.png", drawDiscTexture());
    output.writePng ("turntableGrooves_510x236.png", drawGrooves());
    output.writePng ("turntableLacquer_510x236.png", drawLacquer());
    output.writePng ("turntablePlatter_510x236.png", drawPlatter());
}
