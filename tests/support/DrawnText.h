#pragma once

#include <vector>

#include "support/RecordingRenderer.h"

namespace testsupport
{
// The glyph numbers a renderer drew, in drawing order.
inline std::vector<int> drawnGlyphs (const RecordingRenderer& renderer)
{
    std::vector<int> glyphs;
    for (const auto& op : renderer.ofKind (RecordingRenderer::Kind::glyph))
        glyphs.push_back (op.glyph);
    return glyphs;
}

// The glyph numbers that drawing texts one after another in font leaves on the
// canvas: white space draws nothing.
inline std::vector<int> glyphsOf (const juce::Font& font, const juce::StringArray& texts)
{
    std::vector<int> glyphs;
    for (const auto& text : texts)
    {
        juce::Array<int> numbers;
        juce::Array<float> offsets;
        font.getGlyphPositions (text.removeCharacters (" \n"), numbers, offsets);
        glyphs.insert (glyphs.end(), numbers.begin(), numbers.end());
    }
    return glyphs;
}
} // namespace testsupport
