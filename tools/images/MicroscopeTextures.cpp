/*
 * Computes room faces pixel by pixel and draws a disc label with vector graphics. For a face,
 * drawFace() blends a centre colour into the rim colour, adds the light of its panels through
 * litBy(), then lays grain over the result. The small face functions differ only in the colours,
 * panels and seed they pass. Seeds are fixed, so the random parts repeat from run to run. Opaque
 * faces go out as JPEG, while the reflectivity faces and the label, which needs its transparent
 * corners, are PNG.
 */
#include "MicroscopeTextures.h"

#include "BrandMark.h"
#include "OneBitPng.h"
#include "Surfaces.h"

namespace
{
constexpr int faceSize = 1024, reflectivitySize = 256, labelSize = 2048;

// Plain float colour for adding up light. Sums may pass 1; drawFace() caps them when it writes the
// pixel.
struct Rgb
{
    float r, g, b;
    Rgb operator+ (Rgb o) const { return { r + o.r, g + o.g, b + o.b }; }
    Rgb operator* (float k) const { return { r * k, g * k, b * k }; }
};

// A glowing panel in face coordinates (-1 .. 1 across the face).
struct LightPanel
{
    juce::Rectangle<float> box;
    Rgb colour;
    // Distance in face units over which the light outside the panel drops to 1/e, about 37%.
    float glow;
};

// Every face fades to one rim colour and is symmetric about its middle, so the cube's seams
// do not show however the cube map turns a face.
const Rgb rim { 0.14f, 0.15f, 0.165f };

// Signed distance to a box with rounded corners: negative inside, 0 on the edge, positive outside.
// For a box from -0.42 to 0.42 both ways with corner 0.04, the point (0.5, 0) gives qx = 0.12 and
// qy = -0.38, hence 0.12 - 0.04 = 0.08. The middle gives -0.38 - 0.04 = -0.42.
float roundedBoxDistance (float u, float v, juce::Rectangle<float> box, float corner)
{
    const float qx = std::abs (u - box.getCentreX()) - box.getWidth() * 0.5f + corner;
    const float qy = std::abs (v - box.getCentreY()) - box.getHeight() * 0.5f + corner;
    return std::hypot (juce::jmax (qx, 0.0f), juce::jmax (qy, 0.0f)) + juce::jmin (juce::jmax (qx, qy), 0.0f) - corner;
}

Rgb litBy (const std::vector<LightPanel>& panels, float u, float v)
{
    Rgb light {};
    for (const auto& panel : panels)
    {
        const float d = roundedBoxDistance (u, v, panel.box, 0.04f);
        // A soft edge 0.006 wide, about three pixels of a 1024-pixel face: 1 from 0.003 inside,
        // 0.5 on the edge, 0 from 0.003 outside.
        const float body = juce::jlimit (0.0f, 1.0f, 0.5f - d / 0.006f);
        // Full brightness from 0.1 inside the edge inwards, falling to 88% at the edge.
        const float falloff = 1.0f - 0.12f * juce::jlimit (0.0f, 1.0f, 1.0f + d / 0.1f); // dimmer at its edges
        // The glow is a constant 0.22 inside the panel and fades exponentially outside it, so
        // there is no jump at the edge.
        light = light + panel.colour * (body * falloff + 0.22f * std::exp (-juce::jmax (d, 0.0f) / panel.glow));
    }
    return light;
}

// Thin seams of a diffuser grid across the ceiling panel.
float diffuserSeams (float u, float v)
{
    // A seam lies at each multiple of 0.25 and reaches 0.00625 to either side, about six pixels in
    // all. t = 0.25 scales to 1.0 and is on a seam; t = 0.3 scales to 1.2 and is not.
    const auto seam = [] (float t) { return std::abs (t * 4.0f - std::round (t * 4.0f)) < 0.025f ? 1.0f : 0.0f; };
    return juce::jmax (seam (u), seam (v));
}

juce::Image drawFace (Rgb centre, const std::vector<LightPanel>& panels, bool seams, juce::int64 seed)
{
    juce::Image image (juce::Image::RGB, faceSize, faceSize, false);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < faceSize; ++y)
        for (int x = 0; x < faceSize; ++x)
        {
            // Sampling at pixel centres keeps the face symmetric: columns 0 and 1023 give about
            // -0.999 and 0.999.
            const float u = ((float) x + 0.5f) / faceSize * 2.0f - 1.0f;
            const float v = ((float) y + 0.5f) / faceSize * 2.0f - 1.0f;
            // The larger of the two distances makes the fade square, so it nears 1 along the whole
            // border and not just in the corners. Halfway out it is 0.5^1.5, about 0.35.
            const float towardsRim = std::pow (juce::jmax (std::abs (u), std::abs (v)), 1.5f);
            auto colour = centre * (1.0f - towardsRim) + rim * towardsRim + litBy (panels, u, v);
            // panels.front() is read only when seams is set, so a face with seams needs at least
            // one panel, while a face without them may pass none.
            if (seams && roundedBoxDistance (u, v, panels.front().box, 0.04f) < 0.0f)
                colour = colour * (1.0f - 0.45f * diffuserSeams (u, v));
            pixels.setPixelColour (x, y, juce::Colour::fromFloatRGBA (juce::jmin (colour.r, 1.0f), juce::jmin (colour.g, 1.0f),
                                                                      juce::jmin (colour.b, 1.0f), 1.0f));
        }
    Surfaces::addGrain (image, image.getBounds(), 1.5f, seed);
    return image;
}

juce::Image drawWalls()
{
    return drawFace ({ 0.19f, 0.2f, 0.215f }, { { { -0.42f, -0.42f, 0.84f, 0.84f }, { 0.95f, 0.9f, 0.84f }, 0.2f } }, false, 31);
}

juce::Image drawStripLightWall()
{
    const Rgb cool { 0.9f, 0.95f, 1.0f };
    // The strips mirror each other, spanning -0.62 to -0.42 and 0.42 to 0.62, which keeps the face
    // symmetric.
    return drawFace ({ 0.17f, 0.18f, 0.2f },
                     { { { -0.62f, -0.74f, 0.2f, 1.48f }, cool, 0.12f }, { { 0.42f, -0.74f, 0.2f, 1.48f }, cool, 0.12f } },
                     false, 32);
}

juce::Image drawCeiling()
{
    return drawFace ({ 0.2f, 0.21f, 0.225f }, { { { -0.5f, -0.5f, 1.0f, 1.0f }, { 1.0f, 1.0f, 1.0f }, 0.25f } }, true, 33);
}

juce::Image drawFloor()
{
    return drawFace ({ 0.05f, 0.052f, 0.058f }, {}, false, 34);
}

juce::Image drawReflectiveFloor()
{
    juce::Image image (juce::Image::RGB, reflectivitySize, reflectivitySize, false);
    juce::Random random (35);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < reflectivitySize; ++y)
        for (int x = 0; x < reflectivitySize; ++x)
        {
            const float fromCentre = std::hypot ((float) x - 127.5f, (float) y - 127.5f) / 181.0f;
            // Grey falls from 12 in the middle to about 7 in the corners, some 180 pixels out,
            // with up to 1 of noise either way. The pixel order decides which random value each
            // one gets, so changing the loops changes the picture.
            const int level = juce::jlimit (5, 14, juce::roundToInt (12.0f - 5.0f * fromCentre + random.nextFloat() * 2.0f - 1.0f));
            pixels.setPixelColour (x, y, juce::Colour::greyLevel ((float) level / 255.0f));
        }
    return image;
}

// Centres the path's bounds on centreX and moves its y = 0 to the baseline. The path is taken by
// value, so the caller's copy stays where it was.
void fillCentred (juce::Graphics& g, juce::Path path, float centreX, float baseline)
{
    path.applyTransform (juce::AffineTransform::translation (centreX - path.getBounds().getCentreX(), baseline));
    g.fillPath (path);
}

// A record label on graphite: the mark and the maker above the spindle hole, the product
// below it, the label drawn in the circle inscribed in the square.
juce::Image drawLabel (const GeneratorFonts& fonts)
{
    juce::Image image (juce::Image::ARGB, labelSize, labelSize, true);
    juce::Graphics g (image);
    const float radius = labelSize * 0.5f;
    const juce::Point<float> centre (radius, radius);
    const juce::Colour ink (0xffe9ebef), quiet (0xff9aa0a9);

    juce::Path disc;
    disc.addEllipse (image.getBounds().toFloat());
    // From here on the drawing is confined to the disc, and the corners keep the transparent
    // pixels the image was cleared to.
    g.reduceClipRegion (disc);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff272a30), centre, juce::Colour (0xff191b1f),
                                             centre.translated (radius, 0.0f), true));
    g.fillAll();
    g.setColour (juce::Colours::white.withAlpha (0.045f));
    // Twelve faint rings, 6 pixels apart, from 93% of the radius to just short of the rim. The
    // accent circle below lies inside them at 90.5%.
    for (float r = radius * 0.93f; r < radius; r += 6.0f)
        g.drawEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (centre), 1.5f);
    g.setColour (BrandMark::accent.withAlpha (0.85f));
    g.drawEllipse (juce::Rectangle<float> (radius * 1.81f, radius * 1.81f).withCentre (centre), 5.0f);

    const auto markSquare = juce::Rectangle<float> (radius * 0.26f, radius * 0.26f).withCentre (centre.translated (0.0f, -radius * 0.6f));
    g.setColour (ink);
    g.fillPath (BrandMark::createDisc (markSquare));
    g.setColour (BrandMark::accent);
    g.fillPath (BrandMark::createStylus (markSquare));

    g.setColour (ink);
    fillCentred (g, createTextPath (fonts.semiBold (radius * 0.115f), "VELTMOOR", 0.35f), centre.x, centre.y - radius * 0.3f);
    g.setColour (quiet);
    const auto side = fonts.regular (radius * 0.065f);
    fillCentred (g, createTextPath (side, "STEREO", 0.25f), centre.x - radius * 0.48f, centre.y + radius * 0.022f);
    fillCentred (g, createTextPath (side, "33 1/3 RPM", 0.12f), centre.x + radius * 0.48f, centre.y + radius * 0.022f);
    fillCentred (g, createTextPath (fonts.light (radius * 0.06f), "REFERENCE LACQUER MASTER", 0.3f), centre.x,
                 centre.y + radius * 0.6f);

    auto product = createTextPath (fonts.bold (radius * 0.21f), "GRAVORA", 0.06f);
    auto edition = createTextPath (fonts.bold (radius * 0.21f), "REF", 0.06f);
    const float gap = radius * 0.05f;
    // The two words are centred as one line with the gap between them. With widths of 600 and 240
    // and a gap of 51.2, the line is 891.2 wide and starts 445.6 left of the centre.
    const float left = centre.x - (product.getBounds().getWidth() + gap + edition.getBounds().getWidth()) * 0.5f;
    product.applyTransform (juce::AffineTransform::translation (left - product.getBounds().getX(), centre.y + radius * 0.43f));
    // Uses the product's bounds after its move, so the two transforms must stay in this order.
    edition.applyTransform (juce::AffineTransform::translation (product.getBounds().getRight() + gap - edition.getBounds().getX(),
                                                                centre.y + radius * 0.43f));
    g.setColour (ink);
    g.fillPath (product);
    g.setColour (BrandMark::accent);
    g.fillPath (edition);

    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.drawEllipse (juce::Rectangle<float> (radius * 0.34f, radius * 0.34f).withCentre (centre), 3.0f);
    const auto hole = juce::Rectangle<float> (radius * 0.15f, radius * 0.15f).withCentre (centre);
    g.setColour (juce::Colour (0xff0b0c0e));
    g.fillEllipse (hole);
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.drawEllipse (hole, 3.0f);
    return image;
}
} // namespace

void drawMicroscopeTextures (ImageOutput& output, const GeneratorFonts& fonts)
{
    output.writeJpeg ("microscopeEnvironmentWalls.jpg", drawWalls());
    output.writeJpeg ("microscopeEnvironmentStripLights.jpg", drawStripLightWall());
    output.writeJpeg ("microscopeEnvironmentCeiling.jpg", drawCeiling());
    output.writeJpeg ("microscopeEnvironmentFloor.jpg", drawFloor());
    // The callback picks colour 0 for every pixel, so the face is plain black and the second
    // colour appears only in the palette.
    output.writeBytes ("microscopeReflectivityBlack.png",
                       encodeOneBitPng (reflectivitySize, reflectivitySize, juce::Colours::black, juce::Colour (0xffeeeeee),
                                        [] (int, int) { return false; }));
    output.writePng ("microscopeReflectivityFloor.png", drawReflectiveFloor());
    output.writePng ("microscopeLabel.png", drawLabel (fonts));
}
