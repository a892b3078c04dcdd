/*
 * Checks the time labels, grid lines, zero lines and revolution ticks that the rulers draw around
 * a waveform view. A fixture pairs a view with its rulers; a test loads a signal into the view or
 * leaves it empty, adjusts settings on both, paints into a recording and then reads back texts and
 * coloured fills. The rulers take channels, length and the zoom switch from the view, so the view
 * has to be prepared before the paint.
 */
#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "support/RecordedText.h"
#include "support/RecordingRenderer.h"
#include "ui/displays/ThumbnailComponent.h"
#include "ui/displays/ThumbnailRulers.h"
#include "ui/displays/ThumbnailTestSignal.h"

using testsupport::RecordingRenderer;

namespace
{
// The revolution ticks have this colour too, so fills (zeroLine) returns them along with the zero
// lines.
const juce::Colour zeroLine { 0xff808080 };

// Call paint() before fills() or labels(): they read the last recording, and there is none until
// then. Each paint() replaces the recording, so results of two paints never mix. The view is
// declared before the rulers because they are built from it, and so it also outlives them.
struct RulersFixture
{
    RulersFixture (int rulerWidth, int height, float scale = 1.0f)
    {
        // rulerWidth leaves out the left margin, so pixel p of the time axis lies at leftMargin +
        // p in the recording. The height, in contrast, includes the bottom margin.
        rulers.setScale (scale);
        rulers.setSize (rulers.leftMargin + rulerWidth, height);
    }

    void paint()
    {
        recording = std::make_unique<testsupport::Recording> (rulers.getWidth(), rulers.getHeight());
        rulers.paint (recording->g);
    }

    // Fills in one colour, as rectangles.
    std::vector<juce::Rectangle<float>> fills (juce::Colour c) const
    {
        std::vector<juce::Rectangle<float>> rects;
        for (const auto& op : recording->renderer.ofKind (RecordingRenderer::Kind::fillRect))
            if (op.isColour (c))
                rects.push_back (op.bounds);
        return rects;
    }

    // Each label with the x its text is centred on and the x it ends at.
    struct Label
    {
        juce::String text;
        float centre, right;
    };
    std::vector<Label> labels() const
    {
        std::vector<Label> result;
        for (const auto& t : testsupport::recordedTexts (recording->renderer, "0123456789:"))
            result.push_back ({ t.text, (t.origin.x + t.right) * 0.5f, t.right });
        return result;
    }

    ThumbnailComponent view;
    ThumbnailRulers rulers { view };
    std::unique_ptr<testsupport::Recording> recording;
};
} // namespace

TEST (ThumbnailRulers, StartsWithTheDocumentedSettings)
{
    ThumbnailComponent view;
    ThumbnailRulers rulers (view);
    EXPECT_EQ (rulers.leftMargin, 20);
    EXPECT_EQ (rulers.bottomMargin, 20);
    EXPECT_EQ (rulers.tickLength, 3);
    EXPECT_EQ (rulers.zoom, 1.0);
    EXPECT_EQ (rulers.viewOffset, 0.0);
    EXPECT_FALSE (rulers.unipolar);
    EXPECT_EQ (rulers.getCachedComponentImage(), nullptr);
}

TEST (ThumbnailRulers, LabelsWholeSecondsAsDenselyAsTheyFit)
{
    struct Case
    {
        const char* name;
        int width;
        double length;
        bool useZoom;
        double zoom, viewOffset, seriesStart;
        std::vector<std::pair<const char*, float>> labels; // text, centre x from leftMargin; atEnd: kept whole at the right
    };
    // Expected centres start at 0, so -1 is free as a marker. It is copied and never computed, so
    // comparing it with == below is exact.
    constexpr float atEnd = -1.0f;
    // A label's centre is its time from the left edge times the pixels per second. 500 px for 60 s
    // give 8.33 px per second, so 00:10 sits at 83. Zoomed four times, 60 s become a span of 15 s
    // and 480 px give 32 px per second: 00:20 is 10 s from the start, at 320. A series starting at
    // 100.5 s has its first full ten at 110 s, 9.5 s in, at 95. The 3 s source gets no labels past
    // its end, though the axis goes on to 10 s.
    const Case cases[] = {
        { "500 px for 60 s: every tenth second", 500, 60.0, false, 1.0, 0.0, 0.0,
          { { "00:00", 0 }, { "00:10", 83 }, { "00:20", 166 }, { "00:30", 249 }, { "00:40", 333 }, { "00:50", 416 }, { "01:00", atEnd } } },
        { "70 px per second: every second, the last on the edge itself", 700, 10.0, false, 1.0, 0.0, 0.0,
          { { "00:00", 0 }, { "00:01", 70 }, { "00:02", 140 }, { "00:03", 210 }, { "00:04", 280 },
            { "00:05", 350 }, { "00:06", 420 }, { "00:07", 490 }, { "00:08", 560 }, { "00:09", 630 }, { "00:10", atEnd } } },
        { "a 10 minute side as the inspection page shows it at 125 %", 1355, 600.0, false, 1.0, 0.0, 0.0,
          { { "00:00", 0 }, { "01:00", 135 }, { "02:00", 271 }, { "03:00", 406 }, { "04:00", 542 }, { "05:00", 677 },
            { "06:00", 813 }, { "07:00", 948 }, { "08:00", 1084 }, { "09:00", 1219 }, { "10:00", atEnd } } },
        { "50 px per second: every fifth", 500, 10.0, false, 1.0, 0.0, 0.0,
          { { "00:00", 0 }, { "00:05", 250 }, { "00:10", atEnd } } },
        { "a short source keeps the 10 s span of the waveform", 1000, 3.0, false, 1.0, 0.0, 0.0,
          { { "00:00", 0 }, { "00:01", 100 }, { "00:02", 200 }, { "00:03", 300 } } },
        { "zoomed four times from 10 s", 480, 60.0, true, 4.0, 10.0, 0.0, { { "00:10", 0 }, { "00:20", 320 } } },
        { "times on the timeline of a series starting at 100.5 s", 300, 30.0, false, 1.0, 0.0, 100.5,
          { { "01:50", 95 }, { "02:00", 195 }, { "02:10", atEnd } } },
    };

    for (const auto& c : cases)
    {
        RulersFixture f (c.width, 122);
        testsupport::loadFullScale (f.view, 1, c.length);
        // The switch for zooming is set on the view, but the factor and the offset on the rulers.
        f.view.useZoom = c.useZoom;
        f.rulers.zoom = c.zoom;
        f.rulers.viewOffset = c.viewOffset;
        f.rulers.seriesStart = c.seriesStart;
        f.paint();

        const auto labels = f.labels();
        // Must stop the test on a mismatch, since the loop uses the same index for both lists.
        ASSERT_EQ (labels.size(), c.labels.size()) << c.name;
        for (size_t i = 0; i < labels.size(); ++i)
        {
            EXPECT_EQ (labels[i].text, c.labels[i].first) << c.name;
            // A label centred at or near the right edge would be cut off. It is moved left until
            // its text ends at the edge, so its right end is checked instead of its centre.
            if (c.labels[i].second == atEnd)
                EXPECT_NEAR (labels[i].right, (float) f.rulers.getWidth(), 1.0f) << c.name << ", " << c.labels[i].first;
            else
                EXPECT_NEAR (labels[i].centre, (float) f.rulers.leftMargin + c.labels[i].second, 1.0f) << c.name << ", " << c.labels[i].first;
        }
        EXPECT_EQ (f.fills (juce::Colour (0x19d0d0d0)).size(), labels.size()) << c.name << ": one faint line per label";
    }
}

TEST (ThumbnailRulers, LabelsSitOnABaselineThatFollowsTheScale)
{
    for (float s : testsupport::uiScales)
    {
        RulersFixture f (500, juce::roundToInt (122 * s), s);
        testsupport::loadFullScale (f.view, 1, 60.0);
        f.paint();

        const auto texts = testsupport::recordedTexts (f.recording->renderer, "0123456789:");
        ASSERT_FALSE (texts.empty());
        // The distance from the bottom is 2 px times the scale, rounded to whole pixels: 2 at a
        // scale of 1, 3 at 1.5. The margins do not scale, so the grid line below starts at 20 and
        // ends 20 px above the bottom at each scale.
        EXPECT_EQ (texts.front().origin.y, (float) (f.rulers.getHeight() - (int) (2.0f * s + 0.5f)));
        EXPECT_FLOAT_EQ (texts.front().fontHeight, 15.0f * s);
        EXPECT_EQ (f.fills (juce::Colour (0x19d0d0d0)).front(),
                   juce::Rectangle<float> (20.0f, 0.0f, 1.0f, (float) (f.rulers.getHeight() - 20)));
    }
}

TEST (ThumbnailRulers, DrawsAZeroLineThroughEachBand)
{
    struct Case
    {
        const char* name;
        int channels, channel;
        bool unipolar;
        std::vector<float> rows; // band area 100 px high (120 with three channels)
    };
    // A line sits one row above the middle of its band, with the half height rounded down. Stereo
    // bands of 45 px at 0 and 55 give 0 + 22 - 1 = 21 and 55 + 22 - 1 = 76; the last of three
    // bands, 30 px at 90, gives 104. Magnitudes use a band of 200 px, hence 99.
    const Case cases[] = {
        { "nothing loaded: the middle", 0, -1, false, { 49 } },
        { "mono", 1, -1, false, { 49 } },
        { "mono magnitudes: the bottom edge", 1, -1, true, { 99 } },
        { "stereo", 2, -1, false, { 21, 76 } },
        { "one channel of stereo", 2, 1, false, { 49 } },
        { "three channels", 3, -1, false, { 16, 61, 104 } },
        { "four channels: none", 4, -1, false, {} },
    };

    for (const auto& c : cases)
    {
        // The extra 20 px are the bottom margin, which leaves the band area at the height the rows
        // are given for.
        RulersFixture f (400, (c.channels == 3 ? 120 : 100) + 20);
        if (c.channels > 0)
            testsupport::loadFullScale (f.view, c.channels, 5.0);
        f.view.channel = c.channel;
        f.rulers.unipolar = c.unipolar;
        f.paint();

        std::vector<juce::Rectangle<float>> expected;
        for (float row : c.rows)
            expected.emplace_back (20.0f, row, 400.0f, 1.0f);
        EXPECT_EQ (f.fills (zeroLine), expected) << c.name;
    }
}

TEST (ThumbnailRulers, MarksEachRevolutionWhenTheTicksStayApart)
{
    RulersFixture f (500, 120);
    testsupport::loadFullScale (f.view, 1, 10.0);
    f.rulers.unipolar = true;
    // 45 turns a minute take 1.333 s each. At 50 px per second the ticks are 66.7 px apart, and
    // turn 7 at 9.33 s is the last within the 10 s.
    f.rulers.secondsPerRevolution = 60.0 / 45.0;
    f.paint();

    std::vector<juce::Rectangle<float>> expected { { 20.0f, 99.0f, 500.0f, 1.0f } };
    // Ticks hang below the band area, from row 100 down by the tick length of 3. Their x is cut to
    // whole pixels: turn 1 at 66.67 lands on 20 + 66 = 86.
    for (int turn = 0; turn <= 7; ++turn)
        expected.emplace_back ((float) (20 + (int) (turn * 60.0 / 45.0 * 50.0)), 100.0f, 1.0f, 3.0f);
    EXPECT_EQ (f.fills (zeroLine), expected);

    testsupport::loadFullScale (f.view, 1, 1000.0);
    f.paint();
    EXPECT_EQ (f.fills (zeroLine).size(), 1u) << "0.67 px per revolution: no ticks";
}

TEST (ThumbnailRulers, WithoutALengthDrawOnlyTheZeroLine)
{
    RulersFixture f (500, 120);
    // Nothing is loaded, so there is no time scale to place ticks on even though a revolution time
    // is set.
    f.rulers.secondsPerRevolution = 1.0;
    f.paint();
    EXPECT_TRUE (f.labels().empty());
    EXPECT_EQ (f.fills (zeroLine).size(), 1u);
}
