#include "framework/core/ExternalXml.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include <expat.h>

#include "framework/core/Utf8Text.h"
#include "platform/RegularFileReader.h"

namespace ExternalXml
{
namespace
{
bool isXmlSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// expat reads UTF-16 when the first two bytes hold a zero byte or a UTF-16 byte-order
// mark, whatever encoding it was asked for (UTF-32 begins so too). No UTF-8 XML begins
// with such bytes, and no other text makes expat leave UTF-8.
bool expatLeavesUtf8 (std::string_view text)
{
    if (text.size() < 2)
        return false;
    const auto first = (unsigned char) text[0], second = (unsigned char) text[1];
    const bool byteOrderMark = (first == 0xfe && second == 0xff) || (first == 0xff && second == 0xfe);
    return byteOrderMark || first == 0 || second == 0;
}

// What expat allocates for one parse, held to a multiple of the text: expat gathers all
// attributes of a start tag before it reports the element, and millions of them took
// 15 s and 1.3 GB. An allocation beyond the budget fails, which expat reports as out of
// memory. Within it: expat's copy of the text and the pool of one tag's values, each
// rounded up to a power of two.
class AllocationBudget
{
public:
    explicit AllocationBudget (size_t textBytes)
        : left (4 * textBytes + 1024 * 1024), previous (std::exchange (current, this))
    {
    }
    ~AllocationBudget() { current = previous; }
    AllocationBudget (const AllocationBudget&) = delete;
    AllocationBudget& operator= (const AllocationBudget&) = delete;

    static const XML_Memory_Handling_Suite suite;

private:
    // expat's allocator takes no context: the budget is that of the parse on this thread.
    static thread_local AllocationBudget* current;
    // Each block starts with its size, so that a reallocation or release gives it back.
    static constexpr size_t header = alignof (std::max_align_t);

    size_t left;
    AllocationBudget* previous;

    static void* allocate (size_t size) { return reallocate (nullptr, size); }

    static void* reallocate (void* block, size_t size)
    {
        auto* start = block == nullptr ? nullptr : static_cast<char*> (block) - header;
        size_t held = 0;
        if (start != nullptr)
            std::memcpy (&held, start, sizeof held);
        if (size > current->left + held)
            return nullptr;
        auto* moved = static_cast<char*> (std::realloc (start, size + header));
        if (moved == nullptr)
            return nullptr;
        current->left = current->left + held - size;
        std::memcpy (moved, &size, sizeof size);
        return moved + header;
    }

    static void release (void* block)
    {
        if (block == nullptr)
            return;
        auto* start = static_cast<char*> (block) - header;
        size_t held = 0;
        std::memcpy (&held, start, sizeof held);
        current->left += held;
        std::free (start);
    }
};

thread_local AllocationBudget* AllocationBudget::current = nullptr;
const XML_Memory_Handling_Suite AllocationBudget::suite { &allocate, &reallocate, &release };

// Builds the element tree from expat's events alone, with an explicit stack of open
// elements, as JUCE's parser builds it from the same text where the two read it alike:
// whitespace-only text dropped, text running on across comments, CDATA a text of its
// own. Values and texts are as expat decoded them (XML's line ends, and white space in
// attribute values as spaces).
class TreeBuilder
{
public:
    TreeBuilder (std::string_view textToParse, const Limits& limitsToUse) : text (textToParse), limits (limitsToUse) {}

    Result run()
    {
        AllocationBudget budget (text.size());
        // UTF-8, and expat refuses bytes that are not.
        std::unique_ptr<XML_ParserStruct, decltype (&XML_ParserFree)> owned (
            XML_ParserCreate_MM ("UTF-8", &AllocationBudget::suite, nullptr), &XML_ParserFree);
        if (owned == nullptr)
            return { nullptr, Verdict::tooLarge };
        parser = owned.get();
        XML_SetUserData (parser, this);
        XML_SetXmlDeclHandler (parser, &TreeBuilder::onXmlDeclaration);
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
    std::string pendingText, cdata;
    bool inCdata = false;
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

    void addText (const juce::String& content)
    {
        if (countNodes (1))
            addChild (std::unique_ptr<juce::XmlElement> (juce::XmlElement::createTextElement (content)));
    }

    static juce::String stringOf (const std::string& bytes)
    {
        return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
    }

    // A text of white space alone is dropped, as JUCE's parser drops it.
    void flushText()
    {
        // Most texts are the indentation between elements: no string is made for them.
        if (! std::all_of (pendingText.begin(), pendingText.end(), isXmlSpace))
        {
            const auto pending = stringOf (pendingText);
            if (pending.containsNonWhitespaceChars())
                addText (pending);
        }
        std::string().swap (pendingText);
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
        for (int i = 0; i < count; ++i)
            element->setAttribute (juce::String::fromUTF8 (attributes[2 * i]),
                                   juce::String::fromUTF8 (attributes[2 * i + 1]));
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
        if (! self.stopped())
            (self.inCdata ? self.cdata : self.pendingText).append (data, (size_t) length);
    }

    static void XMLCALL onCdataStart (void* userData)
    {
        auto& self = of (userData);
        if (self.stopped())
            return;
        self.flushText();
        self.inCdata = true;
    }

    static void XMLCALL onCdataEnd (void* userData)
    {
        auto& self = of (userData);
        if (self.stopped())
            return;
        self.addText (stringOf (self.cdata));
        std::string().swap (self.cdata);
        self.inCdata = false;
    }

    // A processing instruction ends the text before it, as in JUCE's parser.
    static void XMLCALL onInstruction (void* userData, const XML_Char*, const XML_Char*)
    {
        auto& self = of (userData);
        if (! self.stopped())
            self.flushText();
    }

    // A declared encoding other than UTF-8 is refused: expat, asked for UTF-8, would read
    // the text as UTF-8 all the same.
    static void XMLCALL onXmlDeclaration (void* userData, const XML_Char*, const XML_Char* encoding, int)
    {
        if (encoding != nullptr && ! juce::String::fromUTF8 (encoding).equalsIgnoreCase ("UTF-8"))
            of (userData).stop (Verdict::badEncoding);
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
    if (expatLeavesUtf8 (bytes))
        return { nullptr, Verdict::badEncoding };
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
    return parse (read.bytes.getData(), read.bytes.getSize(), limits);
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
        case Verdict::badEncoding: return "is not in UTF-8, the one text encoding read";
        case Verdict::tooDeep: return "is nested too deeply";
        case Verdict::notXml: break;
    }
    return "is not valid XML";
}
} // namespace ExternalXml
