/*
 * Checks the ruler beside a level meter: its labels, its long and short ticks and their colours,
 * at several interface scales. ScaleFixture sizes the scale for a range, and its yOf() recomputes
 * the expected pixel row independently of paint(). Most tests record paint() and compare texts and
 * tick fills in drawing order, while the last one reads rendered pixels.
 */
#include <gtest/gtest.h>

#include <limits>

#include "support/ComponentPainter.h"
#include "support/RecordedText.h"
#include "support/RecordingRenderer.h"
#include "ui/displays/LevelMeterScale.h"

using testsupport::RecordingRenderer;

namespace
{
// The product's output scale: -30 .. +18 dB, a label every 3 dB.
struct ScaleFixture
{
    // rangeSpan is a field of its own and must be set along with the two limits. setSize() comes
    // last so that contentArea is worked out from the insets. At scale 1 the content is 292 - 20 =
    // 272 px tall, about 5.67 px per unit.
    explicit ScaleFixture (float s, float min = -30.0f, float max = 18.0f)
    {
        scale.setScale (s);
        scale.rangeMin = min;
        scale.rangeMax = max;
        scale.rangeSpan = max - min;
        scale.insetTop = scale.insetBottom = 10.0f * s;
        scale.setSize (juce::roundToInt (40.0f * s), juce::roundToInt (292.0f * s));
    }

    int yOf (float valueBelowTop) const
    {
        // Adds a half and truncates, which rounds to the nearest row for positive values. For 3
        // units below the top at scale 1: 10 + 3 * 5.667 = 27, so the row is 27.
        return (int) (scale.insetTop + valueBelowTop * (scale.contentArea.getHeight() / scale.rangeSpan) + 0.5f);
    }

    // The tops of the tick outlines drawn x pixels wide at the right edge in colour c.
    std::vector<float> tickTops (const RecordingRenderer& r, float width, juce::Colour c) const
    {
        std::vector<float> tops;
        // Long and short ticks differ in width and brightness, so these two together with the
        // right edge pick out one kind. Matching is exact, and the tops come back in drawing
        // order.
        for (const auto& op : r.ofKind (RecordingRenderer::Kind::fillRect))
            if (op.isColour (c) && op.bounds.getHeight() == 1.0f && op.bounds.getWidth() == width
                && op.bounds.getRight() == (float) scale.getWidth())
                tops.push_back (op.bounds.getY());
        return tops;
    }

    LevelMeterScale scale;
};
} // namespace

TEST (LevelMeterScale, StartsWithTheDocumentedSettings)
{
    LevelMeterScale scale;
    scale.setSize (40, 100);
    EXPECT_EQ (scale.contentArea, juce::Rectangle<float> (0.0f, 10.0f, 40.0f, 80.0f));
    EXPECT_EQ (scale.rangeMin, -36.0f);
    EXPECT_EQ (scale.rangeMax, 6.0f);
    EXPECT_EQ (scale.labelColour, juce::Colours::white);
    EXPECT_EQ (scale.labelStep, 3);
    bool self = true, children = true;
    scale.getInterceptsMouseClicks (self, children);
    // Clicks are not taken by the scale itself.
    EXPECT_FALSE (self);
}

TEST (LevelMeterScale, LabelsEveryThirdDecibelFromMinus30To18)
{
    juce::StringArray expected;
    for (int v = -30; v <= 18; v += 3)
        expected.add (juce::String (v));

    for (float s : testsupport::uiScales)
    {
        ScaleFixture f (s);
        testsupport::Recording r (f.scale.getWidth(), f.scale.getHeight());
        f.scale.paint (r.g);

        const auto texts = testsupport::recordedTexts (r.renderer, "-0123456789");
        // The range holds 17 labels, from -30 to 18 in steps of 3. The loop below indexes the
        // expected strings, so a wrong count has to stop the test here.
        ASSERT_EQ (texts.size(), (size_t) expected.size()) << "scale " << s;
        const float textRight = (float) (f.scale.getWidth() - (int) (8.0f * s + 0.5f));
        for (size_t i = 0; i < texts.size(); ++i)
        {
            // Labels are drawn from the bottom value upwards, so index 0 is -30 and index 16 is
            // 18.
            const int v = -30 + 3 * (int) i;
            EXPECT_EQ (texts[i].text, expected[(int) i]);
            // The text baseline lies a rounded 4 px, scaled, below the tick's row: at scale 1 the
            // label 15 has its tick at 27 and its baseline at 31.
            EXPECT_EQ (texts[i].origin.y, (float) (f.yOf (18.0f - (float) v) + (int) (4.0f * s + 0.5f))) << v;
            EXPECT_NEAR (texts[i].right, textRight, 0.5f) << v;
            EXPECT_FLOAT_EQ (texts[i].fontHeight, 14.0f * s);
        }

        std::vector<float> majorTops;
        for (int v = -30; v <= 18; v += 3)
            majorTops.push_back ((float) f.yOf (18.0f - (float) v));
        EXPECT_EQ (f.tickTops (r.renderer, 3.0f * s, juce::Colours::white.withMultipliedBrightness (0.9f)), majorTops);
    }
}

TEST (LevelMeterScale, MinorTicksMarkEveryUnitOrEverySecondOnLongRanges)
{
    struct Case
    {
        float min, max;
        int step;
    };
    // The span of 66 gets a tick every 2 units, but the longer span of 67, an odd number, keeps a
    // tick per unit. Length alone therefore doesn't decide the step.
    for (const auto& c : { Case { -30.0f, 18.0f, 1 }, Case { -60.0f, 6.0f, 2 }, Case { -61.0f, 6.0f, 1 } })
    {
        for (float s : testsupport::uiScales)
        {
            ScaleFixture f (s, c.min, c.max);
            testsupport::Recording r (f.scale.getWidth(), f.scale.getHeight());
            f.scale.paint (r.g);

            std::vector<float> expected;
            // Short ticks are drawn from the top down, also in rows that carry a long tick, and
            // there is none at rangeMin because the end of the loop is exclusive.
            for (int i = 0; i < (int) (c.max - c.min); i += c.step)
                expected.push_back ((float) f.yOf ((float) i));
            EXPECT_EQ (f.tickTops (r.renderer, 2.0f * s, juce::Colours::white.withMultipliedBrightness (0.3f)), expected)
                << "range from " << c.min << " at scale " << s;
        }
    }
}

TEST (LevelMeterScale, AStepBelowOneLabelsEveryValueAndAnEmptyRangeDrawsNothing)
{
    ScaleFixture stepless (1.0f, -3.0f, 3.0f);
    // A step of 0 would never advance from one label to the next, so it has to act as a step of 1.
    stepless.scale.labelStep = 0;
    testsupport::Recording r (40, 292);
    stepless.scale.paint (r.g);
    EXPECT_EQ (testsupport::recordedStrings (r.renderer, "-0123456789"),
               juce::StringArray ("-3", "-2", "-1", "0", "1", "2", "3"));

    for (float span : { 0.0f, -48.0f, std::numeric_limits<float>::infinity() })
    {
        ScaleFixture f (1.0f);
        // Only the span is spoiled, while the limits stay at -30 and 18, so paint() must judge the
        // range by rangeSpan. An infinite span gives no usable pixels per unit.
        f.scale.rangeSpan = span;
        testsupport::Recording empty (40, 292);
        f.scale.paint (empty.g);
        EXPECT_TRUE (empty.renderer.operations.empty()) << span;
    }
}

TEST (LevelMeterScale, PaintsTicksInTheLabelColour)
{
    ScaleFixture f (1.5f);
    f.scale.labelColour = juce::Colour (0xff8bb9e7);
    const auto image = testsupport::paintComponent (f.scale, juce::Colours::black);
    const int x = f.scale.getWidth() - 1;
    // A short tick also falls on the top row, so finding the 0.9 brightness there means the long
    // tick is painted over it. At scale 1.5 the next ticks are in rows 24 and 32, which leaves row
    // 27 as background.
    testsupport::expectPixels (image, { { x, f.yOf (0.0f), juce::Colour (0xff8bb9e7).withMultipliedBrightness (0.9f) },
                                        { x, f.yOf (1.0f), juce::Colour (0xff8bb9e7).withMultipliedBrightness (0.3f) },
                                        { x, f.yOf (1.0f) + 3, juce::Colours::black } });
}
