#include "framework/core/StandaloneSettingsFile.h"

#include "framework/core/ExternalXml.h"
#include "framework/core/HostStateText.h"
#include "framework/core/RefusedSettingsFiles.h"
#include "platform/FileStatus.h"

namespace StandaloneSettingsFile
{
namespace
{
// A value as JUCE's PropertiesFile takes it from a VALUE element: its first child
// element in JUCE's one-line form, else its "val" attribute.
juce::String valueOf (const juce::XmlElement& element)
{
    if (const auto* child = element.getFirstChildElement())
        return child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return element.getStringAttribute ("val");
}

// Why one of the values JUCE decodes again is refused, or an empty string.
juce::String refusedValue (const juce::XmlElement& root)
{
    for (const auto* element : root.getChildWithTagNameIterator ("VALUE"))
    {
        const auto name = element->getStringAttribute ("name");
        const auto value = valueOf (*element);
        if (name == "filterState" && value.isNotEmpty()
            && ! HostStateText::isAcceptable (value.toRawUTF8(), value.getNumBytesAsUTF8()))
            return "holds a damaged plug-in state";
        if (name == "audioSetup" && value.isNotEmpty()
            && ExternalXml::parse (value, { maxAudioSetupBytes }).verdict != ExternalXml::Verdict::accepted)
            return "holds a damaged audio setup";
        // JUCE parses every value that begins as an element again, with its recursive
        // parser, each time it saves the file (at the latest when the application quits).
        if (value.trimStart().startsWithChar ('<')
            && ExternalXml::parse (value, { maxFileBytes }).verdict != ExternalXml::Verdict::accepted)
            return "holds a damaged value \"" + name + "\"";
    }
    return {};
}

juce::String refusal (const juce::File& file)
{
    const auto result = ExternalXml::parseFile (file, { maxFileBytes });
    if (ExternalXml::isRefusal (result.verdict))
        return ExternalXml::describe (result.verdict);
    return result.root != nullptr ? refusedValue (*result.root) : juce::String();
}
} // namespace

Outcome check (const juce::File& file)
{
    using Kind = platform::FileStatus::Kind;
    const auto kind = platform::fileStatus (file).kind;
    if (kind == Kind::missing)
        return Outcome::usable;
    if (kind != Kind::regularFile)
    {
        RefusedSettingsFiles::leaveInPlace (file, kind == Kind::folder ? "is a folder, not a file" : "is not a regular file");
        return Outcome::leftInPlace;
    }

    const auto reason = refusal (file);
    if (reason.isEmpty())
        return Outcome::usable;
    return RefusedSettingsFiles::setAside (file, reason) ? Outcome::setAside : Outcome::leftInPlace;
}
} // namespace StandaloneSettingsFile
