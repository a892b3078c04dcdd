/*
 * Turns outside text into a preset state, giving up with nullopt at the first check that fails.
 * Size is tested before parsing, and the root tag and raw numbers before the preset reader sees
 * the element; the values it produced are then tested once more and clamped.
 */
#include "product/editor/PastedStateReader.h"

#include <cmath>

bool PastedStateReader::hasNonFiniteNumber (const juce::XmlElement& element, const ParamManager& manager)
{
    for (int i = 0; i < manager.size(); ++i)
    {
        const auto& parameter = manager.getParameter (i);
        const auto text = element.getStringAttribute (parameter.getName());
        double value = 0.0;
        if (text.isNotEmpty() && parameter.textToValue (text, value) && ! std::isfinite (value))
            return true;
    }
    // Child elements are not matched to parameters here, so their attributes are searched as text,
    // in lower case.
    for (auto* child : element.getChildIterator())
        for (int a = 0; a < child->getNumAttributes(); ++a)
        {
            const auto text = child->getAttributeValue (a).trim().toLowerCase();
            if (text.contains ("nan") || text.contains ("inf"))
                return true;
        }
    return false;
}

std::optional<PastedStateReader::Result> PastedStateReader::read (const juce::String& text, const ParamManager& manager)
{
    if (text.getNumBytesAsUTF8() > (size_t) maxTextBytes)
        return std::nullopt;
    const auto element = juce::parseXML (text);
    if (element == nullptr || element->getTagName() != rootTag || hasNonFiniteNumber (*element, manager))
        return std::nullopt;

    Result result { PresetState (manager.size()), element->getStringAttribute (presetNameKey).trim() };
    // Removed before the read so that the name is not taken for a string state.
    element->removeAttribute (presetNameKey);
    manager.readPresetXml (result.state, *element);
    result.state.stringStates.erase (presetNameKey);

    for (int i = 0; i < result.state.count(); ++i)
    {
        const auto& parameter = manager.getParameter (i);
        auto& value = result.state.values[(size_t) i];
        // Must come before the clamp, which would turn an infinity into the parameter's maximum.
        if (! std::isfinite (value))
            return std::nullopt;
        value = juce::jlimit (parameter.getMinimum(), parameter.getMaximum(), value);
    }
    return result;
}
