#include "SavedState.h"

#include "Lv2StateText.h"
#include "framework/core/BlockText.h"
#include "framework/core/ExternalXml.h"
#include "platform/FileStatus.h"
#include "platform/RegularFileReader.h"

namespace SavedState
{
namespace
{
// The plug-in reads no state beyond StateChunk::maxBlockBytes: a larger one is refused
// from the number in front of its base64, before a character of it is decoded.
bool fitsThePlugin (std::string_view encoded, juce::String& why)
{
    const auto bytes = BlockText::announcedBytes (encoded);
    if (bytes <= StateChunk::maxBlockBytes)
        return true;
    why = "its state is too large: " + juce::String (bytes) + " bytes, where the plug-in reads at most "
          + juce::String (StateChunk::maxBlockBytes);
    return false;
}

// JUCE's VST3 hosting keeps the plug-in's component and controller states, in base64,
// in an XML element that it writes as JUCE's binary XML: "VC2!", the length of the
// text, the text and a 0 byte.
std::optional<juce::MemoryBlock> fromVst3Envelope (const juce::MemoryBlock& file, juce::String& why)
{
    const auto* bytes = static_cast<const char*> (file.getData());
    const auto held = (juce::int64) file.getSize() - StateChunk::headerBytes;
    if (held < 1 || juce::ByteOrder::littleEndianInt (bytes) != StateChunk::magic)
    {
        why = "it does not begin as JUCE's host state does";
        return std::nullopt;
    }
    const auto declared = (juce::int64) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (declared < 1 || declared > held)
    {
        why = "it declares " + juce::String (declared) + " bytes of state and holds " + juce::String (held);
        return std::nullopt;
    }
    const auto parsed = ExternalXml::parse (bytes + StateChunk::headerBytes, (size_t) declared, { maxFileBytes });
    if (parsed.root == nullptr)
    {
        why = "its text " + ExternalXml::describe (parsed.verdict);
        return std::nullopt;
    }
    if (parsed.root->getTagName() != "VST3PluginState")
    {
        why = "it holds <" + parsed.root->getTagName() + ">, not JUCE's <VST3PluginState>";
        return std::nullopt;
    }
    juce::XmlElement state ("VST3PluginState");
    for (const auto* part : { "IComponent", "IEditController" })
        if (const auto* element = parsed.root->getChildByName (part))
        {
            const auto encoded = element->getAllSubText();
            const std::string_view text (encoded.toRawUTF8(), encoded.getNumBytesAsUTF8());
            if (part == std::string_view ("IComponent") && ! fitsThePlugin (text, why))
                return std::nullopt;
            if (! BlockText::isWellFormed (text))
            {
                why = juce::String ("its ") + part + " is not in JUCE's base64";
                return std::nullopt;
            }
            state.createNewChildElement (part)->addTextElement (encoded);
        }
    juce::MemoryBlock block;
    StateChunk::write (state, block);
    return block;
}

// JUCE's LV2 hosting keeps the plug-in's own state in one state property, in base64.
std::optional<juce::MemoryBlock> fromLv2State (const juce::MemoryBlock& file, const juce::String& pluginUri,
                                               int parameters, juce::String& why)
{
    const auto state = Lv2StateText::read ({ static_cast<const char*> (file.getData()), file.getSize() },
                                           (size_t) juce::jmax (0, parameters) + 1, why);
    if (! state.has_value())
        return std::nullopt;
    const auto uri = pluginUri.toStdString();
    const auto& properties = state->properties();
    if (state->plugin() != uri)
        why = "it applies to " + juce::String::fromUTF8 (state->plugin().c_str());
    else if (properties.size() == 1 && ! fitsThePlugin (properties.front().text, why))
        return std::nullopt;
    else if (properties.size() != 1 || properties.front().key != uri + ":StateString"
             || ! BlockText::isWellFormed (properties.front().text))
        why = "it does not hold the plug-in's state as one string in JUCE's base64";
    if (why.isNotEmpty())
        return std::nullopt;
    const auto text = state->toTurtle();
    return juce::MemoryBlock (text.data(), text.size());
}

juce::String describe (platform::RegularFileRead::Outcome outcome, const juce::File& file)
{
    using Outcome = platform::RegularFileRead::Outcome;
    if (outcome == Outcome::tooLarge)
        return "it is too large: more than any state of the plug-in ("
               + juce::String (maxFileBytes / (1024 * 1024)) + " MB)";
    if (outcome == Outcome::unreadable)
        return "it cannot be read";
    const auto kind = platform::fileStatus (file).kind;
    return kind == platform::FileStatus::Kind::folder  ? "it is a folder"
           : kind == platform::FileStatus::Kind::missing ? "it does not exist"
                                                          : "it is no regular file";
}
} // namespace

std::optional<juce::MemoryBlock> read (const juce::File& file, const juce::PluginDescription& plugin, int parameters,
                                       juce::String& error)
{
    const auto name = file.getFullPathName();
    const auto read = platform::readRegularFile (file, maxFileBytes);
    if (read.outcome != platform::RegularFileRead::Outcome::read)
    {
        error = "cannot read the state " + name + ": " + describe (read.outcome, file);
        return std::nullopt;
    }
    juce::String why;
    auto state = plugin.pluginFormatName == "LV2" ? fromLv2State (read.bytes, plugin.fileOrIdentifier, parameters, why)
                                                  : fromVst3Envelope (read.bytes, why);
    if (! state.has_value())
        error = name + " is no state of this plug-in's " + plugin.pluginFormatName + " (--save-state writes one): "
                + why;
    return state;
}
} // namespace SavedState
