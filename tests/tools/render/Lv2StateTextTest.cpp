#include <gtest/gtest.h>

#include "tools/render/Lv2StateText.h"

namespace
{
// As lilv writes the state of the plug-in for JUCE's LV2 hosting (the string shortened).
const std::string saved = "<urn:veltmoor:vmr-gravora-ref/savedState>\n"
                          "\ta pset:Preset ;\n"
                          "\tlv2:appliesTo <urn:veltmoor:vmr-gravora-ref> ;\n"
                          "\tlv2:port [\n"
                          "\t\tlv2:symbol \"enabled\" ;\n"
                          "\t\tpset:value 1.0\n"
                          "\t] , [\n"
                          "\t\tlv2:symbol \"freeWheeling\" ;\n"
                          "\t\tpset:value 0.0\n"
                          "\t] ;\n"
                          "\tstate:state [\n"
                          "\t\t<urn:veltmoor:vmr-gravora-ref:StateString> \"12.VMjLgn2G...O+\"\n"
                          "\t] .\n\n";

// As many port values and state properties as the plug-in's LV2 has.
constexpr size_t mostEntries = 50;

std::string replaced (const std::string& what, const std::string& with)
{
    auto text = saved;
    return text.replace (text.find (what), what.size(), with);
}
} // namespace

TEST (Lv2StateText, GivesBackWhatLilvWroteToTheByte)
{
    juce::String why;
    const auto state = Lv2StateText::read (saved, mostEntries, why);
    ASSERT_TRUE (state.has_value()) << why;
    EXPECT_EQ (state->plugin(), "urn:veltmoor:vmr-gravora-ref");
    ASSERT_EQ (state->properties().size(), 1u);
    EXPECT_EQ (state->properties()[0].text, "12.VMjLgn2G...O+");
    EXPECT_EQ (state->toTurtle(), saved);
}

// lilv and serd recurse over nested blank nodes: 100,000 of them end the process there.
// The reader stops at the first one, where the shape wants a number.
TEST (Lv2StateText, RefusesNestedBlankNodesWhereTheyStart)
{
    constexpr int depth = 100000;
    std::string nested;
    for (int i = 0; i < depth; ++i)
        nested += "[ pset:value ";
    nested += "0.0";
    for (int i = 0; i < depth; ++i)
        nested += " ]";
    juce::String why;
    EXPECT_FALSE (Lv2StateText::read (replaced ("1.0", nested), mostEntries, why).has_value());
    EXPECT_EQ (why, "line 6: expected a number");
}

// Anything lilv would read but the tool never writes is refused with the line and what
// the shape wants there.
TEST (Lv2StateText, RefusesEveryOtherShape)
{
    const struct
    {
        const char* name;
        std::string text;
        juce::String why;
    } cases[] = {
        { "prefix", "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n" + saved,
          "line 1: expected a URI, a name, a string, a number or one of [ ] ; , ." },
        { "escape", replaced ("O+\"", "O+\\\"\""), "line 12: expected a string of printable characters, closed by \"" },
        { "non-ASCII", replaced ("enabled", "en\xc3\xa4" "bled"),
          "line 5: expected a string of printable characters, closed by \"" },
        { "symbol", replaced ("enabled", "en abled"), "line 5: expected a port symbol of letters, digits and _" },
        { "second state", replaced ("\t] .", "\t] ;\n\tstate:state [ <urn:x> \"y\" ] ."),
          "line 14: expected each of a, lv2:appliesTo, lv2:port, state:state and <urn:veltmoor:gravora-render:set> once" },
        { "other predicate", replaced ("\ta pset:Preset ;", "\trdfs:seeAlso <file:///etc/passwd> ;"),
          "line 2: expected a, lv2:appliesTo, lv2:port, state:state or <urn:veltmoor:gravora-render:set>" },
        { "blank value", replaced ("\"12.VMjLgn2G...O+\"", "[ <urn:x> \"y\" ]"), "line 12: expected a string" },
        { "after the end", saved + "<urn:x> a pset:Preset .", "line 15: expected the end of the text after the state" },
        { "comment", replaced ("\ta pset:Preset", "\t# a comment\n\ta pset:Preset"),
          "line 2: expected a URI, a name, a string, a number or one of [ ] ; , ." },
        { "unclosed", saved.substr (0, saved.find ("StateString") + 15),
          "line 12: expected a string of printable characters, closed by \"" },
        { "no plug-in", replaced ("\tlv2:appliesTo <urn:veltmoor:vmr-gravora-ref> ;\n", ""),
          "it lacks its type, the plug-in it applies to or the plug-in's state" },
    };
    for (const auto& c : cases)
    {
        juce::String why;
        EXPECT_FALSE (Lv2StateText::read (c.text, mostEntries, why).has_value()) << c.name;
        EXPECT_EQ (why, c.why) << c.name;
    }
}

// A state may list no more port values, nor state properties, than the plug-in has: the
// reading stops at the first beyond, so that 4,000,000 port values (a state of 176 MB,
// which took 72 s and 2.2 GB) cost no more than a few.
TEST (Lv2StateText, StopsAtMoreEntriesThanThePluginHas)
{
    std::string ports, properties;
    for (int i = 0; i < 4; ++i)
    {
        ports += " , [ lv2:symbol \"p" + std::to_string (i) + "\" ; pset:value 0.5 ]";
        properties += " ;\n\t\t<urn:x" + std::to_string (i) + "> \"y\"";
    }
    const auto morePorts = replaced ("\t] ;\n\tstate:state", "\t]" + ports + " ;\n\tstate:state");
    const auto moreProperties = replaced ("O+\"\n", "O+\"" + properties + "\n");
    const struct
    {
        const char* name;
        std::string text;
        size_t most;
        juce::String why;
    } cases[] = {
        { "six ports, six allowed", morePorts, 6, {} },
        { "six ports, five allowed", morePorts, 5, "line 10: expected at most 5 port values" },
        { "five properties, five allowed", moreProperties, 5, {} },
        { "five properties, four allowed", moreProperties, 4, "line 16: expected at most 4 state properties" },
    };
    for (const auto& c : cases)
    {
        juce::String why;
        EXPECT_EQ (Lv2StateText::read (c.text, c.most, why).has_value(), c.why.isEmpty()) << c.name;
        EXPECT_EQ (why, c.why) << c.name;
    }
}
