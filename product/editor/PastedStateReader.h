#pragma once

#include <optional>

#include "framework/core/ParamManager.h"
#include "framework/core/PresetState.h"

// Reads a state text from the clipboard or a share code the way a stored preset is read,
// after the checks any outside text must pass: at most 64 KiB, one element with the
// product's root tag, no non-finite number; values outside a parameter's range are
// clamped into it. A share code's preset name is taken out: it names a preset to create,
// never a string state.
class PastedStateReader
{
public:
    static constexpr int maxTextBytes = 64 * 1024;
    static constexpr const char* rootTag = "VMRGravoraREF";
    static constexpr const char* presetNameKey = "_preset_name";

    struct Result
    {
        PresetState state;
        juce::String presetName; // empty when the text named none
    };

    static std::optional<Result> read (const juce::String& text, const ParamManager& manager);

private:
    static bool hasNonFiniteNumber (const juce::XmlElement& element, const ParamManager& manager);
};
