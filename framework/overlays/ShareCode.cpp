#include "framework/overlays/ShareCode.h"

#include "framework/overlays/MailtoLink.h"

namespace
{
const juce::String nameAttribute (" _preset_name=\"");
}

juce::String ShareCode::applyPresetName (const juce::String& code, const juce::String& name)
{
    // The root's opening "<" and tag: up to the space before the first attribute, or
    // to the tag's end when it has none.
    const int tagEnd = code.indexOfAnyOf (" />");
    const auto head = tagEnd > 0 ? code.substring (0, tagEnd) : juce::String();

    // The name, when present, is always the first attribute: its closing quote is the
    // code's second double quote.
    const auto tail = code.contains (nameAttribute)
                        ? code.fromFirstOccurrenceOf ("\"", false, false).fromFirstOccurrenceOf ("\"", false, false)
                        : code.substring (head.length());

    if (name.isEmpty())
        return head + tail;

    return head + nameAttribute + name + "\"" + tail;
}

juce::String ShareCode::mailto (const juce::String& code)
{
    const juce::String product ("VMR Gravora REF");
    const auto body = "This e-mail contains a " + product + " Preset. To load it, just copy and paste the code below into a "
                    + product + " instance.\n\n-------- copy code below this line --------\n\n" + code
                    + "\n\n-------- copy code above this line --------\n\n\n";

    return MailtoLink::build ({}, { { "subject", product + " Preset" }, { "body", body } });
}
