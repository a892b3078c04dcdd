#pragma once

#include <juce_core/juce_core.h>

class VeltmoorAudioProcessor;

// The state as one line of text: the current parameter values and string states in an
// element named after the product (the display name without spaces), without an XML
// declaration or a line break. It is what Copy State puts on the clipboard and what
// the share dialog shows.
namespace ShareCode
{
juce::String fromProcessor (VeltmoorAudioProcessor& processor);

// code with name written in as the root's first attribute (_preset_name="name"),
// replacing a name written in before; an empty name takes it out again.
juce::String applyPresetName (const juce::String& code, const juce::String& name);

// The e-mail that carries code between two marker lines, as a "mailto:" address
// without a recipient.
juce::String mailto (const juce::String& code);
} // namespace ShareCode
