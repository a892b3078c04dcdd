#include "framework/core/ExternalXml.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include <expat.h>

#include "framework/core/Utf8Text.h"
#include "platform/RegularFileReader.h"

namespace ExternalXml
{
namespace
{
// The bytes of the UTF-8 character that lead starts, in text expat has decoded.
size_t utf8Length (char lead)
{
    const auto b = (unsigned char) lead;
    return b < 0x80 ? 1 : (b & 0xe0) == 0xc0 ? 2 : (b & 0xf0) == 0xe0 ? 3 : 4;
}

bool isXmlSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Builds the element tree from expat's events, with an explicit stack of open elements,
// as JUCE's parser builds it: whitespace-only text dropped, text running on across
// comments, CDATA kept as it stands as a text of its own, attribute values with their
// literal white space kept (expat turns it into spaces).
class TreeBuilder
{
public:
    TreeBuilder (std::string_view textToParse, const Limits& limitsToUse) : text (textToParse), limits (limitsToUse) {}

    Result run()
    {
        // UTF-8 whatever the text declares; expat refuses bytes that are not.
        std::unique_ptr<XML_ParserStruct, decltype (&XML_ParserFree)> owned (XML_ParserCreate ("UTF-8"), &XML_ParserFree);
        if (owned == nullptr)
            return { nullptr, Verdict::tooLarge };
        parser = owned.get();
        XML_SetUserData (parser, this);
        XML_SetElementHandler (parser, &TreeBuilder::onStart, &TreeBuilder::onEnd);
        XML_SetCharacterDataHandler (parser, &TreeBuilder::onText);
        XML_SetCdataSectionHandler (parser, &TreeBuilder::onCdataStart, &TreeBuilder::onCdataEnd);
        XML_SetProcessingInstructionHandler (parser, &TreeBuilder::onInstruction);
        XML_SetStartDoctypeDeclHandler (parser, &TreeBuilder::onDoctype);
        XML_SetEntityDeclHandler (parser, &TreeBuilder::onEntity);

        const auto status = XML_Parse (parser, text.data(), (int) text.size(), XML_TRUE);
        if (verdict != Verdict::accepted)
            return { nullptr, verdict };
        if (status != XML_STATUS_OK)
            return { nullptr, verdictFor (XML_GetErrorCode (parser)) };
        const auto outcome = root == nullptr ? Verdict::notXml : Verdict::accepted;
        return { std::move (root), outcome };
    }

private:
    struct Open
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    std::string_view text;
    const Limits& limits;
    XML_Parser parser = nullptr;
    Verdict verdict = Verdict::accepted;
    std::vector<Open> open;
    std::unique_ptr<juce::XmlElement> root;
    std::string pendingText;
    juce::int64 cdataStart = -1;
    int nodes = 0;

    static TreeBuilder& of (void* userData) { return *static_cast<TreeBuilder*> (userData); }

    static Verdict verdictFor (XML_Error error)
    {
        constexpr XML_Error references[] { XML_ERROR_UNDEFINED_ENTITY, XML_ERROR_BAD_CHAR_REF,
                                           XML_ERROR_BINARY_ENTITY_REF, XML_ERROR_RECURSIVE_ENTITY_REF,
                                           XML_ERROR_ATTRIBUTE_EXTERNAL_ENTITY_REF };
        if (std::find (std::begin (references), std::end (references), error) != std::end (references))
            return Verdict::badReference;
        return error == XML_ERROR_NO_MEMORY ? Verdict::tooLarge : Verdict::notXml;
    }

    void stop (Verdict reason)
    {
        verdict = reason;
        XML_StopParser (parser, XML_FALSE);
    }

    bool stopped() const { return verdict != Verdict::accepted; }

    bool countNodes (int count)
    {
        nodes += count;
        if (nodes > limits.maxNodes)
            stop (Verdict::tooLarge);
        return ! stopped();
    }

    void addChild (std::unique_ptr<juce::XmlElement> child)
    {
        if (open.empty())
            root = std::move (child);
        else
            open.back().children.push_back (std::move (child));
    }

    void addText (const char* data, size_t size)
    {
        if (countNodes (1))
            addChild (std::unique_ptr<juce::XmlElement> (
                juce::XmlElement::createTextElement (juce::String::fromUTF8 (data, (int) size))));
    }

    void flushText()
    {
        // Most texts are the indentation between elements: no string is made for them.
        if (std::all_of (pendingText.begin(), pendingText.end(), isXmlSpace))
        {
            pendingText.clear();
            return;
        }
        const auto pending = juce::String::fromUTF8 (pendingText.data(), (int) pendingText.size());
        pendingText.clear();
        if (pending.containsNonWhitespaceChars() && countNodes (1))
            addChild (std::unique_ptr<juce::XmlElement> (juce::XmlElement::createTextElement (pending)));
    }

    // The bytes of the event expat is reporting.
    std::string_view currentBytes() const
    {
        return text.substr ((size_t) XML_GetCurrentByteIndex (parser), (size_t) XML_GetCurrentByteCount (parser));
    }

    // The quoted value of the next attribute in a start tag that expat has accepted.
    static std::string_view nextRawValue (std::string_view tag, size_t& at)
    {
        at = tag.find ('=', at) + 1;
        while (isXmlSpace (tag[at]))
            ++at;
        const auto end = tag.find (tag[at], at + 1);
        const auto value = tag.substr (at + 1, end - at - 1);
        at = end + 1;
        return value;
    }

    // JUCE keeps literal white space in a value as it stands; expat replaces it with
    // spaces (a CR LF with one). References are expat's, one character each.
    static juce::String valueAsJuceReadsIt (std::string_view raw, std::string_view decoded)
    {
        if (raw == decoded) // no references, no white space but spaces: the common case
            return juce::String::fromUTF8 (decoded.data(), (int) decoded.size());
        std::string value;
        size_t d = 0;
        for (size_t r = 0; r < raw.size();)
        {
            if (raw[r] == '&')
            {
                const auto length = utf8Length (decoded[d]);
                value.append (decoded.substr (d, length));
                d += length;
                r = raw.find (';', r) + 1;
                continue;
            }
            const size_t rawBytes = raw[r] == '\r' && r + 1 < raw.size() && raw[r + 1] == '\n' ? 2 : 1;
            value.append (raw.substr (r, rawBytes));
            r += rawBytes;
            ++d;
        }
        return juce::String::fromUTF8 (value.data(), (int) value.size());
    }

    // JUCE's parser reads names by its own rules beyond ASCII, and nothing of ours writes
    // such names, so they are refused rather than read as another tree.
    static bool isAscii (const XML_Char* name)
    {
        return std::all_of (name, name + std::strlen (name), [] (char c) { return (unsigned char) c < 0x80; });
    }

    static void XMLCALL onStart (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        auto& self = of (userData);
        if (self.stopped())
            return;
        self.flushText();
        if ((int) self.open.size() >= self.limits.maxNesting)
            return self.stop (Verdict::tooDeep);
        int count = 0;
        while (attributes[2 * count] != nullptr)
            ++count;
        if (count > self.limits.maxAttributes)
            return self.stop (Verdict::tooLarge);
        for (int i = 0; i < count; ++i)
            if (! isAscii (attributes[2 * i]))
                return self.stop (Verdict::notXml);
        if (! isAscii (name))
            return self.stop (Verdict::notXml);
        if (! self.countNodes (1 + count))
            return;

        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));
        const auto tag = self.currentBytes();
        size_t at = 0;
        for (int i = 0; i < count; ++i)
            element->setAttribute (juce::String::fromUTF8 (attributes[2 * i]),
                                   valueAsJuceReadsIt (nextRawValue (tag, at), attributes[2 * i + 1]));
        self.open.push_back ({ std::move (element), {} });
    }

    static void XMLCALL onEnd (void* userData, const XML_Char*)
    {
        auto& self = of (userData);
        if (self.stopped())
            return;
        self.flushText();
        auto closed = std::move (self.open.back());
        self.open.pop_back();
        // Prepended in reverse: appending walks the whole list each time.
        for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
            closed.element->prependChildElement (child->release());
        self.addChild (std::move (closed.element));
    }

    static void XMLCALL onText (void* userData, const XML_Char* data, int length)
    {
        auto& self = of (userData);
        if (! self.stopped() && self.cdataStart < 0)
            self.pendingText.append (data, (size_t) length);
    }

    // JUCE keeps a CDATA section's bytes as they stand, line ends included.
    static void XMLCALL onCdataStart (void* userData)
    {
        auto& self = of (userData);
        if (self.stopped())
            return;
        self.flushText();
        self.cdataStart = (juce::int64) XML_GetCurrentByteIndex (self.parser) + (juce::int64) std::strlen ("<![CDATA[");
    }

    static void XMLCALL onCdataEnd (void* userData)
    {
        auto& self = of (userData);
        if (self.stopped())
            return;
        const auto end = (juce::int64) XML_GetCurrentByteIndex (self.parser);
        self.addText (self.text.data() + self.cdataStart, (size_t) (end - self.cdataStart));
        self.cdataStart = -1;
    }

    // A processing instruction ends the text before it, as in JUCE's parser.
    static void XMLCALL onInstruction (void* userData, const XML_Char*, const XML_Char*)
    {
        auto& self = of (userData);
        if (! self.stopped())
            self.flushText();
    }

    static void XMLCALL onDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        of (userData).stop (Verdict::declaration);
    }

    static void XMLCALL onEntity (void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                  const XML_Char*, const XML_Char*, const XML_Char*)
    {
        of (userData).stop (Verdict::declaration);
    }
};

} // namespace

Result parse (const void* data, size_t numBytes, const Limits& limits)
{
    if ((juce::int64) numBytes > limits.maxBytes || numBytes > (size_t) std::numeric_limits<int>::max())
        return { nullptr, Verdict::tooLarge };
    const std::string_view bytes (static_cast<const char*> (data), data == nullptr ? 0 : numBytes);
    auto result = TreeBuilder (bytes, limits).run();
    // expat refuses bytes that are not UTF-8 where it meets them, as it refuses any other
    // fault there: only a refused text is walked again, to say which it was.
    if (result.verdict != Verdict::accepted && ! Utf8Text::isValid (bytes))
        return { nullptr, Verdict::badEncoding };
    return result;
}

Result parse (const juce::String& text, const Limits& limits)
{
    const auto* bytes = text.toRawUTF8();
    return parse (bytes, std::strlen (bytes), limits);
}

Result parseFile (const juce::File& file, const Limits& limits)
{
    using Outcome = platform::RegularFileRead::Outcome;
    const auto read = platform::readRegularFile (file, limits.maxBytes);
    switch (read.outcome)
    {
        case Outcome::notRegular: return { nullptr, Verdict::missing };
        case Outcome::unreadable: return { nullptr, Verdict::unreadable };
        case Outcome::tooLarge: return { nullptr, Verdict::tooLarge };
        case Outcome::read: break;
    }
    const auto* bytes = static_cast<const char*> (read.bytes.getData());
    const auto size = read.bytes.getSize();
    if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes)
                      || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes)))
        return parse (juce::String::createStringFromData (bytes, (int) size), limits);
    return parse (bytes, size, limits);
}

bool isRefusal (Verdict verdict)
{
    return verdict != Verdict::accepted && verdict != Verdict::missing && verdict != Verdict::unreadable;
}

juce::String describe (Verdict verdict)
{
    switch (verdict)
    {
        case Verdict::accepted: return "was read";
        case Verdict::missing: return "does not exist";
        case Verdict::unreadable: return "cannot be read";
        case Verdict::tooLarge: return "is too large";
        case Verdict::declaration: return "contains a document type or entity declaration";
        case Verdict::badReference: return "refers to an unknown entity or an invalid character";
        case Verdict::badEncoding: return "is not valid UTF-8 text";
        case Verdict::tooDeep: return "is nested too deeply";
        case Verdict::notXml: break;
    }
    return "is not valid XML";
}
} // namespace ExternalXml
