#include "ProgramOrder.h"

namespace
{
// Where every host name is found once among the plug-in's names, the host index of each
// of the plug-in's programs; otherwise nothing.
std::optional<std::vector<int>> matchByName (const juce::StringArray& hostNames, const juce::StringArray& pluginNames)
{
    if (pluginNames.size() != hostNames.size())
        return std::nullopt;
    std::vector<int> hostIndices;
    std::vector<bool> taken ((size_t) hostNames.size(), false);
    for (const auto& name : pluginNames)
    {
        int match = -1;
        for (int i = 0; i < hostNames.size() && match < 0; ++i)
            if (! taken[(size_t) i] && hostNames[i] == name)
                match = i;
        if (match < 0)
            return std::nullopt;
        taken[(size_t) match] = true;
        hostIndices.push_back (match);
    }
    return hostIndices;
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
            c = text.getAndAdvance();
            c = c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        }
        result += juce::String::charToString (c);
    }
    return result;
}
} // namespace

ProgramOrder::ProgramOrder (const juce::StringArray& hostNames, const juce::StringArray& pluginNames)
{
    const auto matched = matchByName (hostNames, pluginNames);
    names = matched.has_value() ? pluginNames : hostNames;
    for (int program = 0; program < names.size(); ++program)
        hostIndices.push_back (matched.has_value() ? (*matched)[(size_t) program] : program);
}

juce::StringArray ProgramOrder::presetLabels (const juce::String& manifest)
{
    juce::StringArray labels;
    const juce::String presetMark ("a pset:Preset"), labelMark ("rdfs:label \"");
    for (int preset = manifest.indexOf (presetMark); preset >= 0;)
    {
        const int next = manifest.indexOf (preset + 1, presetMark);
        const int label = manifest.indexOf (preset, labelMark);
        if (label >= 0 && (next < 0 || label < next))
            labels.add (readQuoted (manifest.getCharPointer() + label + labelMark.length()));
        preset = next;
    }
    return labels;
}

std::optional<int> ProgramOrder::find (const juce::String& nameOrNumber) const
{
    if (const int named = names.indexOf (nameOrNumber); named >= 0)
        return named;
    if (nameOrNumber.isNotEmpty() && nameOrNumber.length() < 6 && nameOrNumber.containsOnly ("0123456789")
        && nameOrNumber.getIntValue() < size())
        return nameOrNumber.getIntValue();
    return std::nullopt;
}
