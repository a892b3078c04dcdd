/*
 * Translates a DiscProjectState to and from the state properties. write stores either the implicit
 * side, whose recorded data sits on the properties element itself, or one entry per explicit side;
 * read chooses its branch from the side count and the entries it finds. Reading reports no errors:
 * counts, indices and times are clamped, and side values that do not read become defaults. Both
 * directions share the tag and key strings below, so changing one would leave earlier states
 * unread.
 */
#include "product/processor/ProductStateXml.h"

#include <cmath>

#include "framework/core/BlockText.h"
#include "product/processor/CoarsePlacementSet.h"

namespace ProductStateXml
{
const double maximumSideSeconds = (double) CoarsePlacementSet::maximumPointCount / discmodel::pointsPerSecond;

namespace
{
const juce::String discSidesTag ("disc_sides"), sideEntryTag ("side_entry");
// Used at two levels: on the properties element for the implicit side, on each entry for explicit
// ones.
const juce::String audioKey ("audio_slots_v1"), levelsKey ("levels_slots_v1");
const juce::String sideIndexKey ("ActiveDiscSide");

juce::String sideTimeKeys[] { SideStringKeys::begin, SideStringKeys::end, SideStringKeys::markers };

void writeSide (const DiscSideEntry& side, int index, const juce::MemoryBlock& audio, const juce::MemoryBlock& levels,
                const ParamList& parameters, juce::XmlElement& element)
{
    for (const int k : SideParameterIndices)
    {
        // values is indexed by the parameter index k itself, not by the position of k in
        // SideParameterIndices.
        const auto& parameter = parameters.getParameter (k);
        element.setAttribute (parameter.getName(), parameter.normalisedToText (side.values[(std::size_t) k]));
    }
    for (const auto& [key, text] : sideToStringStates (side))
        element.setAttribute (key, text);
    element.setAttribute (audioKey, encodeBlock (audio));
    element.setAttribute (levelsKey, encodeBlock (levels));
    // Lets readExplicitSides put the entry back in its place whatever the order of the elements.
    element.setAttribute (sideIndexKey, index);
}

// Begin and end in order, no further apart than a side can be, and within what is left
// of the project's time.
void clampSpans (std::vector<DiscSideEntry>& sides)
{
    double left = maximumProjectSeconds;
    for (auto& side : sides)
    {
        // An end before its begin becomes the begin. With 600 s left, a side from 100 to 1000 ends
        // at 700 at the latest; once the project's time is used up, later sides shrink to zero
        // length.
        side.end = juce::jlimit (side.begin, side.begin + std::min (maximumSideSeconds, left), side.end);
        left -= side.end - side.begin;
    }
}

void readSide (const juce::XmlElement& element, const ParamList& parameters, DiscSideEntry& side,
               juce::MemoryBlock& audio, juce::MemoryBlock& levels)
{
    for (const int k : SideParameterIndices)
    {
        const auto& parameter = parameters.getParameter (k);
        float x = 0.0f;
        // A missing attribute reads as empty text. The isfinite test keeps NaN and infinity out of
        // the normalised values, and the default has to be converted because it is in the
        // parameter's own unit.
        if (! parameter.textToNormalised (element.getStringAttribute (parameter.getName()), x) || ! std::isfinite (x))
            x = parameter.valueToNormalised (parameter.getDefaultValue());
        side.values[(std::size_t) k] = x;
    }
    for (const auto& key : sideTimeKeys)
        applyStringStateToSide (side, key, element.getStringAttribute (key));
    audio = decodeBlock (element.getStringAttribute (audioKey));
    levels = decodeBlock (element.getStringAttribute (levelsKey));
}

// Counts direct children with the entry tag, so that read can hold a stated side count against
// what is really there.
int countSideEntries (const juce::XmlElement& discSides)
{
    const auto entries = discSides.getChildWithTagNameIterator (sideEntryTag);
    return (int) std::distance (entries.begin(), entries.end());
}

void readExplicitSides (const juce::XmlElement& discSides, int n, const ParamList& parameters,
                        DiscProjectState& project)
{
    project.sides.assign ((std::size_t) n, DiscSideEntry {});
    project.audio.assign ((std::size_t) n, {});
    project.levels.assign ((std::size_t) n, {});
    // A later entry with the same index replaces an earlier one.
    for (const auto* element : discSides.getChildWithTagNameIterator (sideEntryTag))
    {
        // The limits lie one outside the valid range on both sides, so a bad index is skipped
        // instead of being clamped onto a real side. With n = 3, "7" gives 3 and "-5" gives -1,
        // and both fail the test below.
        const int i = readLeadingInteger (element->getStringAttribute (sideIndexKey), -1, n);
        if (juce::isPositiveAndBelow (i, n))
        {
            // Starts from a fresh entry, so nothing of an earlier one with the same index remains.
            project.sides[(std::size_t) i] = {};
            readSide (*element, parameters, project.sides[(std::size_t) i], project.audio[(std::size_t) i],
                      project.levels[(std::size_t) i]);
        }
    }
    // Waits until all entries are placed, because the project's time is shared out in side order,
    // not in element order.
    clampSpans (project.sides);
}
} // namespace

juce::String encodeBlock (const juce::MemoryBlock& block)
{
    return block.toBase64Encoding();
}

juce::MemoryBlock decodeBlock (const juce::String& text)
{
    // Checked first because fromBase64Encoding sizes the block from the text's own prefix before
    // it reads the characters.
    if (! BlockText::isWellFormed ({ text.toRawUTF8(), text.getNumBytesAsUTF8() }))
        return {};

    juce::MemoryBlock block;
    block.fromBase64Encoding (text);
    return block;
}

int readLeadingInteger (const juce::String& text, int low, int high)
{
    auto p = text.getCharPointer();
    while (p.isWhitespace())
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    std::int64_t magnitude = 0;
    // Capping at 2^40 on each digit keeps a long number from overflowing 64 bits, and is still far
    // beyond int, so the final clamp gives the right bound.
    for (; p.isDigit(); ++p)
        magnitude = std::min<std::int64_t> (magnitude * 10 + (*p - '0'), std::int64_t { 1 } << 40);
    return (int) juce::jlimit<std::int64_t> (low, high, negative ? -magnitude : magnitude);
}

void write (const DiscProjectState& project, const ParamList& parameters, juce::XmlElement& properties)
{
    // Removes every old element, not just the first: read takes the first one it finds, which
    // would be the old one.
    while (auto* old = properties.getChildByName (discSidesTag))
        properties.removeChildElement (old, true);

    if (project.implicitSide)
    {
        // A count of 0 is what sends read to the implicit branch.
        properties.setAttribute ("side_count", 0);
        const juce::MemoryBlock none;
        properties.setAttribute (audioKey, encodeBlock (project.audio.empty() ? none : project.audio[0]));
        properties.setAttribute (levelsKey, encodeBlock (project.levels.empty() ? none : project.levels[0]));
    }
    else
    {
        // Recorded data of an earlier implicit side would only ride along unread.
        properties.removeAttribute (audioKey);
        properties.removeAttribute (levelsKey);
        auto* discSides = properties.createNewChildElement (discSidesTag);
        // The data lists may be shorter than the sides; a side without data gets an empty block.
        for (std::size_t i = 0; i < project.sides.size(); ++i)
            writeSide (project.sides[i], (int) i, i < project.audio.size() ? project.audio[i] : juce::MemoryBlock(),
                       i < project.levels.size() ? project.levels[i] : juce::MemoryBlock(), parameters,
                       *discSides->createNewChildElement (sideEntryTag));
        properties.setAttribute ("side_count", (int) project.sides.size());
    }
    properties.setAttribute ("side_selected", project.selectedSide);
    properties.setAttribute ("seed", project.seed);
    properties.setAttribute ("projectName", project.projectName);
}

DiscProjectState read (const juce::XmlElement& properties, const ParamList& parameters)
{
    DiscProjectState project;
    const auto* discSides = properties.getChildByName (discSidesTag);
    int n = readLeadingInteger (properties.getStringAttribute ("side_count"), 0, maximumSides);
    // The smaller number wins: a count of 5 with 3 entries gives 3 sides, and entries with index 3
    // or above are then skipped.
    if (discSides != nullptr)
        n = std::min (n, countSideEntries (*discSides));

    if (discSides != nullptr && n > 0)
    {
        readExplicitSides (*discSides, n, parameters, project);
        project.selectedSide = readLeadingInteger (properties.getStringAttribute ("side_selected"), 0, n - 1);
    }
    else
    {
        project.implicitSide = true;
        project.audio = { decodeBlock (properties.getStringAttribute (audioKey)) };
        project.levels = { decodeBlock (properties.getStringAttribute (levelsKey)) };
    }
    project.seed = readLeadingInteger (properties.getStringAttribute ("seed"), 0, maximumSeed);
    project.projectName = properties.getStringAttribute ("projectName");
    return project;
}
} // namespace ProductStateXml
