#include <gtest/gtest.h>

#include "tools/render/ProgramOrder.h"

namespace
{
// Two presets as JUCE's LV2 wrapper writes them, one with a quote in its label, and the
// plug-in's own entry, which is no preset.
const char* const manifest = R"(<urn:maker:plugin>
	a lv2:Plugin ;
	rdfs:seeAlso <dsp.ttl> .

<urn:maker:plugin:preset1>
	a pset:Preset ;
	lv2:appliesTo <urn:maker:plugin> ;
	rdfs:label "Default" ;
	state:state [ <urn:maker:plugin:Program> "0"^^xsd:int ; ] .

<urn:maker:plugin:preset2>
	a pset:Preset ;
	lv2:appliesTo <urn:maker:plugin> ;
	rdfs:label "01 Hot 12\" \\ 45rpm" ;
	state:state [ <urn:maker:plugin:Program> "1"^^xsd:int ; ] .
)";
} // namespace

TEST (ProgramOrder, ReadsPresetLabelsInTheManifestsOrder)
{
    EXPECT_EQ (ProgramOrder::presetLabels (manifest), juce::StringArray ({ "Default", "01 Hot 12\" \\ 45rpm" }));
    EXPECT_TRUE (ProgramOrder::presetLabels ("<urn:maker:plugin> a lv2:Plugin .").isEmpty());
}

// The host's list is shuffled; programs are found by the plug-in's number or by name and
// lead to the host's index for them.
TEST (ProgramOrder, NumbersProgramsAsThePluginDoes)
{
    const ProgramOrder programs ({ "B", "C", "Default", "A" }, juce::StringArray { "Default", "A", "B", "C" });
    ASSERT_EQ (programs.size(), 4);
    const struct
    {
        const char* typed;
        int program, hostIndex;
        const char* name;
    } cases[] = { { "0", 0, 2, "Default" }, { "3", 3, 1, "C" }, { "A", 1, 3, "A" }, { "B", 2, 0, "B" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        juce::String error;
        const auto program = programs.find (c.typed, error);
        ASSERT_EQ (program, c.program);
        EXPECT_EQ (programs.hostIndex (*program), c.hostIndex);
        EXPECT_EQ (programs.name (*program), c.name);
    }
    EXPECT_TRUE (programs.whyNumbersAreUnknown().isEmpty());
    for (const auto* unknown : { "4", "-1", "", "a", "99999999999" })
    {
        juce::String error;
        EXPECT_FALSE (programs.find (unknown, error).has_value()) << unknown;
        EXPECT_EQ (error, "unknown program: \"" + juce::String (unknown) + "\"");
    }
}

// Labels that do not match the host's programs one to one leave the plug-in's numbers
// unknown: the host's order is kept, a number is refused with the reason, and a name
// still finds its program unless several programs hold it.
TEST (ProgramOrder, FindsProgramsByNameOnlyWhereTheLabelsDoNotMatch)
{
    const juce::StringArray hostNames { "C", "User", "User" };
    const struct
    {
        juce::StringArray labels;
        const char* reason;
    } cases[] = {
        { { "User", "User", "C" }, "its manifest labels several presets \"User\"" },
        { { "C", "User", "X" }, "its manifest labels a preset \"X\" that the host does not list" },
        { { "C", "User" }, "its manifest labels 2 presets, the host lists 3 programs" },
        { {}, "its manifest labels 0 presets, the host lists 3 programs" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reason);
        const ProgramOrder programs (hostNames, c.labels);
        EXPECT_EQ (programs.whyNumbersAreUnknown(), c.reason);
        ASSERT_EQ (programs.size(), 3);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (programs.hostIndex (i), i);
            EXPECT_EQ (programs.name (i), hostNames[i]);
        }
        juce::String error;
        EXPECT_EQ (programs.find ("C", error), 0);
        EXPECT_FALSE (programs.find ("1", error).has_value());
        EXPECT_EQ (error, juce::String ("program 1 cannot be told by its number in this LV2 bundle: ") + c.reason
                              + "; give its name (--list shows them)");
        EXPECT_FALSE (programs.find ("User", error).has_value());
        EXPECT_EQ (error, juce::String ("several programs are named \"User\", and which is which is unknown: ")
                              + c.reason);
    }

    // a VST3's programs are numbered by the host as by the plug-in, same names and all
    const ProgramOrder vst3 (hostNames, std::nullopt);
    EXPECT_TRUE (vst3.whyNumbersAreUnknown().isEmpty());
    juce::String error;
    EXPECT_EQ (vst3.find ("2", error), 2);
    EXPECT_EQ (vst3.find ("User", error), 1);
}
