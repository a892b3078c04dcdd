#include "Lv2StateText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include <serd/serd.h>

#include "QuotedText.h"

namespace
{
const std::string lv2 = "http://lv2plug.in/ns/lv2core#", pset = "http://lv2plug.in/ns/ext/presets#",
                  stateNs = "http://lv2plug.in/ns/ext/state#", rdfType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type",
                  xsdDecimal = "http://www.w3.org/2001/XMLSchema#decimal";

// The prefixes lilv writes its states with (lilv_state_to_string declares none of them).
const struct
{
    const char* name;
    const char* uri;
} lilvPrefixes[] = { { "atom", "http://lv2plug.in/ns/ext/atom#" },
                     { "lv2", "http://lv2plug.in/ns/lv2core#" },
                     { "pset", "http://lv2plug.in/ns/ext/presets#" },
                     { "rdf", "http://www.w3.org/1999/02/22-rdf-syntax-ns#" },
                     { "rdfs", "http://www.w3.org/2000/01/rdf-schema#" },
                     { "state", "http://lv2plug.in/ns/ext/state#" },
                     { "xsd", "http://www.w3.org/2001/XMLSchema#" } };

// The ones a state uses, declared in the text written.
const char* const writtenPrefixes[] = { "lv2", "pset", "state" };

struct EnvDeleter
{
    void operator() (SerdEnv* env) const { serd_env_free (env); }
};
using Env = std::unique_ptr<SerdEnv, EnvDeleter>;

Env lilvEnv()
{
    Env env (serd_env_new (nullptr));
    for (const auto& prefix : lilvPrefixes)
        serd_env_set_prefix_from_strings (env.get(), reinterpret_cast<const uint8_t*> (prefix.name),
                                          reinterpret_cast<const uint8_t*> (prefix.uri));
    return env;
}

std::string textOf (const SerdNode& node) { return { reinterpret_cast<const char*> (node.buf), node.n_bytes }; }

// A node over the text, which must outlive it.
SerdNode nodeOf (SerdType type, std::string_view text)
{
    return serd_node_from_substring (type, reinterpret_cast<const uint8_t*> (text.data()), text.size());
}

// An LV2 port symbol: a C identifier.
bool isSymbol (std::string_view text)
{
    const auto isLetter = [] (char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    const auto isDigit = [] (char c) { return c >= '0' && c <= '9'; };
    return ! text.empty() && isLetter (text.front())
           && std::all_of (text.begin(), text.end(), [&] (char c) { return isLetter (c) || isDigit (c); });
}

// The largest port value a decimal of eight places holds: serd writes the whole part
// through a 64-bit integer, which a larger one overflows.
constexpr double largestPortValue = 1e15;

// A port's value as lilv writes it (a decimal with up to eight places), or nothing where
// the literal is no number within +-largestPortValue.
std::optional<std::string> decimalOf (std::string_view text)
{
    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars (text.data(), end, value);
    if (failure != std::errc() || stop != end || ! (std::abs (value) <= largestPortValue))
        return std::nullopt;
    SerdNode node = serd_node_new_decimal (value, 8);
    std::string decimal = textOf (node);
    serd_node_free (&node);
    return decimal;
}

// Blank nodes and collections serd reads by recursion, each opened by one of these.
size_t openers (std::string_view text) { return (size_t) std::count_if (text.begin(), text.end(), [] (char c) { return c == '[' || c == '('; }); }
} // namespace

// Takes serd's statements one at a time and keeps those of the state's shape; the first
// that does not fit ends the reading with why.
class Lv2StateText::Reader
{
public:
    explicit Reader (size_t mostEntries) : most (mostEntries), env (lilvEnv()) {}

    // text: ends with a zero byte, which serd takes for its end.
    std::optional<Lv2StateText> read (const char* text, juce::String& whyNot)
    {
        auto* reader = serd_reader_new (SERD_TURTLE, this, nullptr, onBase, onPrefix, onStatement, nullptr);
        serd_reader_set_strict (reader, true);
        serd_reader_set_error_sink (reader, onError, this);
        const auto status = serd_reader_read_string (reader, reinterpret_cast<const uint8_t*> (text));
        serd_reader_free (reader);
        if (why.isEmpty() && status != SERD_SUCCESS)
            why = "it is no Turtle serd reads";
        if (why.isEmpty() && (! typed || state.pluginUri.empty() || stateNode.empty()))
            why = "it lacks its type, the plug-in it applies to or the plug-in's state";
        for (const auto& port : state.ports)
            if (why.isEmpty() && (port.key.empty() || port.text.empty()))
                why = "a port lacks its symbol or its value";
        whyNot = why;
        return why.isEmpty() ? std::optional (state) : std::nullopt;
    }

private:
    size_t most;
    Env env;
    Lv2StateText state;
    std::string subject, stateNode;
    std::vector<std::string> portNodes;
    bool seenSubject = false, typed = false;
    juce::String why;

    static SerdStatus onBase (void* self, const SerdNode* uri)
    {
        auto& reader = *static_cast<Reader*> (self);
        return reader.resolvable (*uri) ? serd_env_set_base_uri (reader.env.get(), uri) : SERD_ERR_BAD_ARG;
    }

    static SerdStatus onPrefix (void* self, const SerdNode* name, const SerdNode* uri)
    {
        auto& reader = *static_cast<Reader*> (self);
        return reader.resolvable (*uri) ? serd_env_set_prefix (reader.env.get(), name, uri) : SERD_ERR_BAD_ARG;
    }

    // serd sizes a URI it resolves without the '?' of an empty query, and writes one byte
    // past the end for <s://?>: a base or prefix URI with an empty query is refused before
    // serd resolves it. lilv writes none.
    bool resolvable (const SerdNode& uri)
    {
        const auto text = textOf (uri);
        const auto query = text.find ('?');
        const bool emptyQuery = query != std::string::npos && (query + 1 == text.size() || text[query + 1] == '#');
        if (emptyQuery)
            fail ("it declares a base or prefix URI with an empty query: " + QuotedText::of (text));
        return ! emptyQuery;
    }

    static SerdStatus onError (void* self, const SerdError* error)
    {
        auto& reader = *static_cast<Reader*> (self);
        if (reader.why.isEmpty())
        {
            char message[256];
            std::vsnprintf (message, sizeof (message), error->fmt, *error->args);
            std::string text (message);
            text.erase (text.find_last_not_of (" \t\r\n") + 1);
            reader.why = "line " + juce::String ((int) error->line) + ": " + QuotedText::readable (text);
        }
        return SERD_SUCCESS;
    }

    static SerdStatus onStatement (void* self, SerdStatementFlags, const SerdNode*, const SerdNode* subject,
                                   const SerdNode* predicate, const SerdNode* object, const SerdNode* datatype,
                                   const SerdNode* language)
    {
        auto& reader = *static_cast<Reader*> (self);
        if (reader.why.isEmpty())
            reader.take (*subject, reader.expanded (predicate), *object, reader.expanded (datatype), language != nullptr);
        return reader.why.isEmpty() ? SERD_SUCCESS : SERD_ERR_BAD_ARG;
    }

    // A URI in full; empty for a node that is none or a prefix the text does not declare.
    std::string expanded (const SerdNode* node)
    {
        if (node == nullptr || node->type == SERD_URI)
            return node == nullptr ? std::string() : textOf (*node);
        SerdNode uri = serd_env_expand_node (env.get(), node);
        std::string text = uri.buf != nullptr ? textOf (uri) : std::string();
        serd_node_free (&uri);
        if (text.empty() && node->type == SERD_CURIE)
            fail ("it uses the prefix of " + QuotedText::of (textOf (*node)) + " without declaring it");
        return text;
    }

    void fail (const juce::String& reason)
    {
        if (why.isEmpty())
            why = reason;
    }

    // A plain string: no datatype, no language.
    std::optional<std::string> plainText (const SerdNode& object, const std::string& datatype, bool hasLanguage)
    {
        if (object.type == SERD_LITERAL && datatype.empty() && ! hasLanguage)
            return textOf (object);
        return std::nullopt;
    }

    bool fewerThanTheMost (size_t count, const char* what)
    {
        if (count >= most)
            fail ("it lists more than " + juce::String ((juce::int64) most) + " " + what);
        return count < most;
    }

    void take (const SerdNode& subjectNode, const std::string& predicate, const SerdNode& object,
               const std::string& datatype, bool hasLanguage)
    {
        const auto node = textOf (subjectNode);
        if (subjectNode.type == SERD_BLANK)
            return takeOfBlank (node, predicate, object, datatype, hasLanguage);
        if (subjectNode.type != SERD_URI || (seenSubject && node != subject))
            return fail ("it holds more than one state");
        subject = node;
        seenSubject = true;
        if (predicate == rdfType && ! typed && expanded (&object) == pset + "Preset")
            typed = true;
        else if (predicate == lv2 + "appliesTo" && state.pluginUri.empty() && object.type == SERD_URI)
            state.pluginUri = textOf (object);
        else if (predicate == lv2 + "port" && object.type == SERD_BLANK && fewerThanTheMost (state.ports.size(), "port values"))
        {
            portNodes.push_back (textOf (object));
            state.ports.push_back ({});
        }
        else if (predicate == stateNs + "state" && stateNode.empty() && object.type == SERD_BLANK)
            stateNode = textOf (object);
        else if (predicate == keptUri && fewerThanTheMost (state.keptTexts.size(), "values the tool set"))
        {
            if (auto text = plainText (object, datatype, hasLanguage))
                state.keptTexts.push_back (std::move (*text));
            else
                fail ("a value the tool set is no plain string");
        }
        else
            fail ("it says what a state never says, or says it twice: " + QuotedText::of (predicate));
    }

    void takeOfBlank (const std::string& node, const std::string& predicate, const SerdNode& object,
                      const std::string& datatype, bool hasLanguage)
    {
        if (! stateNode.empty() && node == stateNode)
        {
            auto text = plainText (object, datatype, hasLanguage);
            if (! text.has_value() || predicate.empty())
                fail ("a state property is no string under a URI");
            else if (fewerThanTheMost (state.stateProperties.size(), "state properties"))
                state.stateProperties.push_back ({ predicate, std::move (*text) });
            return;
        }
        if (portNodes.empty() || node != portNodes.back())
            return fail ("it describes a node that is neither a port nor the plug-in's state");
        auto& port = state.ports.back();
        if (predicate == lv2 + "symbol" && port.key.empty())
        {
            const auto symbol = plainText (object, datatype, hasLanguage);
            if (! symbol.has_value() || ! isSymbol (*symbol))
                return fail ("a port symbol is not of letters, digits and _");
            port.key = *symbol;
        }
        else if (predicate == pset + "value" && port.text.empty() && object.type == SERD_LITERAL)
        {
            const auto value = decimalOf (textOf (object));
            if (! value.has_value())
                return fail ("a port's value is no number within +-1e15");
            port.text = *value;
        }
        else
            fail ("a port says what a port never says, or says it twice: " + QuotedText::of (predicate));
    }
};

std::optional<Lv2StateText> Lv2StateText::read (std::string_view text, size_t mostEntries, juce::String& why)
{
    // serd reads one byte past the end of an empty string.
    if (text.empty())
        why = "it is empty";
    // serd reads a string up to its first zero byte, and would take what comes before for the whole.
    else if (text.find ('\0') != std::string_view::npos)
        why = "it holds a zero byte";
    else if (openers (text) > mostEntries + 1)
        why = "it opens more blank nodes or collections than a state has ports, and one more ("
              + juce::String (mostEntries + 1) + ")";
    if (why.isNotEmpty())
        return std::nullopt;
    // On the heap at its exact size, so that the address sanitizer sees a read past its end
    // (a short std::string keeps its text inside itself, where it cannot).
    const auto terminated = std::make_unique<char[]> (text.size() + 1);
    std::copy (text.begin(), text.end(), terminated.get());
    return Reader (mostEntries).read (terminated.get(), why);
}

void Lv2StateText::setPortValue (std::string_view symbol, double value)
{
    for (auto& port : ports)
        if (port.key == symbol)
        {
            SerdNode node = serd_node_new_decimal (value, 8);
            port.text = textOf (node);
            serd_node_free (&node);
        }
}

// The statements lilv_state_write makes, in its order, with the tool's strings after the
// plug-in's URI.
std::string Lv2StateText::toTurtle (Subject subjectKind) const
{
    auto env = lilvEnv();
    SerdChunk chunk { nullptr, 0 };
    auto* writer = serd_writer_new (SERD_TURTLE, (SerdStyle) (SERD_STYLE_ABBREVIATED | SERD_STYLE_CURIED), env.get(),
                                    nullptr, serd_chunk_sink, &chunk);
    for (const auto* name : writtenPrefixes)
        for (const auto& prefix : lilvPrefixes)
            if (std::string_view (prefix.name) == name)
            {
                const auto curie = nodeOf (SERD_LITERAL, name), uri = nodeOf (SERD_URI, prefix.uri);
                serd_writer_set_prefix (writer, &curie, &uri);
            }

    const auto subjectUri = subjectKind == Subject::file ? std::string() : pluginUri + "/savedState";
    const auto subject = nodeOf (SERD_URI, subjectUri);
    const auto write = [writer, &subject] (SerdStatementFlags flags, const SerdNode* s, const std::string& predicate,
                                           const SerdNode& object, const SerdNode* datatype = nullptr)
    {
        const auto p = nodeOf (SERD_URI, predicate);
        serd_writer_write_statement (writer, flags, nullptr, s != nullptr ? s : &subject, &p, &object, datatype, nullptr);
    };
    write (0, nullptr, rdfType, nodeOf (SERD_URI, pset + "Preset"));
    write (0, nullptr, lv2 + "appliesTo", nodeOf (SERD_URI, pluginUri));
    for (const auto& text : keptTexts)
        write (0, nullptr, keptUri, nodeOf (SERD_LITERAL, text));
    const auto decimal = nodeOf (SERD_URI, xsdDecimal);
    for (const auto& port : ports)
    {
        const auto node = nodeOf (SERD_BLANK, port.key);
        write (SERD_ANON_O_BEGIN, nullptr, lv2 + "port", node);
        write (SERD_ANON_CONT, &node, lv2 + "symbol", nodeOf (SERD_LITERAL, port.key));
        write (SERD_ANON_CONT, &node, pset + "value", nodeOf (SERD_LITERAL, port.text), &decimal);
        serd_writer_end_anon (writer, &node);
    }
    const auto body = nodeOf (SERD_BLANK, "body");
    write (SERD_ANON_O_BEGIN, nullptr, stateNs + "state", body);
    for (const auto& property : stateProperties)
        write (SERD_ANON_CONT, &body, property.key, nodeOf (SERD_LITERAL, property.text));
    serd_writer_end_anon (writer, &body);

    serd_writer_finish (writer);
    serd_writer_free (writer);
    auto* text = serd_chunk_sink_finish (&chunk);
    std::string turtle (reinterpret_cast<const char*> (text));
    serd_free (text);
    return turtle;
}
