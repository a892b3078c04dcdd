// The fonts, palettes and glyphs every widget draws with.

#include "Gallery.h"
#include "ui/foundations/EmbeddedFonts.h"
#include "ui/foundations/FontAwesome.h"
#include "ui/foundations/Palettes.h"

namespace
{
// Row n starts at 8 + 31 * n and is 28 high, so ten faces fit in the height of 330 (the tenth ends
// at 315); an eleventh needs a taller picture.
const GalleryRegistration fonts ("foundations_fonts", [] (float scale)
{
    return gallery::draw (360, 330, scale, [scale] (juce::Graphics& g)
    {
        auto* store = EmbeddedFonts::getInstance();
        for (int face = 0; face < EmbeddedFonts::numFaces; ++face)
        {
            // A local font, so that setting the height leaves the shared store's face as it was.
            juce::Font font (store->faces[face]);
            font.setHeight (18.0f * scale);
            g.setFont (font);
            g.setColour (MainPalette[0]);
            g.drawText (font.getTypefaceStyle() + "  Lacquer 33 1/3 rpm", juce::Rectangle<float> (12.0f, 8.0f + 31.0f * (float) face, 336.0f, 28.0f) * scale,
                        juce::Justification::centredLeft);
        }
    });
});

const GalleryRegistration palettes ("foundations_palettes", [] (float scale)
{
    return gallery::draw (8 * 40, 6 * 40, scale, [scale] (juce::Graphics& g)
    {
        // Cells run left to right, eight to a row: index 35 falls in column 3, row 4, at (120,
        // 160) before scaling.
        auto swatch = [&g, scale] (int index, juce::Colour colour)
        {
            const auto area = juce::Rectangle<float> (40.0f * (float) (index % 8), 40.0f * (float) (index / 8), 40.0f, 40.0f) * scale;
            g.setColour (colour);
            g.fillRect (area.reduced (3.0f * scale));
            g.setColour (colour.contrasting());
            g.setFont (makeSemiBoldFont (11.0f * scale));
            g.drawText (juce::String (index), area, juce::Justification::centred);
        };
        for (int i = 0; i < 32; ++i)
            swatch (i, MainPalette[i]);
        // These are numbered on from the first palette, so ZonePalette[5] carries the number 37.
        for (int i = 0; i < 12; ++i)
            swatch (32 + i, ZonePalette[i]);
    });
});

const GalleryRegistration glyphs ("foundations_glyphs", [] (float scale)
{
    // The count of 17 is repeated in the picture's width and in the loop: a code added here needs
    // both changed. The drawing lambda holds this local array by reference, so it must run before
    // this function returns.
    const int codes[] = { 0xf00d, 0xf021, 0xf041, 0xf048, 0xf051, 0xf053, 0xf054, 0xf067, 0xf072,
                          0xf07e, 0xf0ad, 0xf0c7, 0xf0e7, 0xf10c, 0xf1f8, 0xf00c, 0xf111 };
    return gallery::draw (17 * 32, 40, scale, [scale, &codes] (juce::Graphics& g)
    {
        g.setColour (MainPalette[17]);
        for (int i = 0; i < 17; ++i)
            drawFontAwesomeGlyph (g, codes[i], 20.0f * scale, juce::Rectangle<float> (32.0f * (float) i, 4.0f, 32.0f, 32.0f) * scale);
    });
});
} // namespace
