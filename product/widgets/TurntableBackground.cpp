/*
 * Paints the platter from back to front: the side wall, then the top ellipse, then the image and
 * the mat grooves clipped to that ellipse. All measures are shares of the component's width and
 * height, apart from small fixed pixel offsets.
 */
#include "product/widgets/TurntableBackground.h"

#include "BinaryData.h"

namespace
{
juce::Image platterImage()
{
    return juce::ImageCache::getFromMemory (BinaryData::turntablePlatter_510x236_png, BinaryData::turntablePlatter_510x236_pngSize);
}

// The seven concentric grooves of the mat around the spindle.
juce::Path matGrooves (float w, float h)
{
    juce::Path rings;
    for (int k = 1; k <= 7; ++k)
    {
        const auto ringWidth = (float) k * w / 8.0f;
        const auto box = juce::Rectangle<float> (ringWidth, (float) k * 0.105f * h - 1.0f).withCentre ({ w / 2.0f, 0.45f * h - 1.8f });
        // The hole is 0.03 * w narrower than its ring, whatever k is, so the grooves are equally
        // thick at the sides. With w = 400, ring 4 is 200 wide, the proportion is 0.94 and the
        // hole is 188 wide.
        rings.addPieSegment (box, 0.0f, juce::MathConstants<float>::twoPi, 1.0f - 0.03f * w / ringWidth);
    }
    return rings;
}
} // namespace

void TurntableBackground::setScale (float newScale, bool force)
{
    ScalableComp::setScale (newScale, force);
    repaint();
}

void TurntableBackground::paint (juce::Graphics& g)
{
    if (! isShowing())
        return;

    const auto w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> base (0.0f, 0.16f * h, w, 0.84f * h);
    const auto top = base.withY (0.03f * h);
    const auto platter = platterImage();

    g.setColour (juce::Colour (0xff111112));
    g.fillEllipse (base);
    g.setColour (juce::Colour (0xff3a3a3f));
    g.fillEllipse (base.translated (0.0f, -1.0f));
    g.setColour (juce::Colour (0xff303032));
    // Fills the wall between the widest lines of the two ellipses, at 0.45 and 0.58 of the height.
    g.fillRect (juce::Rectangle<float> (0.0f, 0.45f * h + 1.0f, w, 0.13f * h));

    juce::ColourGradient side (juce::Colour (0xff303032), 0.0f, 0.0f, juce::Colour (0xff303032), w, 0.0f, false);
    side.addColour (0.35, juce::Colour (0xff505054));
    g.setGradientFill (side);
    g.fillEllipse (base.translated (0.0f, -2.0f));
    g.setColour (juce::Colour (0xff3a3a3f));
    g.fillEllipse (top);

    juce::Path topSurface;
    topSurface.addEllipse (top);
    // Keeps the corners of the stretched rectangular image off the ellipse's surroundings.
    g.reduceClipRegion (topSurface);
    g.setOpacity (0.4f);
    g.drawImage (platter, top, juce::RectanglePlacement::stretchToFit);

    g.setColour (juce::Colours::black); // back to the default state; the clip stays
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    g.setFont (juce::Font());

    const auto grooves = matGrooves (w, h);
    g.reduceClipRegion (grooves);
    g.setColour (juce::Colour (0xcc202022));
    g.fillPath (grooves);
    g.setColour (juce::Colour (0xff3a3a3f));
    // The clip still holds the unshifted grooves, so this lower copy leaves a thin dark line along
    // their upper edges.
    g.fillPath (grooves, juce::AffineTransform::translation (0.0f, 1.5f));
    g.setOpacity (0.3f);
    g.drawImage (platter, { 2.5f, 0.03f * h - 0.8f, juce::jmax (w - 5.0f, 0.0f), juce::jmax (0.84f * h - 5.6f, 0.0f) },
                 juce::RectanglePlacement::stretchToFit);
}
