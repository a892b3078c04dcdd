#include "framework/core/StandaloneSettingsFile.h"

#include "framework/core/ExternalXml.h"
#include "framework/core/HostStateText.h"
#include "framework/core/RefusedSettingsFiles.h"
#include "framework/core/StateChunk.h"
#include "platform/FileStatus.h"
#include "platform/RealPath.h"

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

// Whether the plug-in takes the state as JUCE hands it over: base64 text JUCE decodes
// safely, of a chunk with the plug-in's root element.
bool isTakenState (const juce::String& value, const juce::String& stateRootTag)
{
    if (! HostStateText::isAcceptable (value.toRawUTF8(), value.getNumBytesAsUTF8()))
        return false;
    juce::MemoryBlock chunk;
    if (! chunk.fromBase64Encoding (value))
        return false;
    const auto root = StateChunk::read (chunk.getData(), (int) chunk.getSize());
    return root != nullptr && root->getTagName() == stateRootTag;
}

// Why one of the values JUCE decodes again is refused, or an empty string.
juce::String refusedValue (const juce::XmlElement& root, const juce::String& stateRootTag)
{
    for (const auto* element : root.getChildWithTagNameIterator ("VALUE"))
    {
        const auto name = element->getStringAttribute ("name");
        const auto value = valueOf (*element);
        if (name == "filterState" && value.isNotEmpty() && ! isTakenState (value, stateRootTag))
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

juce::String refusal (const juce::File& file, const juce::String& stateRootTag)
{
    const auto result = ExternalXml::parseFile (file, { maxFileBytes });
    if (ExternalXml::isRefusal (result.verdict))
        return ExternalXml::describe (result.verdict);
    if (result.root == nullptr)
        return {};
    // JUCE reads nothing from another document and writes its settings over it.
    if (result.root->getTagName() != "PROPERTIES")
        return "does not hold the settings of a Standalone";
    return refusedValue (*result.root, stateRootTag);
}
} // namespace

Outcome check (const juce::File& file, const juce::String& stateRootTag)
{
    using Kind = platform::FileStatus::Kind;
    const auto kind = platform::fileStatus (file).kind;
    if (kind == Kind::missing)
        return Outcome::usable;
    // A link's file is the user's, wherever it lies: refused, it stays as it is, and so
    // does the link.
    const auto linked = platform::fileStatus (file, platform::Links::notFollowed).kind == Kind::link;
    const auto refusedAs = [&] (const juce::String& reason)
    {
        return linked ? "is a link to \"" + platform::writtenPlace (file).getFullPathName() + "\", which " + reason
                      : reason;
    };
    if (kind != Kind::regularFile)
    {
        RefusedSettingsFiles::leaveInPlace (file, refusedAs (kind == Kind::folder ? "is a folder, not a file"
                                                                                 : "is not a regular file"));
        return Outcome::leftInPlace;
    }

    const auto reason = refusal (file, stateRootTag);
    if (reason.isEmpty())
        return Outcome::usable;
    if (linked)
    {
        RefusedSettingsFiles::leaveInPlace (file, refusedAs (reason));
        return Outcome::leftInPlace;
    }
    return RefusedSettingsFiles::setAside (file, reason) ? Outcome::setAside : Outcome::leftInPlace;
}

// JUCE saves a settings file by renaming a new one over it, which would put a regular
// file in the place of a link: it is given the file the link leads to, once the file at
// the settings path, link or not, has been checked.
std::unique_ptr<juce::PropertiesFile> open (const juce::PropertiesFile::Options& options, const juce::String& stateRootTag)
{
    const auto given = options.getDefaultFile();
    // A folder not made yet holds no link; JUCE makes it at the first save.
    const auto file = given.getParentDirectory().isDirectory() ? platform::writtenPlace (given) : given;
    if (file == juce::File())
    {
        RefusedSettingsFiles::leaveInPlace (given, "is a link that leads nowhere");
        return nullptr;
    }
    if (check (given, stateRootTag) == Outcome::leftInPlace)
        return nullptr;
    return std::make_unique<juce::PropertiesFile> (file, options);
}
} // namespace StandaloneSettingsFile
