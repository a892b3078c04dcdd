#include "Lv2StateText.h"

namespace
{
enum class Kind
{
    uri,    // <...>, without the brackets
    name,   // a keyword or a prefixed name: a, lv2:port
    string, // "...", without the quotes
    number,
    mark, // [ ] ; , .
    end
};

bool isLetter (char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit (char c) { return c >= '0' && c <= '9'; }
bool isNameByte (char c) { return isLetter (c) || isDigit (c) || c == '_' || c == '-' || c == ':'; }

// Printable ASCII only, and nothing that would need an escape: every URI and string
// the state holds is so, and the text built from them needs no escaping either.
bool isUriByte (char c) { return c > ' ' && c < 0x7f && std::string_view ("<>\"{}|^`\\").find (c) == std::string_view::npos; }
bool isStringByte (char c) { return c >= ' ' && c < 0x7f && c != '"' && c != '\\'; }

// An LV2 port symbol: a C identifier.
bool isSymbol (std::string_view text)
{
    if (text.empty() || isDigit (text.front()))
        return false;
    for (const char c : text)
        if (! isLetter (c) && ! isDigit (c) && c != '_')
            return false;
    return true;
}
} // namespace

// The tokens of the text one at a time; the first token it cannot take ends the reading
// with the line and what was expected there.
class Lv2StateText::Reader
{
public:
    explicit Reader (std::string_view textToRead) : text (textToRead) { scan(); }

    // Takes the token when it is of the kind (and the value, where one is given).
    bool skip (Kind kind, std::string_view value = {})
    {
        if (! failure.isEmpty() || kind != current || (! value.empty() && value != token))
            return false;
        scan();
        return true;
    }

    // Takes the token, which must be of the kind (and the value); its text, or empty
    // with the failure noted as "expected <what>".
    std::string take (Kind kind, std::string_view value, const char* what)
    {
        const std::string taken (token);
        if (! skip (kind, value))
            fail (what);
        return failure.isEmpty() ? taken : std::string();
    }

    void fail (const juce::String& what)
    {
        if (failure.isEmpty())
            failure = "line " + juce::String (line) + ": expected " + what;
    }

    bool failed (juce::String& why) const
    {
        why = failure;
        return failure.isNotEmpty();
    }

private:
    std::string_view text;
    size_t at = 0;
    int line = 1;
    Kind current = Kind::end;
    std::string_view token;
    juce::String failure;

    size_t spanOf (size_t from, bool (*inside) (char)) const
    {
        size_t to = from;
        while (to < text.size() && inside (text[to]))
            ++to;
        return to;
    }

    size_t numberEnd (size_t from) const
    {
        auto to = spanOf (from + (text[from] == '-' || text[from] == '+' ? 1 : 0), isDigit);
        if (to + 1 < text.size() && text[to] == '.' && isDigit (text[to + 1]))
            to = spanOf (to + 1, isDigit);
        if (to < text.size() && (text[to] == 'e' || text[to] == 'E'))
        {
            const auto exponent = to + 1 < text.size() && (text[to + 1] == '-' || text[to + 1] == '+') ? to + 2 : to + 1;
            if (exponent < text.size() && isDigit (text[exponent]))
                to = spanOf (exponent, isDigit);
        }
        return to;
    }

    // Ends at a closing quote or bracket; npos where a byte comes that may not be inside.
    size_t delimitedEnd (size_t from, char close, bool (*inside) (char)) const
    {
        const auto to = spanOf (from, inside);
        return to < text.size() && text[to] == close ? to : std::string_view::npos;
    }

    void scan()
    {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
            line += text[at++] == '\n' ? 1 : 0;
        token = {};
        current = Kind::end;
        if (at == text.size())
            return;
        const char c = text[at];
        size_t start = at, end = at + 1, next = at + 1;
        if (c == '<' || c == '"')
        {
            current = c == '<' ? Kind::uri : Kind::string;
            start = at + 1;
            end = delimitedEnd (start, c == '<' ? '>' : '"', c == '<' ? isUriByte : isStringByte);
            next = end + 1;
            if (end == std::string_view::npos)
                return fail (c == '<' ? "a URI of printable characters, closed by >"
                                      : "a string of printable characters, closed by \"");
        }
        else if (isLetter (c))
        {
            current = Kind::name;
            end = next = spanOf (at, isNameByte);
        }
        else if (isDigit (c) || ((c == '-' || c == '+') && at + 1 < text.size() && isDigit (text[at + 1])))
        {
            current = Kind::number;
            end = next = numberEnd (at);
        }
        else if (std::string_view ("[];,.").find (c) != std::string_view::npos)
            current = Kind::mark;
        else
            return fail ("a URI, a name, a string, a number or one of [ ] ; , .");
        token = text.substr (start, end - start);
        at = next;
    }
};

std::optional<Lv2StateText> Lv2StateText::read (std::string_view text, size_t mostEntries, juce::String& why)
{
    Reader in (text);
    const auto fewerThanTheMost = [&in, mostEntries] (const auto& entries, const char* what)
    {
        if (entries.size() >= mostEntries)
            in.fail ("at most " + juce::String (mostEntries) + " " + what);
        return entries.size() < mostEntries;
    };
    Lv2StateText state;
    state.subject = in.take (Kind::uri, {}, "the state's URI");
    bool typed = false, applies = false, hasPorts = false, hasProperties = false, hasKept = false;
    const auto once = [&in] (bool& seen)
    {
        if (seen)
            in.fail ("each of a, lv2:appliesTo, lv2:port, state:state and <" + juce::String (keptUri) + "> once");
        seen = true;
    };
    do
    {
        if (in.skip (Kind::name, "a"))
        {
            once (typed);
            in.take (Kind::name, "pset:Preset", "pset:Preset");
        }
        else if (in.skip (Kind::name, "lv2:appliesTo"))
        {
            once (applies);
            state.pluginUri = in.take (Kind::uri, {}, "the plug-in's URI");
        }
        else if (in.skip (Kind::name, "lv2:port"))
        {
            once (hasPorts);
            do
            {
                if (! fewerThanTheMost (state.ports, "port values"))
                    break;
                // [ lv2:symbol "name" ; pset:value 0.5 ]
                in.take (Kind::mark, "[", "[ to open a port");
                in.take (Kind::name, "lv2:symbol", "lv2:symbol");
                auto symbol = in.take (Kind::string, {}, "a port symbol");
                if (! isSymbol (symbol))
                    in.fail ("a port symbol of letters, digits and _");
                in.take (Kind::mark, ";", ";");
                in.take (Kind::name, "pset:value", "pset:value");
                auto value = in.take (Kind::number, {}, "a number");
                in.take (Kind::mark, "]", "] to close the port");
                state.ports.push_back ({ std::move (symbol), std::move (value) });
            } while (in.skip (Kind::mark, ","));
        }
        else if (in.skip (Kind::name, "state:state"))
        {
            // [ <uri> "text" ; <uri> "text" ]
            once (hasProperties);
            in.take (Kind::mark, "[", "[ to open the state");
            do
            {
                if (! fewerThanTheMost (state.stateProperties, "state properties"))
                    break;
                auto key = in.take (Kind::uri, {}, "a property's URI");
                auto value = in.take (Kind::string, {}, "a string");
                state.stateProperties.push_back ({ std::move (key), std::move (value) });
            } while (in.skip (Kind::mark, ";"));
            in.take (Kind::mark, "]", "] to close the state");
        }
        else if (in.skip (Kind::uri, keptUri))
        {
            // <urn:...:set> "text" , "text"
            once (hasKept);
            do
            {
                if (! fewerThanTheMost (state.keptTexts, "values the tool set"))
                    break;
                state.keptTexts.push_back (in.take (Kind::string, {}, "a string"));
            } while (in.skip (Kind::mark, ","));
        }
        else
            in.fail ("a, lv2:appliesTo, lv2:port, state:state or <" + juce::String (keptUri) + ">");
    } while (in.skip (Kind::mark, ";"));
    in.take (Kind::mark, ".", ". to end the state");
    in.take (Kind::end, {}, "the end of the text after the state");
    if (in.failed (why))
        return std::nullopt;
    if (! typed || state.pluginUri.empty() || ! hasProperties)
    {
        why = "it lacks its type, the plug-in it applies to or the plug-in's state";
        return std::nullopt;
    }
    return state;
}

void Lv2StateText::setPortValue (std::string_view symbol, const std::string& value)
{
    for (auto& port : ports)
        if (port.key == symbol)
            port.text = value;
}

std::string Lv2StateText::toTurtle() const
{
    std::string text = "<" + subject + ">\n\ta pset:Preset ;\n\tlv2:appliesTo <" + pluginUri + "> ;\n";
    for (size_t i = 0; i < keptTexts.size(); ++i)
        text += (i == 0 ? "\t<" + std::string (keptUri) + "> \"" : std::string ("\"")) + keptTexts[i]
                + (i + 1 == keptTexts.size() ? "\" ;\n" : "\" ,\n\t\t");
    for (size_t i = 0; i < ports.size(); ++i)
        text += (i == 0 ? "\tlv2:port [\n" : "\t] , [\n") + ("\t\tlv2:symbol \"" + ports[i].key + "\" ;\n")
                + "\t\tpset:value " + ports[i].text + "\n" + (i + 1 == ports.size() ? "\t] ;\n" : "");
    text += "\tstate:state [\n";
    for (size_t i = 0; i < stateProperties.size(); ++i)
        text += "\t\t<" + stateProperties[i].key + "> \"" + stateProperties[i].text + "\""
                + (i + 1 < stateProperties.size() ? " ;\n" : "\n");
    return text + "\t] .\n\n";
}
