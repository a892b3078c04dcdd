/*
 * Paints the editor's backdrop in layers, from bitmaps and path data linked into the binary. paint
 * asks backdropFor for the bitmap of the current view and scale, and the inspection views stop
 * there. The main view goes on to add the panels, the outlines from fittedLogo and the text.
 * Positions are written for scale 1.0 and multiplied by the scale as they are used, so a new
 * element needs the same factor to line up with the others.
 */
#include "product/editor/Background.h"

#include "BinaryData.h"
#include "ui/foundations/EmbeddedFonts.h"

namespace
{
// ImageCache finds the image by the address of its data, so repeated paints do not decode the PNG
// again while the cached copy lives.
juce::Image cached (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

// The outline keeps its proportions: it is centred in area and may leave a margin on two sides.
juce::Path loadFitted (const char* data, int size, juce::Rectangle<float> area)
{
    juce::Path path;
    path.loadPathFromData (data, (size_t) size);
    path.scaleToFit (area.getX(), area.getY(), area.getWidth(), area.getHeight(), true);
    return path;
}

// Each rectangle is multiplied by s as a whole, origin included.
juce::Rectangle<float> scaledArea (float x, float y, float w, float h, float s)
{
    return { x * s, y * s, w * s, h * s };
}

// Nearest whole pixel for non-negative input, halves going up: 209 at 1.25 is 261.25 and gives
// 261, 455 at 1.5 is 682.5 and gives 683.
int rounded (float n, float s)
{
    return (int) (n * s + 0.5f);
}
} // namespace

juce::Image Background::backdropFor (bool inspection, float scale)
{
    using namespace BinaryData;

    if (inspection)
    {
        // Comparing floats for equality works here because 1.25 and 1.5 are exact in binary;
        // 1.2499 would fall through to the 1.0 bitmap.
        if (scale == 1.25f)
            return cached (editorBackgroundInspection_1370x830_png, editorBackgroundInspection_1370x830_pngSize);
        if (scale == 1.5f)
            return cached (editorBackgroundInspection_1644x996_png, editorBackgroundInspection_1644x996_pngSize);
        return cached (editorBackgroundInspection_1096x664_png, editorBackgroundInspection_1096x664_pngSize);
    }

    if (scale == 1.25f)
        return cached (editorBackgroundMain_1370x830_png, editorBackgroundMain_1370x830_pngSize);
    if (scale == 1.5f)
        return cached (editorBackgroundMain_1644x996_png, editorBackgroundMain_1644x996_pngSize);
    return cached (editorBackgroundMain_1096x664_png, editorBackgroundMain_1096x664_pngSize);
}

Background::Logo Background::fittedLogo (float s)
{
    using namespace BinaryData;
    return { loadFitted (logoMark_path, logoMark_pathSize, scaledArea (16, 18, 43, 35, s)),
             loadFitted (logoLettering_path, logoLettering_pathSize, scaledArea (68, 18, 151, 21, s)),
             loadFitted (logoMaker_path, logoMaker_pathSize, scaledArea (68, 43, 152, 10, s)) };
}

void Background::paint (juce::Graphics& g)
{
    const float s = scale;
    g.drawImage (backdropFor (inspectionView, s), getLocalBounds().toFloat(),
                 juce::RectanglePlacement::centred | juce::RectanglePlacement::doNotResize);

    if (inspectionView)
        return;

    g.setColour (juce::Colour (0x0affffff));
    for (float x : { 484.0f, 1000.0f })
        g.fillRect (rounded (x, s), rounded (209, s), rounded (134, s), rounded (455, s));

    const auto logo = fittedLogo (s);
    g.setColour (juce::Colour (0xfff0f0f0));
    g.fillPath (logo.mark);
    g.fillPath (logo.lettering);
    g.setColour (juce::Colour (0xff707070));
    g.fillPath (logo.maker);

    g.setFont (makeBoldFont (13.0f * s));
    g.setColour (juce::Colour (0xfff0f0f0));
    g.drawText ("REF", juce::Rectangle<float> (224 * s, 15 * s, 21 * s, 13 * s), juce::Justification::left, true);
}
