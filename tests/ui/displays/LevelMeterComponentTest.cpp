/*
 * Checks a four-column level meter from three sides: the levels it stores, the fills it paints and
 * the areas it asks to have repainted. MeterFixture gives the meter round pixel numbers, paint()
 * is replayed into a recorder, and the recorded fills or areas are compared in order. Levels go in
 * by slot: 0 and 1 are the left and right outer bars, 2 and 3 their holds, and 4 to 7 repeat this
 * for the inner pair. Setting a level asks for no drawing; refresh() turns the stored levels into
 * repaint areas. The last tests send synthetic clicks and follow the calls to the listeners.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>

#include "support/ComponentPainter.h"
#include "support/RecordingRenderer.h"
#include "support/RepaintRecorder.h"
#include "ui/displays/LevelMeterComponent.h"

using testsupport::RecordingRenderer;

namespace
{
const juce::Colour track { 0xff202020 }, outer { 0xff40c0ff }, inner { 0xffffc040 }, over { 0xffff3030 };

// Range -36 .. +6 dB over 168 px: 4 px per dB, rangeMax at y 10, rangeMin at y 178.
struct MeterFixture
{
    explicit MeterFixture (float scale = 1.0f)
    {
        // The insets must be in place before setSize(), because resized() derives contentArea from
        // them. They are not multiplied by the scale here, so a level keeps its y at any scale and
        // only widths and line heights change.
        meter.setScale (scale);
        meter.insetTop = 10.0f;
        meter.insetBottom = 8.0f;
        // The content height is 186 - 10 - 8 = 168 px, which over 42 dB gives the 4 px per dB that
        // the expected numbers rest on: y = 10 + (6 - dB) * 4.
        meter.setSize (40, 186);
        meter.trackColour = track;
        meter.outerColour = outer;
        meter.innerColour = inner;
        meter.outerOverColour = over;
        meter.innerOverColour = over;
    }

    // Fills the slots from 0 upwards and leaves those after the list untouched, so a test that
    // needs the inner pair has to pass the outer four values first.
    void setLevels (std::initializer_list<float> values)
    {
        int slot = 0;
        for (float v : values)
            meter.setLevel (slot++, v);
    }

    // The non-empty fills of one column after the track, as (colour, bounds).
    std::vector<std::pair<juce::Colour, juce::Rectangle<float>>> columnFills (float x)
    {
        // Columns are told apart by their left edge, compared exactly, so x must be the very
        // position the meter computes. The paint order is kept, which lets a test check that a
        // line is drawn after its bar.
        testsupport::Recording r (meter.getWidth(), meter.getHeight());
        meter.paint (r.g);
        std::vector<std::pair<juce::Colour, juce::Rectangle<float>>> fills;
        for (const auto& op : r.renderer.ofKind (RecordingRenderer::Kind::fillRect))
            if (op.bounds.getX() == x && ! op.bounds.isEmpty() && ! op.isColour (track))
                fills.emplace_back (op.fill.colour, op.bounds);
        return fills;
    }

    LevelMeterComponent meter;
};

// The expected colour of the unlit bar. Colours are compared exactly and a colour holds 8 bits per
// channel, so the two steps must stay in this order to round to the same value.
juce::Colour dimmed (juce::Colour c)
{
    return c.withMultipliedSaturation (0.5f).withMultipliedBrightness (0.3f);
}

// Builds a single, undragged mouse press at (5, 5) without a real mouse. The component is both the
// target and the originator, so the position is already in its own coordinates.
juce::MouseEvent click (juce::Component& component, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, { 5.0f, 5.0f }, now, 1, false };
}
} // namespace

TEST (LevelMeterComponent, StoresEachLevelAtItsSlot)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, float>> calls;
        std::vector<float> levels;
    };
    // Valid slots are 0 to 7, and the list of levels grows only as far as the highest slot
    // written, with 0 dB in the gaps. The slot 1 << 30 shows that an index is checked before the
    // list grows. NaN is stored like silence, as -10000, so it can't reach the pixel arithmetic.
    const Case cases[] = {
        { "a first 0 dB keeps later slots in place", { { 0, 0.0f }, { 1, -3.0f }, { 2, 0.0f }, { 3, -1.0f } }, { 0.0f, -3.0f, 0.0f, -1.0f } },
        { "a later slot fills the gap with 0 dB", { { 5, -6.0f } }, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -6.0f } },
        { "a slot overwritten", { { 0, -1.0f }, { 0, -2.0f } }, { -2.0f } },
        { "slots outside the meter are ignored", { { -1, -5.0f }, { 8, -5.0f }, { 1 << 30, -5.0f } }, {} },
        { "silence and bad readings stay finite", { { 0, -inf }, { 1, nan }, { 2, inf } }, { -10000.0f, -10000.0f, 10000.0f } },
    };

    for (const auto& c : cases)
    {
        LevelMeterComponent meter;
        for (auto [slot, value] : c.calls)
            meter.setLevel (slot, value);
        EXPECT_EQ (std::vector<float> (meter.levels.begin(), meter.levels.end()), c.levels) << c.name;
    }
}

TEST (LevelMeterComponent, StartsWithTheDocumentedSettings)
{
    LevelMeterComponent meter;
    EXPECT_EQ (meter.rangeMin, -36.0f);
    EXPECT_EQ (meter.rangeMax, 6.0f);
    EXPECT_EQ (meter.rangeSpan, 42.0f);
    EXPECT_EQ (meter.innerWidth, 4);
    EXPECT_EQ (meter.outerWidth, 12);
    // Even an infinite level is stored as 10000, which is below this threshold, so by default such
    // a level shows no over colour.
    EXPECT_EQ (meter.outerThreshold, 11111.0);
    EXPECT_EQ (meter.trackColour, juce::Colour());
    bool self = false, children = true;
    meter.getInterceptsMouseClicks (self, children);
    // The meter takes clicks itself, which its menu request depends on, and passes none to
    // children.
    EXPECT_TRUE (self);
    EXPECT_FALSE (children);
}

TEST (LevelMeterComponent, ColumnsFollowTheScaleAndTheWidthSwap)
{
    struct Case
    {
        float scale;
        int innerWidth, outerWidth, swap;
        std::array<juce::Rectangle<float>, 4> tracks;
    };
    // Columns are one pixel apart. In the swapped case the outer bars take the inner size: 10 *
    // 1.25 = 12.5 is drawn 13 px wide, but the next column starts at 12.5 + 1 = 13.5, so positions
    // add up from the unrounded widths.
    const Case cases[] = {
        { 1.0f, 4, 12, 0, { { { 0, 10, 12, 168 }, { 13, 10, 4, 168 }, { 18, 10, 4, 168 }, { 23, 10, 12, 168 } } } },
        { 1.25f, 4, 12, 0, { { { 0, 10, 15, 168 }, { 16, 10, 5, 168 }, { 22, 10, 5, 168 }, { 28, 10, 15, 168 } } } },
        { 1.5f, 4, 12, 0, { { { 0, 10, 18, 168 }, { 19, 10, 6, 168 }, { 26, 10, 6, 168 }, { 33, 10, 18, 168 } } } },
        // The product's output meter: bar sizes 10 and 12, swapped; 12.5 px round to 13.
        { 1.25f, 10, 12, 1, { { { 0, 10, 13, 168 }, { 13.5f, 10, 15, 168 }, { 29.5f, 10, 15, 168 }, { 45.5f, 10, 13, 168 } } } },
    };

    for (const auto& c : cases)
    {
        MeterFixture f (c.scale);
        f.meter.innerWidth = c.innerWidth;
        f.meter.outerWidth = c.outerWidth;
        f.meter.swapWidths = c.swap;

        // The recording is wider than the 40 px component, since the columns at the larger scales
        // reach beyond it: at 1.5 the last one ends at 33 + 18 = 51.
        testsupport::Recording r (60, 186);
        f.meter.paint (r.g);
        std::vector<juce::Rectangle<float>> tracks;
        for (const auto& op : r.renderer.ofKind (RecordingRenderer::Kind::fillRect))
            if (op.isColour (track))
                tracks.push_back (op.bounds);
        EXPECT_EQ (tracks, std::vector<juce::Rectangle<float>> (c.tracks.begin(), c.tracks.end())) << "scale " << c.scale;
    }
}

TEST (LevelMeterComponent, DrawsBarsLevelLinesAndHoldsInTheirColours)
{
    using Fills = std::vector<std::pair<juce::Colour, juce::Rectangle<float>>>;
    struct Case
    {
        const char* name;
        float scale, level, hold;
        double threshold;
        Fills fills;
    };
    // For example, -6 dB lies at 10 + 12 * 4 = 58, so its bar is 178 - 58 = 120 px tall with a 2
    // px line on top. With the threshold at 0 dB (y 34) the over part of a 3 dB bar runs from 22
    // to 33.96, ending 0.01 dB above the threshold. A level of 6.25 dB gives y 9, and the content
    // top at 10 cuts its line to 1 px.
    const Case cases[] = {
        { "under the threshold: dim bar, line in the column colour", 1.0f, -6.0f, -40.0f, 11111.0,
          { { dimmed (outer), { 0, 58, 12, 120 } }, { outer, { 0, 58, 12, 2 } } } },
        { "over the threshold: the part above it in the over colour", 1.0f, 3.0f, -40.0f, 0.0,
          { { dimmed (outer), { 0, 22, 12, 156 } }, { over, { 0, 22, 12, 11.96f } }, { over, { 0, 22, 12, 2 } } } },
        { "below the range: no bar and no line", 1.0f, -40.0f, -40.0f, 11111.0, {} },
        { "far above the range: a full bar, its line out of sight", 1.0f, 10.0f, -40.0f, 11111.0,
          { { dimmed (outer), { 0, 10, 12, 168 } } } },
        { "just above the range: the line's lower part shows", 1.0f, 6.25f, -40.0f, 11111.0,
          { { dimmed (outer), { 0, 10, 12, 168 } }, { outer, { 0, 10, 12, 1 } } } },
        { "a hold line in the range", 1.0f, -40.0f, -12.0f, 11111.0, { { outer, { 0, 82, 12, 2 } } } },
        { "lines grow with the scale", 1.5f, -6.0f, -12.0f, 11111.0,
          { { dimmed (outer), { 0, 58, 18, 120 } }, { outer, { 0, 58, 18, 3 } }, { outer, { 0, 82, 18, 3 } } } },
    };

    for (const auto& c : cases)
    {
        MeterFixture f (c.scale);
        f.meter.outerThreshold = c.threshold;
        // -40 dB is below rangeMin and draws nothing, so it silences the slots a case is not
        // about. An unset slot could read as 0 dB and would show.
        f.setLevels ({ c.level, -40.0f, c.hold, -40.0f });
        const auto fills = f.columnFills (0.0f);

        // Stops the test on a wrong count, because the loop below indexes both lists with the same
        // i.
        ASSERT_EQ (fills.size(), c.fills.size()) << c.name;
        for (size_t i = 0; i < fills.size(); ++i)
        {
            EXPECT_EQ (fills[i].first, c.fills[i].first) << c.name << ", fill " << i;
            EXPECT_NEAR (fills[i].second.getY(), c.fills[i].second.getY(), 1e-3) << c.name << ", fill " << i;
            EXPECT_NEAR (fills[i].second.getHeight(), c.fills[i].second.getHeight(), 1e-3) << c.name << ", fill " << i;
            EXPECT_EQ (fills[i].second.getWidth(), c.fills[i].second.getWidth()) << c.name << ", fill " << i;
        }
    }
}

TEST (LevelMeterComponent, InnerColumnsShowTheSecondaryPair)
{
    for (float scale : testsupport::uiScales)
    {
        MeterFixture f (scale);
        f.meter.innerThreshold = -20.0;
        // The left inner bar at -30 dB has its top at y 154, and the right one at -10 dB at y 74.
        // The threshold of -20 dB lies at y 114. Row 170 is therefore in the dim part of both
        // bars, while row 100 is track on the left and over colour on the right.
        f.setLevels ({ -40.0f, -40.0f, -40.0f, -40.0f, -30.0f, -10.0f, -40.0f, -40.0f });
        const auto image = testsupport::paintComponent (f.meter);

        const int outerW = juce::roundToInt (12.0f * scale), innerW = juce::roundToInt (4.0f * scale);
        // The middle of each inner column: past the outer column and its 1 px gap, and for the
        // right one also past the left inner column and its gap. At scale 1 this gives x 15 and
        // 20.
        const int leftInner = outerW + 1 + innerW / 2, rightInner = outerW + 1 + innerW + 1 + innerW / 2;
        testsupport::expectPixels (image, { { outerW / 2, 170, track },
                                            { leftInner, 170, dimmed (inner) },
                                            { leftInner, 100, track },
                                            { rightInner, 170, dimmed (inner) },
                                            { rightInner, 100, over } });
    }
}

TEST (LevelMeterComponent, RefreshRepaintsOnlyTheBandsThatMoved)
{
    MeterFixture f;
    auto& repaints = testsupport::RepaintRecorder::attachTo (f.meter);
    f.setLevels ({ -6.0f, -12.0f, -3.0f, -9.0f, -18.0f, -24.0f, -15.0f, -21.0f });
    // Drops whatever was recorded during the setup, so the list holds only what refresh() asks
    // for.
    repaints.areas.clear();

    using Areas = std::vector<juce::Rectangle<int>>;
    f.meter.refresh();
    // Areas come column by column from the left, the bar before its hold. A bar's band starts at
    // its top and is as tall as that top's y, cut at the content bottom of 178: 58 stays 58, but
    // 106 becomes 178 - 106 = 72.
    EXPECT_EQ (repaints.areas, (Areas { { 0, 58, 12, 58 }, { 0, 46, 12, 2 }, { 13, 106, 4, 72 }, { 13, 94, 4, 2 },
                                        { 18, 130, 4, 48 }, { 18, 118, 4, 2 }, { 23, 82, 12, 82 }, { 23, 70, 12, 2 } }))
        << "the first refresh covers every bar and hold";

    repaints.areas.clear();
    f.meter.refresh();
    EXPECT_EQ (repaints.areas, (Areas { { 0, 58, 12, 58 }, { 13, 106, 4, 72 }, { 18, 130, 4, 48 }, { 23, 82, 12, 82 } }))
        << "unchanged levels: the tall bar bands shrink back to the line height";

    repaints.areas.clear();
    f.meter.refresh();
    EXPECT_TRUE (repaints.areas.empty()) << "an unchanged meter costs no drawing";
    // A change of 0.01 dB is 0.04 px, so the tops stay in the same pixel rows.
    f.meter.setLevel (0, -6.01f);
    f.meter.setLevel (2, -3.01f);
    f.meter.refresh();
    EXPECT_TRUE (repaints.areas.empty()) << "levels that moved less than a pixel";

    f.meter.setLevel (0, -3.0f);
    f.meter.setLevel (2, -1.5f);
    f.meter.refresh();
    // The bar rises from y 58 to 46, and its band also covers the old 2 px line: 58 + 2 - 46 = 14.
    // The hold moves from 46 to 40, and its old line must be repainted too or it would stay on
    // screen.
    EXPECT_EQ (repaints.areas, (Areas { { 0, 46, 12, 14 }, { 0, 46, 12, 2 }, { 0, 40, 12, 2 } }))
        << "a rising bar repaints the band from its new to its old top; a hold its old and new line";

    repaints.areas.clear();
    f.meter.setLevel (2, 6.25f);
    f.meter.refresh();
    EXPECT_EQ (repaints.areas, (Areas { { 0, 46, 12, 12 }, { 0, 40, 12, 2 }, { 0, 10, 12, 1 } }))
        << "the settled bar shrinks its band; a hold above the top keeps its visible part";
}

TEST (LevelMeterComponent, ResizingRepaintsAllWithoutRefreshing)
{
    MeterFixture f (1.5f);
    auto& repaints = testsupport::RepaintRecorder::attachTo (f.meter);
    f.setLevels ({ -6.0f });
    repaints.areas.clear();

    f.meter.insetTop = 12.0f;
    // Called directly because the size has not changed, so setSize() would not trigger it. The new
    // content height is 186 - 12 - 8 = 166.
    f.meter.resized();

    EXPECT_EQ (f.meter.contentArea, juce::Rectangle<float> (0.0f, 12.0f, 40.0f, 166.0f));
    EXPECT_EQ (repaints.areas, std::vector<juce::Rectangle<int>> { f.meter.getLocalBounds() });
    EXPECT_TRUE (f.meter.repaintRegions[0].isEmpty()) << "the bands wait for the owner's refresh";
}

TEST (LevelMeterComponent, AnEmptyRangeDrawsOnlyTheTracks)
{
    // NaN needs its own case because every ordered comparison with it is false, so a check such as
    // span <= 0 would let it through to the division.
    for (float span : { 0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        MeterFixture f;
        auto& repaints = testsupport::RepaintRecorder::attachTo (f.meter);
        f.meter.rangeMin = f.meter.rangeMax = 0.0f;
        f.meter.rangeSpan = span;
        f.setLevels ({ -6.0f, -6.0f, -6.0f, -6.0f });
        repaints.areas.clear();

        f.meter.refresh();
        EXPECT_TRUE (repaints.areas.empty()) << span;
        EXPECT_TRUE (f.columnFills (0.0f).empty()) << span;
    }
}

namespace
{
struct RecordingListener : LevelMeterComponent::Listener
{
    // The call list is shared by reference, so the order of calls across several listeners can be
    // read from it. It must outlive the listeners.
    RecordingListener (std::vector<int>& callsIn, int idIn) : calls (callsIn), id (idIn) {}

    void requestContextMenu (LevelMeterComponent* meter, const juce::MouseEvent& event) override
    {
        calls.push_back (id);
        lastMeter = meter;
        lastPosition = event.position;
        // Runs last, after everything has been recorded, because the callback may delete the
        // meter; the meter pointer must not be followed after that.
        if (onCall)
            onCall();
    }

    std::vector<int>& calls;
    int id;
    LevelMeterComponent* lastMeter = nullptr;
    juce::Point<float> lastPosition;
    std::function<void()> onCall;
};
} // namespace

TEST (LevelMeterComponent, ARightClickAsksEachListenerForAMenuLastAddedFirst)
{
    LevelMeterComponent meter;
    std::vector<int> calls;
    RecordingListener first (calls, 1), second (calls, 2);
    meter.addListener (&first);
    meter.addListener (&second);
    // Adding a listener again neither doubles its calls nor moves it: had it moved to the end, the
    // order below would be 1, 2.
    meter.addListener (&first);

    meter.mouseDown (click (meter, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (calls.empty()) << "a left click is not a menu request";

    meter.mouseDown (click (meter, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (calls, (std::vector<int> { 2, 1 }));
    EXPECT_EQ (first.lastMeter, &meter);
    EXPECT_EQ (first.lastPosition, juce::Point<float> (5.0f, 5.0f));

    calls.clear();
    meter.removeListener (&second);
    meter.mouseDown (click (meter, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (calls, std::vector<int> { 1 });
}

TEST (LevelMeterComponent, AListenerThatDeletesTheMeterEndsTheWalk)
{
    auto meter = std::make_unique<LevelMeterComponent>();
    std::vector<int> calls;
    RecordingListener first (calls, 1), second (calls, 2);
    // The second listener was added last, so it is called first and destroys the meter in the
    // middle of the walk. mouseDown() must then return without touching its members or going on to
    // the first listener.
    second.onCall = [&meter] { meter.reset(); };
    meter->addListener (&first);
    meter->addListener (&second);

    meter->mouseDown (click (*meter, juce::ModifierKeys::rightButtonModifier));

    EXPECT_EQ (meter, nullptr);
    EXPECT_EQ (calls, std::vector<int> { 2 });
}
