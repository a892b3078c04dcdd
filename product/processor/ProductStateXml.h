#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "framework/core/ParamList.h"
#include "product/processor/DiscSideEntry.h"

// The disc project as the host state carries it: the sides with their settings, spans
// and markers, each side's recorded data, the selection, the seed and the project name.
struct DiscProjectState
{
    bool implicitSide = false; // one side that is the live state itself, no entries
    std::vector<DiscSideEntry> sides;
    std::vector<juce::MemoryBlock> audio, levels; // one per side; one for the implicit side
    int selectedSide = 0;
    int seed = 0;
    juce::String projectName;
};

// The disc project's attributes and "disc_sides" element in the processor's state
// properties ("side_count", "side_selected", "seed", "projectName", the recorded data
// as "audio_slots_v1" and "levels_slots_v1", one "side_entry" per side).
namespace ProductStateXml
{
// Sides a state restores at most, the longest span of one (what a coarse set holds) and
// of all together: every second of a side costs memory and placement time at once.
inline constexpr int maximumSides = 26;
extern const double maximumSideSeconds;
inline constexpr double maximumProjectSeconds = 4.0 * 3600.0;
inline constexpr int maximumSeed = 9999998;

// JUCE's memory block text: the size, a dot and 6 bits per character.
juce::String encodeBlock (const juce::MemoryBlock& block);
// The block of such a text; empty when the text is not one, or its size prefix does
// not match the number of characters that follow.
juce::MemoryBlock decodeBlock (const juce::String& text);

// The leading decimal integer of text as atoi reads it, clamped to [low, high]; 0 (or
// the nearest bound) when there is none.
int readLeadingInteger (const juce::String& text, int low, int high);

// Writes project into properties, replacing any earlier disc project there.
void write (const DiscProjectState& project, const ParamList& parameters, juce::XmlElement& properties);

// The project in properties, validated: the side count is at most the number of
// "side_entry" elements and maximumSides (0 or less: the implicit side), side times
// are ordered, at most maximumSideSeconds apart and together at most
// maximumProjectSeconds long (later sides are shortened), the seed and the selection are
// clamped to their ranges and side values that do not read are the defaults.
// parameters is read only (the caller holds the parameter lock).
DiscProjectState read (const juce::XmlElement& properties, const ParamList& parameters);
} // namespace ProductStateXml
