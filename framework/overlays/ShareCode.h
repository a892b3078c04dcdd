#pragma once

#include <juce_core/juce_core.h>

// A share code is the state text (StateText) that Copy State puts on the clipboard,
// optionally carrying the name of the preset it should become.
namespace ShareCode
{
// code with name written in as the root's first attribute (_preset_name="name"),
// replacing a name written in before; an empty name takes it out again.
juce::String applyPresetName (const juce::String& code, const juce::String& name);

// The e-mail that carries code between two marker lines, as a "mailto:" address
// without a recipient.
juce::String mailto (const juce::String& code);
} // namespace ShareCode
