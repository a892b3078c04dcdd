#include <gtest/gtest.h>

#include "tools/render/Lv2StateText.h"

namespace
{
// As lilv writes the state of the plug-in for JUCE's LV2 hosting (the string shortened),
// with no prefix declared.
const std::string body = "\ta pset:Preset ;\n"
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
                         "\t] .\n";
const std::string saved = "<urn:veltmoor:vmr-gravora-ref/savedState>\n" + body + "\n";
const std::string prefixes = "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                             "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                             "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n";

// As many port values and state properties as the plug-in's LV2 has.
constexpr size_t mostEntries = 50;

std::string replaced (const std::string& what, const std::string& with)
{
    auto text = saved;
    return text.replace (text.find (what), what.size(), with);
}
} // namespace

// What lilv wrote comes back as lilv writes it, its prefixes declared: for JUCE's hosting
// named as it names a state, in a file named after the file, which a host loads from there.
TEST (Lv2StateText, GivesBackWhatLilvWroteWithItsPrefixes)
{
    juce::String why;
    const auto state = Lv2StateText::read (saved, mostEntries, why);
    ASSERT_TRUE (state.has_value()) << why;
    EXPECT_EQ (state->plugin(), "urn:veltmoor:vmr-gravora-ref");
    ASSERT_EQ (state->properties().size(), 1u);
    EXPECT_EQ (state->properties()[0].text, "12.VMjLgn2G...O+");
    EXPECT_EQ (state->toTurtle (Lv2StateText::Subject::host), prefixes + saved);
    const auto file = state->toTurtle (Lv2StateText::Subject::file);
    EXPECT_EQ (file, prefixes + "<>\n" + body + "\n");

    const auto again = Lv2StateText::read (file, mostEntries, why);
    ASSERT_TRUE (again.has_value()) << why;
    EXPECT_EQ (again->toTurtle (Lv2StateText::Subject::file), file);
}

// The tool's strings beside the state, and a port value changed, written and read back.
TEST (Lv2StateText, KeepsTheToolsStringsAndPortValues)
{
    juce::String why;
    auto state = Lv2StateText::read (saved, mostEntries, why);
    ASSERT_TRUE (state.has_value()) << why;
    state->setKept ({ "Quality=0", "Input%20Trim=0.6958333" });
    state->setPortValue ("enabled", 0.25);
    const auto text = state->toTurtle (Lv2StateText::Subject::file);
    const auto again = Lv2StateText::read (text, mostEntries, why);
    ASSERT_TRUE (again.has_value()) << why;
    EXPECT_EQ (again->kept(), state->kept());
    EXPECT_NE (text.find ("pset:value 0.25\n"), std::string::npos) << text;
}

// serd recurses over nested blank nodes: 100,000 of them end the process there. A text
// that opens more than a state has ports, and one more, never reaches serd.
TEST (Lv2StateText, RefusesNestedBlankNodesBeforeSerdReadsThem)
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
    EXPECT_EQ (why, "it opens more blank nodes or collections than a state has ports, and one more (51)");
}

// Anything the tool never writes is refused with what is wrong; a text that is no Turtle
// with serd's reason and the line.
TEST (Lv2StateText, RefusesEveryOtherShape)
{
    const struct
    {
        const char* name;
        std::string text;
        juce::String why;
    } cases[] = {
        { "syntax", replaced ("\t] .", "\t]"), "line 15: unexpected end of file" },
        { "undeclared prefix", replaced ("\ta pset:Preset", "\ta foo:Preset"),
          "it uses the prefix of \"foo:Preset\" without declaring it" },
        // serd read past the end of an empty text, and gave a reason of what lay there
        { "empty", "", "it is empty" },
        { "white space and comments", " \n\t# a comment\r\n#", "it lacks its type, the plug-in it applies to or the plug-in's state" },
        { "zero byte", replaced ("enabled", std::string ("en\0abled", 8)), "it holds a zero byte" },
        { "symbol", replaced ("enabled", "en abled"), "a port symbol is not of letters, digits and _" },
        { "value", replaced ("1.0", "\"inf\""), "a port's value is no number within +-1e15" },
        // serd wrote the whole part through a 64-bit integer, which this overflowed
        { "large value", replaced ("1.0", "3.3e83"), "a port's value is no number within +-1e15" },
        { "second state", replaced ("\t] .", "\t] ;\n\tstate:state [ <urn:x> \"y\" ] ."),
          "it says what a state never says, or says it twice: \"http://lv2plug.in/ns/ext/state#state\"" },
        { "other predicate", replaced ("\ta pset:Preset ;", "\ta pset:Preset ;\n\t<http://www.w3.org/2000/01/rdf-schema#seeAlso> <file:///etc/passwd> ;"),
          "it says what a state never says, or says it twice: \"http://www.w3.org/2000/01/rdf-schema#seeAlso\"" },
        { "blank value", replaced ("\"12.VMjLgn2G...O+\"", "[ <urn:x> \"y\" ]"), "a state property is no string under a URI" },
        { "second subject", saved + "<urn:x> a pset:Preset .", "it holds more than one state" },
        // serd wrote one byte past the URI it resolved from these
        { "empty query in a prefix", "@prefix l62: <xt%://?> .\n" + saved,
          "it declares a base or prefix URI with an empty query: \"xt%://?\"" },
        { "empty query in a base", "@base <http://?> .\n" + saved,
          "it declares a base or prefix URI with an empty query: \"http://?\"" },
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
// which took 72 s and 2.2 GB in lilv) cost no more than a few.
TEST (Lv2StateText, StopsAtMoreEntriesThanThePluginHas)
{
    std::string ports, properties;
    for (int i = 0; i < 4; ++i)
    {
        ports += " , [ lv2:symbol \"p" + std::to_string (i) + "\" ; pset:value 0.5 ]";
        properties += " ;\n\t\t<urn:x" + std::to_string (i) + "> \"y\"";
    }
    const auto morePorts = replaced ("\t] ;\n\tstate:state", "\t]" + ports + " ;\n\tstate:state");
    auto namedPorts = prefixes + "<> lv2:appliesTo <urn:veltmoor:vmr-gravora-ref> ; a pset:Preset ; state:state [ <urn:x> \"y\" ] ;\n"
                      "\tlv2:port _:p0 , _:p1 , _:p2 , _:p3 , _:p4 , _:p5 .\n";
    for (int i = 0; i < 6; ++i)
        namedPorts += "_:p" + std::to_string (i) + " lv2:symbol \"p" + std::to_string (i) + "\" ; pset:value 0.5 .\n";
    const auto moreProperties = replaced ("O+\"\n", "O+\"" + properties + "\n");
    const struct
    {
        const char* name;
        std::string text;
        size_t most;
        juce::String why;
    } cases[] = {
        { "six ports, six allowed", morePorts, 6, {} },
        { "six ports, five allowed", morePorts, 5, "it opens more blank nodes or collections than a state has ports, and one more (6)" },
        { "six ports named, five allowed", namedPorts, 5, "it lists more than 5 port values" },
        { "five properties, five allowed", moreProperties, 5, {} },
        { "five properties, four allowed", moreProperties, 4, "it lists more than 4 state properties" },
    };
    for (const auto& c : cases)
    {
        juce::String why;
        EXPECT_EQ (Lv2StateText::read (c.text, c.most, why).has_value(), c.why.isEmpty()) << c.name;
        EXPECT_EQ (why, c.why) << c.name;
    }
}
