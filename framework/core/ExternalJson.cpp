#include "framework/core/ExternalJson.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

namespace ExternalJson
{
namespace
{
bool isJsonSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The narrowest var for a whole number, as JUCE's parser gives it.
juce::var wholeNumber (std::int64_t value)
{
    const auto fitsInt = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    return fitsInt ? juce::var ((int) value) : juce::var ((juce::int64) value);
}

// Builds the tree from the parser's events with an explicit stack of the open arrays
// and objects; each is added to its parent when it closes.
class VarBuilder
{
public:
    explicit VarBuilder (int maxNestingToUse) : maxNesting (maxNestingToUse) {}

    juce::var result;
    juce::String error;

    bool null() { return add ({}); }
    bool boolean (bool value) { return add (value); }
    bool number_integer (std::int64_t value) { return add (wholeNumber (value)); }

    // Beyond int64 a double keeps the magnitude (the parser gives a double itself beyond uint64).
    bool number_unsigned (std::uint64_t value)
    {
        constexpr auto largest = (std::uint64_t) std::numeric_limits<std::int64_t>::max();
        return add (value <= largest ? wholeNumber ((std::int64_t) value) : juce::var ((double) value));
    }

    bool number_float (double value, const std::string&) { return add (value); }
    bool string (std::string& value) { return isText (value) && add (juce::String::fromUTF8 (value.data(), (int) value.size())); }
    bool binary (nlohmann::json::binary_t&) { return fail ("Binary data is not JSON text."); }
    bool start_object (std::size_t) { return open (juce::var (new juce::DynamicObject())); }
    bool start_array (std::size_t) { return open (juce::Array<juce::var>()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    // JUCE refuses an empty name, which no juce::Identifier can hold.
    bool key (std::string& name)
    {
        if (! isText (name) || name.empty())
            return fail ("Invalid property name");
        levels.back().key = juce::String::fromUTF8 (name.data(), (int) name.size());
        return true;
    }

    bool parse_error (std::size_t, const std::string&, const nlohmann::json::exception& problem)
    {
        // Without the library's "[json.exception.parse_error.101] " tag.
        return fail (juce::String (problem.what()).fromFirstOccurrenceOf ("] ", false, false));
    }

private:
    struct Level
    {
        juce::var container;
        juce::Identifier key;
    };

    const int maxNesting;
    std::vector<Level> levels;

    bool fail (const juce::String& reason)
    {
        error = reason;
        return false;
    }

    // JUCE's parser ends a string at a NUL character and refuses it.
    bool isText (const std::string& value)
    {
        return value.find ('\0') == std::string::npos || fail ("Unexpected NUL in string constant");
    }

    bool open (juce::var container)
    {
        if ((int) levels.size() >= maxNesting)
            return fail ("The file is nested too deeply.");
        levels.push_back ({ std::move (container), {} });
        return true;
    }

    bool close()
    {
        auto closed = std::move (levels.back().container);
        levels.pop_back();
        if (levels.empty())
        {
            result = std::move (closed);
            return true;
        }
        return add (std::move (closed));
    }

    // A value, into the innermost open array or object; the whole text is an object or array.
    bool add (juce::var value)
    {
        if (levels.empty())
            return fail ("Expected '{' or '['");
        auto& level = levels.back();
        if (auto* object = level.container.getDynamicObject())
            object->setProperty (level.key, std::move (value));
        else
            level.container.getArray()->add (std::move (value));
        return true;
    }
};
} // namespace

juce::Result parse (std::string_view bytes, int maxNesting, juce::var& result)
{
    result = juce::var();
    if (std::all_of (bytes.begin(), bytes.end(), isJsonSpace))
        return juce::Result::ok();

    VarBuilder builder (maxNesting);
    if (! nlohmann::json::sax_parse (bytes.begin(), bytes.end(), &builder))
        return juce::Result::fail (builder.error);
    result = std::move (builder.result);
    return juce::Result::ok();
}
} // namespace ExternalJson
