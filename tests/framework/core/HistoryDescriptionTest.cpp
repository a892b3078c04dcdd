/*
 * Checks the sentence an undo entry is described with, for the kinds of entry listed in one table.
 * A case starts from an entry that has just its kind, fills in the fields that kind needs, and
 * compares describeHistoryEntry's text with the expected one. Names, units and value texts come
 * from the fixture's controller, so the expected texts depend on the test product's parameters and
 * presets.
 */
#include "ControllerFixture.h"
#include "framework/core/HistoryDescription.h"

using namespace testproduct;
using Kind = HistoryEntry::Kind;

namespace
{
using HistoryDescriptionTest = ControllerFixture;

HistoryEntry entryOf (Kind kind)
{
    HistoryEntry entry;
    entry.kind = kind;
    return entry;
}

// Covers the parameter indices 0 to count - 1, all with the normalised value 0, which reads as the
// low end of a range: -24.0 dB for the gain, 20 Hz for the frequency.
std::map<int, float> firstParameters (int count)
{
    std::map<int, float> values;
    for (int i = 0; i < count; ++i)
        values[i] = 0.0f;
    return values;
}

// An empty value makes the description say remove, any other one says set back to. Numbering from
// k0 keeps the expected order simple as long as count stays within single digits.
StringStateMap keys (int count, const juce::String& value)
{
    StringStateMap strings;
    for (int i = 0; i < count; ++i)
        strings["k" + juce::String (i)] = value;
    return strings;
}
} // namespace

TEST_F (HistoryDescriptionTest, TextsByKind)
{
    struct Case
    {
        const char* name;
        // Runs after the kind is set and touches just the fields that matter to it. The others
        // keep the defaults of HistoryEntry.
        std::function<void (HistoryEntry&)> fill;
        Kind kind;
        juce::String expected;
    };
    // Long enough to be cut: the first 32 characters stay and three dots follow. The case with 31
    // characters shows a text that is kept whole.
    const juce::String forty = "0123456789012345678901234567890123456789";
    // Stored values are normalised, so 0.25 reads as -12.0 dB. Several parameters are named in
    // index order, not in the order given: Mix is filled in first, yet Freq leads the text. Long
    // lists end in the <...> marker, which appears with six parameters but not with two, and with
    // seven strings but not with six. Six parameters and seven therefore give the same text.
    const Case cases[] = {
        { "parameter with unit", [] (HistoryEntry& e) { e.parameterIndex = gain; e.oldValue = 0.25f; },
          Kind::parameterValue, "Change \"Output Gain\" parameter value back to -12.0 dB" },
        { "parameter without unit", [] (HistoryEntry& e) { e.parameterIndex = enable; e.oldValue = 1.0f; },
          Kind::parameterValue, "Change \"Enable\" parameter value back to On" },
        { "preset selection", [] (HistoryEntry& e) { e.presetIndex = 8; }, Kind::presetSelection,
          "Change the current preset back to \"USER001\"" },
        { "preset values", [] (HistoryEntry& e) { e.text = "Warm"; }, Kind::presetValues, "Restore \"Warm\" preset values" },
        { "ab switch", [] (HistoryEntry& e) { e.abSelector = true; }, Kind::abSwitch, "Restore A/B back to B" },
        { "copy a>b linked", [] (HistoryEntry& e) { e.abLinked = true; }, Kind::copyAToB, "Revert A>B to initial state" },
        { "copy a>b", [] (HistoryEntry&) {}, Kind::copyAToB, "Restore overwritten values by copy A>B operation" },
        { "copy b>a linked", [] (HistoryEntry& e) { e.abLinked = true; }, Kind::copyBToA, "Revert B>A to initial state" },
        { "copy b>a", [] (HistoryEntry&) {}, Kind::copyBToA, "Restore overwritten values by copy B>A operation" },
        { "rename", [] (HistoryEntry& e) { e.text = "Old"; }, Kind::presetRename, "Restore the preset name back to \"Old\"" },
        { "two parameters", [] (HistoryEntry& e) { e.oldValues = { { mix, 0.5f }, { freq, 0.0f } }; },
          Kind::parameterValues, "Change \"Freq\" to 20 Hz and \"Mix\" to 50 %" },
        { "six parameters", [] (HistoryEntry& e) { e.oldValues = firstParameters (6); }, Kind::parameterValues,
          "Change \"Output Gain\" to -24.0 dB and \"Freq\" to 20 Hz and \"Enable\" to Off and \"Mode\" to Eco"
          " and \"Mix\" to 0 % and \"Hidden\" to 0.00 <...>" },
        { "seven parameters", [] (HistoryEntry& e) { e.oldValues = firstParameters (7); }, Kind::parameterValues,
          "Change \"Output Gain\" to -24.0 dB and \"Freq\" to 20 Hz and \"Enable\" to Off and \"Mode\" to Eco"
          " and \"Mix\" to 0 % and \"Hidden\" to 0.00 <...>" },
        { "long string", [forty] (HistoryEntry& e) { e.stringStates = { { "markers", forty } }; }, Kind::stringStates,
          "Set \"markers\" parameter value back to \"01234567890123456789012345678901...\"" },
        { "31 characters", [forty] (HistoryEntry& e) { e.stringStates = { { "markers", forty.substring (0, 31) } }; },
          Kind::stringStates, "Set \"markers\" parameter value back to \"0123456789012345678901234567890\"" },
        { "set and remove", [] (HistoryEntry& e) { e.stringStates = { { "a", "1" }, { "b", "" }, { "c", "3" } }; },
          Kind::stringStates,
          "Set \"a\" parameter value back to \"1\" and remove \"b\" parameter value and set \"c\" parameter value back to \"3\"" },
        { "seven strings", [] (HistoryEntry& e) { e.stringStates = keys (7, ""); }, Kind::stringStates,
          "Remove \"k0\" parameter value and remove \"k1\" parameter value and remove \"k2\" parameter value"
          " and remove \"k3\" parameter value and remove \"k4\" parameter value and remove \"k5\" parameter value"
          " and remove \"k6\" parameter value <...>" },
        { "empty", [] (HistoryEntry&) {}, Kind::empty, "" },
    };

    for (const auto& c : cases)
    {
        auto entry = entryOf (c.kind);
        c.fill (entry);
        // The case name is added to the message, since a failing text alone would not tell which
        // row it came from.
        EXPECT_EQ (describeHistoryEntry (controller, entry), c.expected) << c.name;
    }

    // Six strings end without the marker.
    auto six = entryOf (Kind::stringStates);
    six.stringStates = keys (6, "");
    EXPECT_FALSE (describeHistoryEntry (controller, six).endsWith ("<...>"));
}
