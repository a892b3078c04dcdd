#pragma once

#include <juce_core/juce_core.h>

// The rule for preset names: at most 32 characters of a small alphabet. The name
// dialogs restrict typing to it, and names read from files are cleaned the same way.
struct PresetName
{
    static constexpr int maxLength = 32;
    static constexpr const char* allowedCharacters =
        "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ()-+,";

    // The text as the dialogs would take it: other characters dropped, cut to the
    // maximum length, trimmed. Empty when nothing usable is left.
    static juce::String clean (const juce::String& text)
    {
        return text.retainCharacters (allowedCharacters).substring (0, maxLength).trim();
    }
};
