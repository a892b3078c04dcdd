/*
 * Converts between the state file on disk and what a render uses: a block for the plug-in and a
 * list of parameter values. read and toFile are the two directions, and both pick the LV2 or the
 * VST3 path from the plug-in's format name. Kept values travel as "name=value" texts, which
 * KeptValue::toText makes and KeptValue::fromText checks. Helpers pass a failure up as text in
 * why, which must be empty at the start because several steps take an empty why as success. read
 * and toFile then put the file or the host in front of that reason for the user.
 */
#include "SavedState.h"

#include <charconv>

#include "Lv2StateText.h"
#include "QuotedText.h"
#include "framework/core/BlockText.h"
#include "framework/core/ExternalXml.h"
#include "framework/core/Utf8Text.h"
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

// The tool's element beside the host's in a VST3 state: a <Value> of text for each value kept.
const char* const keptElement = "RenderToolSet";
// Written by toFile and looked up by keptTexts. With keptElement changed, files saved earlier
// would load as if they kept no values, without an error; with this one changed, they would be
// refused.
const char* const keptValueElement = "Value";

// The free-wheeling port JUCE's LV2 client gives the host.
constexpr std::string_view freeWheelingSymbol = "freeWheeling";

// The values of the texts, or nothing with why where one is no kept value's text.
std::optional<std::vector<KeptValue>> keptOf (const std::vector<std::string>& texts, juce::String& why)
{
    // One bad text refuses the whole list, so a render never starts with only some of its values.
    // An empty list is no failure and gives an empty result.
    std::vector<KeptValue> kept;
    for (const auto& text : texts)
    {
        const auto value = KeptValue::fromText (text);
        if (! value.has_value())
        {
            why = "it keeps " + QuotedText::of (text) + ", where a parameter's name and a value from 0 to 1 belong";
            return std::nullopt;
        }
        kept.push_back (*value);
    }
    return kept;
}

// The bytes of a kept name with its URL escapes undone ('+' a space, "%xx" a byte), as
// juce::URL::removeEscapeChars undoes them, which hands JUCE the bytes unchecked.
std::string unescaped (std::string_view text)
{
    const auto hexDigit = [&text] (size_t i) { return juce::CharacterFunctions::getHexDigitValue ((unsigned char) text[i]); };
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // An escape counts only with two hex digits after it: "%41" gives 4 * 16 + 1 = 65, the
        // letter A, while "%4" at the end or "%zz" stays as written.
        if (text[i] == '%' && i + 2 < text.size() && hexDigit (i + 1) >= 0 && hexDigit (i + 2) >= 0)
        {
            bytes += (char) (hexDigit (i + 1) * 16 + hexDigit (i + 2));
            i += 2;
        }
        else
            bytes += text[i] == '+' ? ' ' : text[i];
    }
    return bytes;
}

// JUCE's VST3 hosting keeps the plug-in's component and controller states, in base64,
// in an XML element that it writes as JUCE's binary XML: "VC2!", the length of the
// text, the text and a 0 byte.
std::unique_ptr<juce::XmlElement> vst3Envelope (const juce::MemoryBlock& file, juce::String& why)
{
    const auto* bytes = static_cast<const char*> (file.getData());
    const auto held = (juce::int64) file.getSize() - StateChunk::headerBytes;
    // The length is tested first, so a file that ends with its header, where held is 0, is refused
    // before its first bytes are compared.
    if (held < 1 || juce::ByteOrder::littleEndianInt (bytes) != StateChunk::magic)
    {
        why = "it does not begin as JUCE's host state does";
        return nullptr;
    }
    // Widened to 64 bits before the comparison, so that a length of 2^31 or more stays positive
    // and is refused as too long. Fewer bytes declared than held is accepted: 100 of text and the
    // closing 0 byte make held 101.
    const auto declared = (juce::int64) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (declared < 1 || declared > held)
    {
        why = "it declares " + juce::String (declared) + " bytes of state and holds " + juce::String (held);
        return nullptr;
    }
    auto parsed = ExternalXml::parse (bytes + StateChunk::headerBytes, (size_t) declared, { maxFileBytes });
    if (parsed.root == nullptr)
        why = "its text " + ExternalXml::describe (parsed.verdict);
    else if (parsed.root->getTagName() != "VST3PluginState")
        why = "it holds <" + parsed.root->getTagName() + ">, not JUCE's <VST3PluginState>";
    // Relies on why having come in empty: a reason left from an earlier step would throw away a
    // good envelope.
    return why.isEmpty() ? std::move (parsed.root) : nullptr;
}

// The texts of the values a VST3 state keeps, or nothing with why.
std::optional<std::vector<std::string>> keptTexts (const juce::XmlElement& envelope, size_t most, juce::String& why)
{
    std::vector<std::string> texts;
    const auto* set = envelope.getChildByName (keptElement);
    // A state saved without any set parameter has no such element, so its absence means an empty
    // list and not an error.
    if (set == nullptr)
        return texts;
    // Counted before any text is copied, so an overlong list costs no more than its parsing.
    if ((size_t) set->getNumChildElements() > most)
    {
        why = "it keeps more values than the plug-in has parameters";
        return std::nullopt;
    }
    for (const auto* value : set->getChildIterator())
    {
        if (! value->hasTagName (keptValueElement))
        {
            why = "it keeps <" + value->getTagName() + "> among its values";
            return std::nullopt;
        }
        texts.push_back (value->getAllSubText().toStdString());
    }
    return texts;
}

std::optional<Loaded> fromVst3Envelope (const juce::MemoryBlock& file, size_t most, juce::String& why)
{
    const auto envelope = vst3Envelope (file, why);
    if (envelope == nullptr)
        return std::nullopt;
    // Only the two named parts are copied over, so the kept values and whatever else the envelope
    // holds never reach the plug-in. A part that is absent is left out and does not refuse the
    // state.
    juce::XmlElement state ("VST3PluginState");
    for (const auto* part : { "IComponent", "IEditController" })
        if (const auto* element = envelope->getChildByName (part))
        {
            // Must outlive text, which only points into it.
            const auto encoded = element->getAllSubText();
            const std::string_view text (encoded.toRawUTF8(), encoded.getNumBytesAsUTF8());
            // The block limit applies to the component's state alone; the controller's is bounded
            // by the size of the file. The comparison is of characters, since part is a plain
            // pointer.
            if (part == std::string_view ("IComponent") && ! fitsThePlugin (text, why))
                return std::nullopt;
            if (! BlockText::isWellFormed (text))
            {
                why = juce::String ("its ") + part + " is not in JUCE's base64";
                return std::nullopt;
            }
            state.createNewChildElement (part)->addTextElement (encoded);
        }
    const auto texts = keptTexts (*envelope, most, why);
    const auto kept = texts.has_value() ? keptOf (*texts, why) : std::nullopt;
    if (! kept.has_value())
        return std::nullopt;
    Loaded loaded { {}, *kept };
    StateChunk::write (state, loaded.state);
    return loaded;
}

// JUCE's LV2 hosting keeps the plug-in's own state in one state property, in base64.
std::optional<Loaded> fromLv2State (const juce::MemoryBlock& file, const juce::String& pluginUri, size_t most,
                                    juce::String& why)
{
    auto state = Lv2StateText::read ({ static_cast<const char*> (file.getData()), file.getSize() }, most, why);
    if (! state.has_value())
        return std::nullopt;
    const auto uri = pluginUri.toStdString();
    const auto& properties = state->properties();
    // The order matters: a state for another plug-in is named as such first, and front() is
    // reached only with exactly one property. None or several fall through to the last branch. For
    // a plug-in "urn:a" the one key accepted is "urn:a:StateString".
    if (state->plugin() != uri)
        why = "it applies to " + QuotedText::of (state->plugin());
    else if (properties.size() == 1 && ! fitsThePlugin (properties.front().text, why))
        return std::nullopt;
    else if (properties.size() != 1 || properties.front().key != uri + ":StateString"
             || ! BlockText::isWellFormed (properties.front().text))
        why = "it does not hold the plug-in's state as one string in JUCE's base64";
    // Taken out here because the state's own list is emptied below, before its text is made for
    // the host.
    const auto kept = why.isEmpty() ? keptOf (state->kept(), why) : std::nullopt;
    if (! kept.has_value())
        return std::nullopt;
    // The plug-in is given its own state alone.
    state->setKept ({});
    const auto text = state->toTurtle (Lv2StateText::Subject::host);
    return Loaded { juce::MemoryBlock (text.data(), text.size()), *kept };
}

juce::String describe (platform::RegularFileRead::Outcome outcome, const juce::File& file)
{
    using Outcome = platform::RegularFileRead::Outcome;
    if (outcome == Outcome::tooLarge)
        return "it is too large: more than any state of the plug-in ("
               + juce::String (maxFileBytes / (1024 * 1024)) + " MB)";
    if (outcome == Outcome::unreadable)
        return "it cannot be read";
    // The remaining outcomes do not say what stands at the path, so it is looked up again for the
    // message.
    const auto kind = platform::fileStatus (file).kind;
    return kind == platform::FileStatus::Kind::folder  ? "it is a folder"
           : kind == platform::FileStatus::Kind::missing ? "it does not exist"
                                                          : "it is no regular file";
}

// As many values as the plug-in has parameters, and one more, as port values.
size_t mostEntries (int parameters)
{
    // Five parameters allow 6 entries. A negative count becomes 0 before the cast, which would
    // turn -2 into a huge limit.
    return (size_t) juce::jmax (0, parameters) + 1;
}
} // namespace

std::string KeptValue::toText() const
{
    char digits[32];
    // Without a precision, to_chars writes the shortest form that reads back exactly, whatever the
    // locale; for a float that fits well within 32 characters, so its error code is not looked at.
    const auto end = std::to_chars (digits, digits + sizeof (digits), value).ptr;
    return juce::URL::addEscapeChars (name, true).toStdString() + "=" + std::string (digits, end);
}

std::optional<KeptValue> KeptValue::fromText (std::string_view text)
{
    // The last "=" is the separator, as a number holds none: "A=B=0.5" splits into "A=B" and 0.5.
    const auto equals = text.rfind ('=');
    if (equals == std::string_view::npos || equals == 0)
        return std::nullopt;
    float number = 0.0f;
    const auto* last = text.data() + text.size();
    const auto [end, failure] = std::from_chars (text.data() + equals + 1, last, number);
    // The number must fill the rest of the text, so "Gain=" and "Gain=0.5x" are refused.
    // from_chars accepts "nan", which would pass both range comparisons, hence the test for a
    // finite value.
    if (failure != std::errc() || end != last || ! std::isfinite (number) || number < 0.0f || number > 1.0f)
        return std::nullopt;
    // A NUL would cut the name short, to one the plug-in may have.
    const auto name = unescaped (text.substr (0, equals));
    if (name.empty() || name.find ('\0') != std::string::npos || ! Utf8Text::isValid (name))
        return std::nullopt;
    return KeptValue { juce::String::fromUTF8 (name.data(), (int) name.size()), number };
}

std::optional<Loaded> read (const juce::File& file, const juce::PluginDescription& plugin, int parameters,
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
    const auto most = mostEntries (parameters);
    // Any format name but "LV2" is read as a VST3 state.
    auto state = plugin.pluginFormatName == "LV2" ? fromLv2State (read.bytes, plugin.fileOrIdentifier, most, why)
                                                  : fromVst3Envelope (read.bytes, most, why);
    if (! state.has_value())
        error = name + " is no state of this plug-in's " + plugin.pluginFormatName + " (--save-state writes one): "
                + why;
    return state;
}

std::optional<juce::MemoryBlock> toFile (const juce::MemoryBlock& hostState, const juce::PluginDescription& plugin,
                                         int parameters, const std::vector<KeptValue>& kept, juce::String& error)
{
    std::vector<std::string> texts;
    for (const auto& value : kept)
        texts.push_back (value.toText());
    juce::String why;
    juce::MemoryBlock file;
    if (plugin.pluginFormatName == "LV2")
    {
        auto state = Lv2StateText::read ({ static_cast<const char*> (hostState.getData()), hostState.getSize() },
                                         mostEntries (parameters), why);
        // A failed read leaves its reason in why, which the check at the end turns into the error.
        if (state.has_value())
        {
            state->setPortValue (freeWheelingSymbol, 0.0);
            state->setKept (std::move (texts));
            const auto text = state->toTurtle (Lv2StateText::Subject::file);
            file.append (text.data(), text.size());
        }
    }
    else if (auto envelope = vst3Envelope (hostState, why))
    {
        // Left out when nothing was set, which keptTexts reads back as an empty list.
        if (! texts.empty())
        {
            auto* set = envelope->createNewChildElement (keptElement);
            for (const auto& text : texts)
                set->createNewChildElement (keptValueElement)->addTextElement (juce::String::fromUTF8 (text.c_str()));
        }
        StateChunk::write (*envelope, file);
    }
    // Catches a failure of either branch. Nothing has been written to file by then, and the caller
    // gets no block that could be saved by mistake.
    if (why.isNotEmpty())
    {
        error = "the host gave a state of another shape than the tool reads: " + why;
        return std::nullopt;
    }
    return file;
}
} // namespace SavedState
