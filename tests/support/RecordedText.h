#pragma once

#include <vector>

#include "support/RecordingRenderer.h"

namespace testsupport
{
// A line of text read back from the glyphs of a recording.
struct RecordedText
{
    juce::String text;
    juce::Point<float> origin; // the first glyph's origin: its left edge on the baseline
    float right = 0.0f;        // where the last glyph's advance ends
    float fontHeight = 0.0f;
};

// The texts drawn on a recording, in drawing order. Glyphs on one baseline form one text
// until the next glyph starts more than a font height after the previous one. Glyphs are
// read back through the characters of alphabet; others read as '?'.
std::vector<RecordedText> recordedTexts (const RecordingRenderer& renderer, const juce::String& alphabet);

// Just the strings of recordedTexts.
juce::StringArray recordedStrings (const RecordingRenderer& renderer, const juce::String& alphabet);
} // namespace testsupport
