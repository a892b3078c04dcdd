/*
 * Settles at construction which numbering holds, then answers look-ups by name or number. names
 * and hostIndices run in parallel: the position in both is the program's number, and the value in
 * hostIndices is the host's index for it. A non-empty numbersUnknown means the host's order was
 * kept, and makes find refuse numbers and ambiguous names.
 */
#include "ProgramOrder.h"

#include "QuotedText.h"

namespace
{
// The second search starts just past the first match, so a name that is missing and one that is
// repeated both give false.
bool heldOnce (const juce::StringArray& names, const juce::String& name)
{
    const int first = names.indexOf (name);
    return first >= 0 && names.indexOf (name, false, first + 1) < 0;
}

// Why the plug-in's names do not give each host name's program: empty when every name is
// one program's and the host lists the same names.
juce::String mismatch (const juce::StringArray& hostNames, const juce::StringArray& pluginNames)
{
    for (const auto& name : pluginNames)
    {
        if (! heldOnce (pluginNames, name))
            return "its manifest labels several presets " + QuotedText::of (name);
        if (! hostNames.contains (name))
            return "its manifest labels a preset " + QuotedText::of (name) + " that the host does not list";
    }
    // Every plug-in name is unique and known to the host by now, so equal counts leave the host no
    // room for a repeated or extra name. Host A, B, B against plug-in A, B is caught here, as 3
    // against 2.
    if (pluginNames.size() != hostNames.size())
        return "its manifest labels " + juce::String (pluginNames.size()) + " presets, the host lists "
               + juce::String (hostNames.size()) + " programs";
    return {};
}

// A Turtle string from just after its opening quote, up to the closing one; the escapes
// become the characters they stand for.
juce::String readQuoted (juce::String::CharPointerType text)
{
    juce::String result;
    for (auto c = text.getAndAdvance(); c != 0 && c != '"'; c = text.getAndAdvance())
    {
        if (c == '\\')
        {
            // Reading the escaped character here keeps the loop from taking an escaped quote for
            // the closing one.
            c = text.getAndAdvance();
            c = c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        }
        result += juce::String::charToString (c);
    }
    return result;
}
} // namespace

ProgramOrder::ProgramOrder (const juce::StringArray& hostNames, const std::optional<juce::StringArray>& pluginNames)
    : names (hostNames)
{
    if (pluginNames.has_value())
        numbersUnknown = mismatch (hostNames, *pluginNames);
    const bool reordered = pluginNames.has_value() && numbersUnknown.isEmpty();
    if (reordered)
        names = *pluginNames;
    // Host C, A, B with plug-in A, B, C gives hostIndices 1, 2, 0. Without a reordering each
    // program maps to itself.
    for (int program = 0; program < names.size(); ++program)
        hostIndices.push_back (reordered ? hostNames.indexOf (names[program]) : program);
}

juce::StringArray ProgramOrder::presetLabels (const juce::String& manifest)
{
    juce::StringArray labels;
    const juce::String presetMark ("a pset:Preset"), labelMark ("rdfs:label \"");
    for (int preset = manifest.indexOf (presetMark); preset >= 0;)
    {
        const int next = manifest.indexOf (preset + 1, presetMark);
        const int label = manifest.indexOf (preset, labelMark);
        // A label beyond the next preset mark belongs to that preset, so a preset without one adds
        // nothing rather than borrowing its neighbour's.
        if (label >= 0 && (next < 0 || label < next))
            labels.add (readQuoted (manifest.getCharPointer() + label + labelMark.length()));
        preset = next;
    }
    return labels;
}

std::optional<int> ProgramOrder::find (const juce::String& nameOrNumber, juce::String& error) const
{
    // Names go before numbers, so a program called "3" is found by that text even if it is not
    // number 3. Where the numbers are known, a repeated name means its first program.
    if (const int named = names.indexOf (nameOrNumber); named >= 0)
    {
        if (numbersUnknown.isEmpty() || heldOnce (names, nameOrNumber))
            return named;
        error = "several programs are named " + QuotedText::of (nameOrNumber) + ", and which is which is unknown: "
                + numbersUnknown;
        return std::nullopt;
    }
    // At most five digits always fit an int. Numbers count from 0, so the size itself is already
    // out of range.
    const bool number = nameOrNumber.isNotEmpty() && nameOrNumber.length() < 6 && nameOrNumber.containsOnly ("0123456789");
    if (number && numbersUnknown.isNotEmpty())
        error = "program " + nameOrNumber + " cannot be told by its number in this LV2 bundle: " + numbersUnknown
                + "; give its name (--list shows them)";
    else if (number && nameOrNumber.getIntValue() < size())
        return nameOrNumber.getIntValue();
    else
        error = "unknown program: " + QuotedText::of (nameOrNumber);
    return std::nullopt;
}
