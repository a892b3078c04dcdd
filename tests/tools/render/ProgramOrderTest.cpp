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
    const ProgramOrder programs ({ "B", "C", "Default", "A" }, { "Default", "A", "B", "C" });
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
        const auto program = programs.find (c.typed);
        ASSERT_EQ (program, c.program);
        EXPECT_EQ (programs.hostIndex (*program), c.hostIndex);
        EXPECT_EQ (programs.name (*program), c.name);
    }
    for (const auto* unknown : { "4", "-1", "", "a", "99999999999" })
        EXPECT_FALSE (programs.find (unknown).has_value()) << unknown;
}

// Same names twice are matched in turn; names that do not match one to one keep the host's order.
TEST (ProgramOrder, KeepsTheHostsOrderWhereNamesDoNotMatch)
{
    const ProgramOrder twice ({ "X", "User", "User" }, { "User", "User", "X" });
    EXPECT_EQ (twice.hostIndex (0), 1);
    EXPECT_EQ (twice.hostIndex (1), 2);
    EXPECT_EQ (twice.hostIndex (2), 0);

    for (const auto& pluginNames :
         { juce::StringArray(), juce::StringArray ({ "A", "B" }), juce::StringArray ({ "A", "A", "C" }) })
    {
        const ProgramOrder programs ({ "C", "B", "A" }, pluginNames);
        ASSERT_EQ (programs.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (programs.hostIndex (i), i);
        EXPECT_EQ (programs.name (0), "C");
    }
}
