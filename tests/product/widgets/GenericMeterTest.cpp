/*
 * Exercises what the meters share: number formatting, zone colours, the held range of past values,
 * listeners and labels. A new value passes into the holds, and the rule differs between the
 * one-value and the two-value setter, so the order and number of calls matter in those tests.
 * Mouse events are made by hand and passed straight to the meter, with no window or message loop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "product/widgets/LinearMeter.h"
#include "support/SyntheticMouse.h"
#include "ui/foundations/Palettes.h"

// The base's rules, seen through the bar meter (the base is abstract).

namespace
{
struct RecordingListener : GenericMeter::Listener
{
    RecordingListener (std::vector<juce::String>& journal, juce::String name) : calls (journal), id (std::move (name)) {}
    void meterClicked (GenericMeter*) override { calls.push_back (id + " clicked"); }
    void requestContextMenu (const juce::MouseEvent&, GenericMeter*) override { calls.push_back (id + " menu"); }

    // A reference to one journal shared by all listeners, so the order of calls between them is
    // kept. The journal must outlive the listeners.
    std::vector<juce::String>& calls;
    juce::String id;
};
} // namespace

TEST (GenericMeter, FormatsValuesWithoutNegativeZeroAndWithTheSpecialText)
{
    LinearMeter meter;
    meter.hasSpecialValue = true;
    meter.specialValue = -60.0f;
    meter.specialText = "...";
    struct Case
    {
        int decimals;
        float v;
        const char* text;
    };
    // Small negatives that round to zero lose their sign, while -0.06 rounds to -0.1 and keeps it.
    // The special text needs an exact match: -60.01 and -59.95 both print as -60.0.
    const Case cases[] = {
        { 1, -0.04f, "0.0" },  { 1, -0.06f, "-0.1" }, { 1, -60.0f, "..." }, { 1, -60.01f, "-60.0" },
        { 1, -59.95f, "-60.0" }, { 2, 0.5f, "0.50" }, { 2, -0.004f, "0.00" }, { 1, 12.34f, "12.3" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (meter.formatValue (c.decimals, c.v), c.text) << c.v;

    meter.hasSpecialValue = false;
    EXPECT_EQ (meter.formatValue (1, -60.0f), "-60.0");
}

TEST (GenericMeter, ZoneColoursAtEachBoundary)
{
    // Low blends into mid from 0 to 10, mid stays flat from 10 to 20, and mid blends into high
    // from 20 to 30. So 5 and 25 are each halfway through a blend, and values outside the limits
    // take the end colours.
    const MeterZone zone { 0.0f, 10.0f, 15.0f, 20.0f, 30.0f, juce::Colour (0xff000000), juce::Colour (0xff808080),
                           juce::Colour (0xffff0000) };
    struct Case
    {
        float v;
        juce::Colour expected;
    };
    const Case cases[] = {
        { -1.0f, zone.colourLow },
        { 0.0f, zone.colourLow },
        { 5.0f, zone.colourLow.interpolatedWith (zone.colourMid, 0.5f) },
        { 10.0f, zone.colourMid },
        { 20.0f, zone.colourMid },
        { 25.0f, zone.colourMid.interpolatedWith (zone.colourHigh, 0.5f) },
        { 30.0f, zone.colourHigh },
        { 31.0f, zone.colourHigh },
    };
    for (const auto& c : cases)
        EXPECT_EQ (zone.colourOf (c.v), c.expected) << c.v;
}

TEST (GenericMeter, HoldsStartAtTheFirstValueAndFollowLaterOnes)
{
    LinearMeter meter;
    meter.setValue (5.0f);
    EXPECT_EQ (meter.holdRange, juce::Range<float> (5.0f, 5.0f)) << "not widened to the initial 0";
    meter.setValue (8.0f);
    meter.setValue (3.0f);
    // The single-value setter takes in the new value at once: the 3 is already held, without
    // waiting for a further change.
    EXPECT_EQ (meter.holdRange, juce::Range<float> (3.0f, 8.0f));

    // The holds shrink to the current value, 3, and do not become empty.
    meter.resetHolds (false);
    EXPECT_EQ (meter.holdRange, juce::Range<float> (3.0f, 3.0f));

    // A new range starts fresh holds with the next value.
    meter.setTicksAndRange ({}, {}, {}, {}, 0.0f, 10.0f);
    meter.setValue (9.0f);
    EXPECT_EQ (meter.holdRange, juce::Range<float> (9.0f, 9.0f));
}

TEST (GenericMeter, TwoValuesHoldEveryValueUpToThePreviousOne)
{
    LinearMeter meter;
    meter.setValues (4.0f, 6.0f);
    EXPECT_EQ (meter.holdRange, juce::Range<float> (4.0f, 4.0f));
    EXPECT_EQ (meter.holdRange2, juce::Range<float> (6.0f, 6.0f));
    // Takes in the values being replaced, 4 and 6, which the holds already contain, so neither
    // range moves yet.
    meter.setValues (9.0f, 1.0f);
    EXPECT_EQ (meter.holdRange, juce::Range<float> (4.0f, 4.0f)) << "the new value joins with the next change";
    // The first value changes, so the 9 it replaces joins and gives 4 to 9. The second stays at 1,
    // so that 1 is not added and its range remains 6 to 6.
    meter.setValues (2.0f, 1.0f);
    EXPECT_EQ (meter.holdRange, juce::Range<float> (4.0f, 9.0f));
    EXPECT_EQ (meter.holdRange2, juce::Range<float> (6.0f, 6.0f)) << "an unchanged value is not taken in";
}

TEST (GenericMeter, ListenersHearClicksLastRegisteredFirst)
{
    std::vector<juce::String> calls;
    RecordingListener first (calls, "first"), second (calls, "second");
    LinearMeter meter;
    meter.setSize (100, 50);
    meter.addListener (&first);
    meter.addListener (&second);
    // Adding a listener again has no effect: it is called once for each event and keeps its place,
    // so second is still heard before first.
    meter.addListener (&first);

    using testsupport::mouseEvent;
    const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier, right = juce::ModifierKeys::rightButtonModifier;
    struct Case
    {
        const char* name;
        bool down;
        juce::ModifierKeys mods;
        std::vector<juce::String> calls;
    };
    // The menu opens on the press of the right button, but a click counts on the release of the
    // left one. The other two events must leave the journal empty.
    const Case cases[] = {
        { "right press", true, right, { "second menu", "first menu" } },
        { "right release", false, right, {} },
        { "left press", true, left, {} },
        { "left release", false, left, { "second clicked", "first clicked" } },
    };
    for (const auto& c : cases)
    {
        calls.clear();
        const auto event = mouseEvent (meter, { 10.0f, 10.0f }, c.mods);
        if (c.down)
            meter.mouseDown (event);
        else
            meter.mouseUp (event);
        EXPECT_EQ (calls, c.calls) << c.name;
    }

    meter.removeListener (&second);
    calls.clear();
    meter.mouseUp (mouseEvent (meter, { 10.0f, 10.0f }, left));
    EXPECT_EQ (calls, std::vector<juce::String> { "first clicked" });
}

TEST (GenericMeter, LabelsLetClicksThroughAndFollowTheScale)
{
    LinearMeter meter;
    for (auto* label : { &meter.titleLabel, &meter.valueLabel, &meter.unitLabel })
    {
        // Both start as true, so the checks below pass only if the label really reports false for
        // itself and for its children.
        bool self = true, children = true;
        label->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_FALSE (children);
        EXPECT_TRUE (label->isVisible());
    }
    // Until a title and unit are given, both labels show a dash.
    EXPECT_EQ (meter.titleLabel.getText(), "-");
    EXPECT_EQ (meter.unitLabel.getText(), "-");
    EXPECT_EQ (meter.unitLabel.findColour (juce::Label::textColourId), MainPalette[6]);
    EXPECT_EQ (meter.unitLabel.getJustificationType(), juce::Justification (juce::Justification::right));

    meter.setTitleAndUnit ("Pitch", "mil");
    EXPECT_EQ (meter.titleLabel.getText(), "Pitch");
    EXPECT_EQ (meter.unitLabel.getText(), "mil");

    meter.setScale (1.5f);
    EXPECT_EQ (meter.listLookAndFeel.scale, 1.5f);
    EXPECT_EQ (meter.largeLabelLookAndFeel.scale, 1.5f);
    EXPECT_EQ (meter.smallLabelLookAndFeel.scale, 1.5f);
}
