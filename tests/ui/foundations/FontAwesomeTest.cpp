/*
 * Checks the icon font end to end: the embedded bytes, the shared typeface made from them, and the
 * glyphs drawn with it. Drawing goes into a Recording, which offers both the list of drawing
 * operations and the resulting image, so a glyph can be judged by its attributes and by its ink.
 * The typeface is shared state, and the last test releases it explicitly before it starts.
 */
#include <gtest/gtest.h>

#include "BinaryData.h"
#include "framework/core/TestProcessor.h"
#include "support/RecordingRenderer.h"
#include "ui/foundations/EmbeddedFonts.h"
#include "ui/foundations/FontAwesome.h"

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;

TEST (FontAwesome, TheFaceIsTheEmbeddedOpenTypeFont)
{
    // An OpenType font with CFF outlines begins with the four bytes "OTTO".
    EXPECT_EQ (juce::String (BinaryData::FontAwesome_otf, 4), "OTTO");
    auto face = getFontAwesomeTypeface();
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getName(), "FontAwesome");
    EXPECT_EQ (getFontAwesomeTypeface().get(), face.get());
    EXPECT_FLOAT_EQ (juce::Font (face).getHeight(), 14.0f);
}

TEST (FontAwesome, AGlyphIsDrawnCentredAtItsHeightInTheCurrentColour)
{
    Recording r (60, 60);
    r.g.setColour (juce::Colours::red);
    drawFontAwesomeGlyph (r.g, 0xf00c, 20.0f, { 10.0f, 10.0f, 40.0f, 40.0f });

    auto glyphs = r.renderer.ofKind (Kind::glyph);
    ASSERT_EQ (glyphs.size(), 1u);
    EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 20.0f);
    EXPECT_TRUE (glyphs[0].isColour (juce::Colours::red));
    EXPECT_EQ (r.g.getCurrentFont().getTypefacePtr().get(), getFontAwesomeTypeface().get());

    int inkLeft = 60, inkRight = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (r.image.getPixelAt (x, y).getAlpha() > 0x80)
                inkLeft = juce::jmin (inkLeft, x), inkRight = juce::jmax (inkRight, x);
    EXPECT_NEAR ((inkLeft + inkRight) / 2.0, 30.0, 2.0);
}

TEST (FontAwesome, CodePointsBeyondTheBasicPlaneAreOneCharacter)
{
    Recording r (60, 60);
    drawFontAwesomeGlyph (r.g, 0x1f600, 20.0f, { 0.0f, 0.0f, 60.0f, 60.0f });
    EXPECT_LE (r.renderer.ofKind (Kind::glyph).size(), 1u);
    // Four UTF-8 bytes and the terminating zero make 5.
    EXPECT_EQ (juce::String::charToString ((juce::juce_wchar) 0x1f600).toUTF8().sizeInBytes(), 5u);
}

TEST (FontAwesome, TheFaceIsReleasedWithTheLastProcessorAndMadeAgain)
{
    // Drops a face cached by an earlier test, so this one starts without it.
    releaseEmbeddedTypefaces();
    auto processor = std::make_unique<testprocessor::TestProcessor>();
    juce::Font held (getFontAwesomeTypeface());
    processor.reset();

    Recording r (40, 40);
    r.g.setColour (juce::Colours::white);
    r.g.setFont (held.withHeight (30.0f));
    r.g.drawText (juce::String::charToString (0xf111), 0, 0, 40, 40, juce::Justification::centred);
    EXPECT_EQ (r.image.getPixelAt (20, 20).getAlpha(), 0xff);

    // The held font keeps the old face alive, so its address cannot be reused and a different
    // pointer proves a new face.
    EXPECT_NE (getFontAwesomeTypeface().get(), held.getTypefacePtr().get());
}
