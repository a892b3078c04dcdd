/*
 * Turns recorded glyph drawing back into readable text. Glyph numbers mean nothing without their
 * font, so each glyph is looked up in a table built by laying out the alphabet in that glyph's
 * font. Neighbouring glyphs are then joined into runs, in drawing order.
 */
#include "support/RecordedText.h"

#include <map>

namespace testsupport
{
namespace
{
// Glyph number to character and advance, for one font.
struct GlyphTable
{
    GlyphTable (const juce::Font& font, const juce::String& alphabet)
    {
        for (auto c : alphabet)
        {
            juce::Array<int> numbers;
            juce::Array<float> offsets;
            font.getGlyphPositions (juce::String::charToString (c), numbers, offsets);
            // JUCE gives one offset more than there are glyphs, so the second is the advance.
            // Characters that don't map to exactly one glyph are left out and later read as '?'.
            if (numbers.size() == 1 && offsets.size() == 2)
                glyphs[numbers[0]] = { c, offsets[1] };
        }
    }

    std::map<int, std::pair<juce::juce_wchar, float>> glyphs;
};
} // namespace

std::vector<RecordedText> recordedTexts (const RecordingRenderer& renderer, const juce::String& alphabet)
{
    std::vector<RecordedText> texts;
    float lastX = 0.0f;
    for (const auto& op : renderer.ofKind (RecordingRenderer::Kind::glyph))
    {
        const GlyphTable table (op.font, alphabet);
        const auto found = table.glyphs.find (op.glyph);
        const auto c = found != table.glyphs.end() ? found->second.first : (juce::juce_wchar) '?';
        const float advance = found != table.glyphs.end() ? found->second.second : 0.0f;
        const float height = op.font.getHeight();

        // A run goes on while y is the same and x moves right by at most one font height. At
        // height 15 after x = 100, a glyph at 112 continues and one at 120 starts a new text.
        const bool continues = ! texts.empty() && texts.back().origin.y == op.glyphOrigin.y
                            && op.glyphOrigin.x >= lastX && op.glyphOrigin.x - lastX <= height;
        if (! continues)
            texts.push_back ({ {}, op.glyphOrigin, 0.0f, height });
        texts.back().text += juce::String::charToString (c);
        texts.back().right = op.glyphOrigin.x + advance;
        lastX = op.glyphOrigin.x;
    }
    return texts;
}

juce::StringArray recordedStrings (const RecordingRenderer& renderer, const juce::String& alphabet)
{
    juce::StringArray strings;
    for (const auto& t : recordedTexts (renderer, alphabet))
        strings.add (t.text);
    return strings;
}
} // namespace testsupport
