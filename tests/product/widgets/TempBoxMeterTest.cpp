/*
 * Paints the temperature box into a recorder and checks the thermometer's icon, bulb and column by
 * their filled paths. A value moves the column as a fraction of the upper limit, and the colour
 * depends on the values, the limit and the last text refresh. Further tests watch which changes
 * ask for a repaint and where the labels go when the title is empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "product/widgets/LatheMeterTables.h"
#include "product/widgets/TempBoxMeter.h"
#include "product/widgets/ThermometerIcon.h"
#include "support/RecordingRenderer.h"
#include "support/RepaintRecorder.h"
#include "ui/foundations/Palettes.h"

using testsupport::RecordingRenderer;

namespace
{
// The temperature box as the editor sets it up: 86 x 94, full scale at 200 °C.
struct TempFixture
{
    explicit TempFixture (float scale = 1.0f)
    {
        box.setTitleAndUnit ("Temp", "C");
        box.setScale (scale);
        box.setSize (juce::roundToInt (86 * scale), juce::roundToInt (94 * scale));
        box.boxColour = MainPalette[1];
        box.zone = &lathemeters::temperatureZone();
        box.setUpperLimit (200.0f);
    }

    // The filled paths after the box: icon, bulb, column.
    std::vector<RecordingRenderer::Operation> thermometer()
    {
        testsupport::Recording r (box.getWidth(), box.getHeight());
        box.paint (r.g);
        auto paths = r.renderer.ofKind (RecordingRenderer::Kind::fillPath);
        paths.erase (paths.begin());
        return paths;
    }

    TempBoxMeter box;
};

void expectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance, const char* what)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), tolerance) << what;
    EXPECT_NEAR (actual.getY(), expected.getY(), tolerance) << what;
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance) << what;
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance) << what;
}
} // namespace

TEST (TempBoxMeter, ColumnRisesWithTheValueInTheValuesColour)
{
    struct Case
    {
        const char* name;
        float scale, value;
        juce::Rectangle<float> column;
        juce::Colour colour;
    };
    // The column stands on y 61 and is 4 px high plus 28 px times the fraction: 150 of 200 gives 4
    // + 21 = 25, so its top is at 36. 250 is held at the full 32. At 1.5 the same 25 px become
    // 37.5.
    const Case cases[] = {
        { "cold: empty column", 1.0f, 0.0f, { 40, 57, 3, 4 }, juce::Colours::white },
        { "150 °C: three quarters", 1.0f, 150.0f, { 40, 36, 3, 25 }, MainPalette[19] },
        { "250 °C: full", 1.0f, 250.0f, { 40, 29, 3, 32 }, MainPalette[19] },
        { "150 °C at 1.5", 1.5f, 150.0f, { 60, 54, 4.5f, 37.5f }, MainPalette[19] },
    };
    for (const auto& c : cases)
    {
        TempFixture f (c.scale);
        f.box.setValue (c.value);
        // Below the limit the colour follows the text, so the value alone would move the column
        // but not recolour it.
        f.box.setValueText (c.value);
        const auto paths = f.thermometer();
        ASSERT_EQ (paths.size(), 3u) << c.name;
        expectNear (paths[2].bounds, c.column, 1e-3f, c.name);
        EXPECT_TRUE (paths[2].isColour (c.colour)) << c.name;
        EXPECT_TRUE (paths[1].isColour (c.colour)) << c.name;
        expectNear (paths[1].bounds, { 37 * c.scale, 55.5f * c.scale, 9 * c.scale, 9 * c.scale }, 1e-3f, c.name);
    }
}

TEST (TempBoxMeter, AtTheUpperLimitTheColourWarnsBeforeAnyTextRefresh)
{
    TempFixture f;
    f.box.setValue (250.0f);
    EXPECT_TRUE (f.thermometer()[2].isColour (MainPalette[19]));
    f.box.setValue (150.0f);
    // MainPalette[1] is the colour the fixture set as boxColour.
    EXPECT_TRUE (f.thermometer()[2].isColour (MainPalette[1])) << "below the limit the colour waits for the text";
}

TEST (TempBoxMeter, IconFitsTheWidthOfItsBox)
{
    const auto bounds = thermometerIconPath().getBounds();
    expectNear (bounds, { 450.1f, 138.0f, 245.5f, 495.0f }, 0.05f, "icon in its own units");

    for (float scale : { 1.0f, 1.25f, 1.5f })
    {
        TempFixture f (scale);
        const auto icon = f.thermometer()[0];
        EXPECT_TRUE (icon.isColour (MainPalette[8]));
        // The path is 245.5 units wide and is scaled to 21 px, which makes it about 42.3 px high;
        // it is then centred in a height of 53 px, some 5.3 px below the top at 20.
        const float height = 21.0f * scale * 495.0f / 245.5f;
        expectNear (icon.bounds, { 34 * scale, 20 * scale + (53 * scale - height) / 2, 21 * scale, height }, 0.05f, "icon");
    }
}

TEST (TempBoxMeter, ColumnStaysFiniteWithoutAPositiveUpperLimit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float value, limit, fraction;
    };
    // The limit is compared before anything is divided: a value at or above it counts as full,
    // even for 0 of 0 or 5 of -10. A negative value and one that is not a number count as empty.
    const Case cases[] = {
        { 100.0f, 200.0f, 0.5f }, { -5.0f, 200.0f, 0.0f }, { 400.0f, 200.0f, 1.0f }, { 0.0f, 0.0f, 1.0f },
        { -1.0f, 0.0f, 0.0f },    { 5.0f, -10.0f, 1.0f },  { nan, 200.0f, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (TempBoxMeter::columnFraction (c.value, c.limit), c.fraction) << c.value << " / " << c.limit;

    TempFixture f;
    // Painted as well, since a division by this limit would reach the path's coordinates.
    f.box.setUpperLimit (0.0f);
    f.box.setValue (-20.0f);
    const auto column = f.thermometer()[2].bounds;
    EXPECT_TRUE (std::isfinite (column.getY()) && std::isfinite (column.getHeight()));
}

// The column rises 28 px x 1.25 over 200 degrees: 0.175 px a degree.
TEST (TempBoxMeter, RepaintsOnlyTheThermometerWhenTheFirstValueMovesItsColumnOrColour)
{
    TempFixture f (1.25f);
    f.box.setValue (30.0f);
    auto& recorder = testsupport::recordRepaints (f.box);
    using Areas = std::vector<juce::Rectangle<int>>;
    const juce::Rectangle<int> area (31, 25, 26, 66);

    // The column's top lies at 71.25 - 0.175 px per degree: 66.0 for 30, 65.825 for 31 and 65.3
    // for 34. Rounded, that is 66, 66 and 65, so only the last step shows.
    f.box.setValue (31.0f);
    EXPECT_TRUE (recorder.areas.empty()) << "the column's top moved less than a pixel";
    f.box.setValue (34.0f);
    EXPECT_EQ (recorder.areas, Areas { area });
    recorder.clear();
    f.box.setValue (34.0f);
    f.box.setValues (34.0f, 90.0f);
    EXPECT_TRUE (recorder.areas.empty());
    EXPECT_EQ (f.box.value2, 0.0f) << "an unchanged first value keeps the second too";
    f.box.setValues (40.0f, 90.0f);
    EXPECT_EQ (recorder.areas, Areas { area });
    EXPECT_EQ (f.box.value2, 90.0f);
    recorder.clear();
    // The top stays on pixel 64 from 40 to 41 degrees, so this repaint comes from the second value
    // passing the limit of 200.
    f.box.setValues (41.0f, 250.0f);
    EXPECT_EQ (recorder.areas, Areas { area }) << "a hot second value turns the colour";
}

TEST (TempBoxMeter, ValueLabelStaysAtTheBottomWithoutATitle)
{
    TempBoxMeter box;
    box.setTitleAndUnit ("", "C");
    box.setSize (86, 94);
    EXPECT_EQ (box.titleLabel.getBounds(), juce::Rectangle<int> (0, 0, 86, 0));
    // Both labels end at y 88, 6 px above the bottom of the box, though their heights differ.
    EXPECT_EQ (box.valueLabel.getBounds(), juce::Rectangle<int> (0, 68, 50, 20));
    EXPECT_EQ (box.unitLabel.getBounds(), juce::Rectangle<int> (54, 70, 20, 18));
}
