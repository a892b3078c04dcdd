/*
 * Compares the help texts embedded as JSON with the regions the editor reports for help. The first
 * test drives one editor through its views and states, gathers the region keys and looks each one
 * up in the table; the second pins a sample of titles.
 */
#include "BinaryData.h"
#include "ProductEditorFixture.h"

namespace
{
using HelpTableTest = ProductEditorFixture;

// Text that does not parse, or has no "help" property, yields a void value, which the isObject()
// check in the first test catches.
juce::var helpTable()
{
    const auto text = juce::String::fromUTF8 (BinaryData::help_json, BinaryData::help_jsonSize);
    return juce::JSON::parse (text).getProperty ("help", {});
}
} // namespace

TEST_F (HelpTableTest, EveryRegionOfEveryViewHasATitleAndADescription)
{
    const auto table = helpTable();
    ASSERT_TRUE (table.isObject());
    EXPECT_EQ (table.getDynamicObject()->getProperties().size(), 115); // with an entry for the reset button

    auto editor = makeEditor();
    auto& e = *editor;
    juce::StringArray keys;
    // Adds the regions of the editor's present state. Most states share regions, so a key already
    // gathered is dropped and the final count is of different keys.
    const auto collect = [&] {
        for (auto& r : e.collectHelpRegions())
            keys.addIfNotAlreadyThere (r.key);
    };
    e.simpleConfigPanel.setVisible (true);
    e.defectsPanel.setVisible (true);
    e.discConsumptionCaption.setVisible (true);
    e.discCapacityCaption.setVisible (true);
    // Runs collect() for all four pairs of sync mode and time setup, still in the view the editor
    // opened with.
    for (bool host : { true, false })
        for (bool setup : { true, false })
        {
            e.dawSyncButton.setToggleState (host, juce::dontSendNotification);
            e.discTimeSetupOpen = setup;
            collect();
        }
    for (auto* b : { &e.inspectionPage.excursionButton, &e.inspectionPage.widthButton, &e.inspectionPage.velocityButton,
                     &e.inspectionPage.landButton })
        b->setToggleState (true, juce::dontSendNotification);
    e.setViewMode (1);
    collect();
    e.setViewMode (2);
    collect();
    // Two fewer than the table's 115 entries, so two entries belong to no region gathered here.
    // Adding a region with its help text means raising both numbers.
    EXPECT_EQ (keys.size(), 113);

    for (auto& key : keys)
    {
        const auto entry = table.getProperty (key, {});
        ASSERT_TRUE (entry.isObject()) << key;
        const auto title = entry.getProperty ("title", {}).toString();
        const auto description = entry.getProperty ("description", {}).toString();
        EXPECT_TRUE (title.isNotEmpty()) << key;
        // Holds in both directions: a "*BLIND*" entry must have no description, and any other
        // entry must have one.
        EXPECT_EQ (description.isEmpty(), title == "*BLIND*") << key;
        EXPECT_LE (description.length(), 1100) << key;
    }
}

TEST_F (HelpTableTest, TitlesAsTheRegionsNameThem)
{
    const auto table = helpTable();
    const std::pair<const char*, const char*> rows[] = {
        { "qualityButton", "Audio Processing Quality" },  { "simpleConfigPanel", "*BLIND*" },
        { "defectsPanel", "*BLIND*" },                      { "viewZoomButton", "Magnification - Whole Disc" },
        { "jumpToStartButton", "Jump to start" },           { "noise", "System Noise" },
        { "discCapacityLabel", "Disc Remaining Time" },     { "latheOutputMeter", "Lathe Output Meter" },
        { "viewReportButton", "View Project Report" },      { "exportReportButton", "Export Project Report" },
        { "microscopeCloseButton", "Close Inspection View" }, { "turntable", "Disc Illustration" },
    };
    // A missing key gives an empty title, which matches no row and so fails.
    for (auto [key, title] : rows)
        EXPECT_EQ (table.getProperty (key, {}).getProperty ("title", {}).toString(), title) << key;
}
