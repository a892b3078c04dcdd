#pragma once

#include <juce_core/juce_core.h>

// The editor's three scales and the texts they are stored as.
struct UIScale
{
    // A stored scale text: "," reads as ".", a text that is no number reads as 0, and
    // the value is clamped to 1.0..maximum (not snapped).
    static float parse (const juce::String& text, float maximum);
    // 1.25 and 1.5 stay; every other value becomes 1.0.
    static float snap (float scale);
    // floor (size x scale + 0.5): every layout size of the shell.
    static int scaled (float size, float scale);
    // The toolbar strip's height: 28, 35 or 42.
    static int toolbarHeight (float scale) { return scaled (28.0f, scale); }
    // "1.00", "1.25", "1.50".
    static juce::String toText (float scale);

    // A stored frame-rate text: its integer value (0 when not numeric) clamped to 5..100.
    static int parseFrameRate (const juce::String& text);
};
