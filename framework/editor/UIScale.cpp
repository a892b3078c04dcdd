/*
 * Turns stored setting texts into clamped numbers, writes scales back as text and rounds scaled
 * sizes to whole pixels.
 */
#include "framework/editor/UIScale.h"

#include <cmath>

float UIScale::parse (const juce::String& text, float maximum)
{
    const auto value = text.replaceCharacter (',', '.').getFloatValue();
    return std::isfinite (value) ? juce::jlimit (1.0f, maximum, value) : 1.0f;
}

float UIScale::snap (float scale)
{
    return scale == 1.25f || scale == 1.5f ? scale : 1.0f;
}

int UIScale::scaled (float size, float scale)
{
    // Halves round up: 22 at 1.25 is 27.5, which gives 28.
    return (int) std::floor (size * scale + 0.5f);
}

juce::String UIScale::toText (float scale)
{
    return juce::String::formatted ("%.*f", 2, (double) scale);
}

int UIScale::parseFrameRate (const juce::String& text)
{
    return juce::jlimit (5, 100, text.trim().getIntValue());
}
