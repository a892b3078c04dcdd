#pragma once

#include <optional>

#include "framework/core/ParamController.h"

// The plug-in state as text, the form it travels in through the clipboard and share
// codes: one line of XML without a declaration, a single element named after the
// product (display name without spaces) holding one attribute per stored parameter
// (its value text) and then the string states. "_Partial_" = "1" marks a text that
// sets only the parameters it names; "_preset_name" names a user preset to create.
namespace StateText
{
// Longer pasted texts are refused before they are parsed.
constexpr int maxBytes = 64 * 1024;

// The root element of a pasted text or share code (ExternalXml, at most maxBytes);
// null when refused.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

juce::String rootTag (const ProductInfo& product);

// The menu items that copy and paste the state, naming the key that does it here
// (Cmd on a Mac, Ctrl elsewhere).
juce::String copyMenuText();
juce::String pasteMenuText();

// The complete current state (under the parameter lock).
juce::String write (ParamController& controller);

struct Pasted
{
    PresetState state;
    juce::String presetName; // trimmed "_preset_name"; empty when absent
};

// Reads a pasted text into a state ready to apply: values of parameters the text
// does not name, defaults, and string states it does not carry stay as they are now;
// values outside a parameter's range are clamped. Refused (nullopt) when the text is
// refused by parse, has another root, or names a parameter with a text that
// reads as no finite number.
std::optional<Pasted> read (ParamController& controller, const juce::String& text);
} // namespace StateText
