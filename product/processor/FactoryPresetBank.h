#pragma once

#include "framework/core/ParamManager.h"

// The presets the product ships with: an XML text whose root holds "preset"
// elements, each with "_Name_", optionally "_No_" (the preset number) and
// "_Deleted_", and the values in a child named after the maker (or on itself).
namespace FactoryPresetBank
{
// The bank compiled into the plug-in.
juce::String embeddedText();

// Gives every slot its generated name and the live values, reads bankText into
// the slots and makes slot 0 live with its values as the parameters' defaults.
// Presets without a number take the next slot in order; a text that does not
// parse leaves the slots as generated.
void fill (ParamManager& manager, const juce::String& bankText);
} // namespace FactoryPresetBank
