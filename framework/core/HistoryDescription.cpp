/*
 * Turns a history entry into the sentence that tells what applying it restores. The entry's kind
 * selects the wording and the fields that are read; kinds that collect several parameters or
 * strings go through helpers that join the items with "and" and break off long lists. Parameter
 * names, units and the names of selected presets are looked up at the time of the call, while the
 * other preset names come from the entry's own text.
 */
#include "framework/core/HistoryDescription.h"

#include "framework/core/ParamController.h"

namespace
{
using Kind = HistoryEntry::Kind;

// Lists longer than this many items end in " <...>".
constexpr int maxParameterItems = 6;
constexpr int maxStringItems = 7;
// Longer string values are cut to this many characters.
constexpr int maxShownValueLength = 32;

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}

juce::String valueWithUnit (const Parameter& parameter, float normalised)
{
    const auto unit = parameter.getUnit();
    // The space belongs to the unit, so a parameter without one gets no trailing blank.
    return parameter.normalisedToText (normalised) + (unit.isEmpty() ? juce::String() : " " + unit);
}

juce::String describeParameterValues (ParamManager& manager, const std::map<int, float>& oldValues)
{
    juce::String text;
    int items = 0;

    // The map is ordered by index, so parameters are named in index order, not in the order they
    // were edited. Two items read like: Change "a" to 3 dB and "b" to 5 Hz.
    for (const auto& [index, value] : oldValues)
    {
        const auto& parameter = manager.getParameter (index);
        text << (items == 0 ? "Change " : " and ") << quoted (parameter.getID()) << " to "
             << valueWithUnit (parameter, value);

        if (++items == maxParameterItems)
            return text + " <...>";
    }

    return text;
}

juce::String shownValue (const juce::String& value)
{
    return value.length() >= maxShownValueLength ? value.substring (0, maxShownValueLength) + "..." : value;
}

juce::String describeStringStates (const StringStateMap& strings)
{
    juce::String text;
    int items = 0;

    for (const auto& [key, value] : strings)
    {
        const bool first = items == 0;

        // An empty old value is worded as a removal, because going back to it leaves the key
        // without text.
        if (value.isNotEmpty())
            text << (first ? "Set " : " and set ") << quoted (key) << " parameter value back to " << quoted (shownValue (value));
        else
            text << (first ? "Remove " : " and remove ") << quoted (key) << " parameter value";

        if (++items == maxStringItems)
            return text + " <...>";
    }

    return text;
}

juce::String describeAbCopy (const HistoryEntry& entry, const char* direction)
{
    return entry.abLinked ? juce::String ("Revert ") + direction + " to initial state"
                          : juce::String ("Restore overwritten values by copy ") + direction + " operation";
}
} // namespace

juce::String describeHistoryEntry (ParamController& controller, const HistoryEntry& entry)
{
    // Held until the text is built, because the parameters and preset slots are read by reference.
    // The returned string is independent of them.
    const juce::ScopedLock lock (controller.getLock());
    auto& manager = controller.getManager();

    switch (entry.kind)
    {
        case Kind::parameterValue:
        {
            const auto& parameter = manager.getParameter (entry.parameterIndex);
            return "Change " + quoted (parameter.getID()) + " parameter value back to "
                   + valueWithUnit (parameter, entry.oldValue);
        }
        case Kind::presetSelection:
        {
            // An index outside the present slots yields empty quotes instead of a read past the
            // end of the list.
            const bool known = juce::isPositiveAndBelow (entry.presetIndex, manager.slotCount());
            return "Change the current preset back to "
                   + quoted (known ? manager.slots[(size_t) entry.presetIndex].name : juce::String());
        }
        case Kind::presetValues: return "Restore " + quoted (entry.text) + " preset values";
        case Kind::abSwitch: return juce::String ("Restore A/B back to ") + (entry.abSelector ? "B" : "A");
        case Kind::copyAToB: return describeAbCopy (entry, "A>B");
        case Kind::copyBToA: return describeAbCopy (entry, "B>A");
        case Kind::presetRename: return "Restore the preset name back to " + quoted (entry.text);
        case Kind::parameterValues: return describeParameterValues (manager, entry.oldValues);
        case Kind::stringStates: return describeStringStates (entry.stringStates);
        case Kind::empty: break;
    }

    // The switch has no default label, so a kind added to the enum without a case here also ends
    // in an empty text.
    return {};
}
