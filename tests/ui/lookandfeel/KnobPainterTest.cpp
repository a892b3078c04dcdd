/*
 * Verifies the rotary knob drawing of three look-and-feel classes by recording the fills and
 * glyphs they emit. A Knob pairs a look with a slider, sets the value and calls the drawing method
 * directly, so no window is involved. The helpers then pick fills out by colour or index and turn
 * their paths back into angles, which are compared with tables of expected numbers. The order of
 * the fills is part of what is checked, since several tests rely on it. Other tests compare whole
 * images pixel by pixel.
 */
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "support/RecordingRenderer.h"
#include "ui/lookandfeel/LookAndFeelCustom.h"
#include "ui/lookandfeel/LookAndFeelGRSlider.h"
#include "ui/lookandfeel/LookAndFeelInvertedSlider.h"

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;
using Op = testsupport::RecordingRenderer::Operation;

namespace
{
const juce::Colour track (0xff404040);
const juce::Colour fill (0xff4b8699);
const juce::Colour dimFill (0xff495b61); // fill at brightness 0.38 with 0.48 of its saturation

// The end may be smaller than the start, which means the arc was drawn anticlockwise: 140 to -140
// is a sweep of -280 degrees.
struct Arc
{
    float from, to;
};

// The angles (degrees clockwise from 12 o'clock) where a pie segment's outer edge starts
// and ends, followed along the path so that arcs beyond a half turn keep their sign.
std::optional<Arc> outerArc (const juce::Path& path, juce::Point<float> centre, float radius)
{
    std::optional<Arc> arc;
    float previous = 0.0f;
    for (juce::Path::Iterator it (path); it.next();)
    {
        if (it.elementType != juce::Path::Iterator::startNewSubPath && it.elementType != juce::Path::Iterator::lineTo)
            continue;
        const juce::Point<float> p (it.x1, it.y1);
        if (std::abs (p.getDistanceFrom (centre) - radius) > 0.01f)
            continue;
        // Passing the x offset first and the upward y offset second makes 0 point to 12 o'clock
        // and angles grow clockwise: a point straight to the right gives 90.
        auto angle = juce::radiansToDegrees (std::atan2 (p.x - centre.x, centre.y - p.y));
        if (! arc)
        {
            arc = Arc { angle, angle };
        }
        else
        {
            // atan2 jumps from 180 to -180 at the bottom. The remainder undoes the jump: from 179
            // to -179 the difference of -358 becomes a step of 2, so the end moves on to 181.
            auto step = std::remainder (angle - previous, 360.0f);
            arc->to += step;
        }
        previous = angle;
    }
    return arc;
}

struct Knob
{
    explicit Knob (std::unique_ptr<LookAndFeelCustom> look, float scale = 1.0f, const juce::String& name = "Gain")
        : lf (std::move (look))
    {
        lf->scale = scale;
        slider.setName (name);
        slider.setRange (low, high); // a range other than 0..1: the knob draws the position in it
        slider.setLookAndFeel (lf.get());
    }

    ~Knob() { slider.setLookAndFeel (nullptr); }

    static constexpr double low = 10.0, high = 20.0;
    // Position 0.3 becomes the value 13, so code that took the raw value for a position would be
    // far off.
    static double valueAt (double position) { return low + (high - low) * position; }

    // Draws the knob with its value at a position (0..1) of the slider's range.
    std::unique_ptr<Recording> draw (double position, int x, int y, int width, int height, int imageWidth, int imageHeight)
    {
        slider.setValue (valueAt (position), juce::dontSendNotification);
        auto r = std::make_unique<Recording> (imageWidth, imageHeight);
        // The position and angles passed here are fixed and do not follow the value set above, so
        // the expected arcs can only come from the slider itself.
        lf->drawRotarySlider (r->g, x, y, width, height, 0.3f, 1.0f, 5.0f, slider);
        return r;
    }

    std::unique_ptr<Recording> draw (double position, int size = 60) { return draw (position, 0, 0, size, size, size, size); }

    // Declared before the slider, and so destroyed after it: the slider never outlives the look it
    // points to.
    std::unique_ptr<LookAndFeelCustom> lf;
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
};

// Gradient fills are left out, so shadows, glows and rims never match here. The matches keep their
// drawing order.
std::vector<Op> solidPaths (const Recording& r, juce::Colour c, int tolerance = 0)
{
    std::vector<Op> result;
    for (const auto& op : r.renderer.ofKind (Kind::fillPath))
        if (op.fill.isColour() && testsupport::coloursClose (op.fill.colour, c, tolerance))
            result.push_back (op);
    return result;
}

// Pie segments are polygons through points on the ellipse, so their bounds may fall short
// of the ellipse's by a hundredth of a pixel.
void expectRect (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const char* what, float tolerance = 1.0e-3f)
{
    SCOPED_TRACE (what);
    EXPECT_NEAR (actual.getX(), expected.getX(), tolerance);
    EXPECT_NEAR (actual.getY(), expected.getY(), tolerance);
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance);
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance);
}

void expectGradient (const Op& op, juce::Point<float> from, juce::Point<float> to, bool radial, const char* what)
{
    SCOPED_TRACE (what);
    // ASSERT leaves this helper at once, which keeps the lines below from following a missing
    // gradient.
    ASSERT_TRUE (op.fill.isGradient());
    EXPECT_NEAR (op.fill.gradient->point1.x, from.x, 1.0e-3f);
    EXPECT_NEAR (op.fill.gradient->point1.y, from.y, 1.0e-3f);
    EXPECT_NEAR (op.fill.gradient->point2.x, to.x, 1.0e-3f);
    EXPECT_NEAR (op.fill.gradient->point2.y, to.y, 1.0e-3f);
    EXPECT_EQ (op.fill.gradient->isRadial, radial);
}
} // namespace

// Shadow, sheen, cap rim, track, pointer, pointer glow and outer rim, in that order, with
// the value arc and its glow after the track when the value is off the arc's start.
TEST (KnobPainter, GeometryOfASixtyPixelKnobAtEachScale)
{
    struct Case
    {
        float scale;
        juce::Rectangle<float> knob, shadow;
        float shadowTop, shadowBottom;
        juce::Rectangle<float> cap, inner;
        float baseline;
    };
    // The margin is 4.5 times the scale, cut to a whole pixel: 4, 5 and 6. At scale 1 the knob is
    // 60 - 8 = 52 wide, the shadow is inset by 0.08 of that (4 + 4.16 = 8.16) and the cap by 0.1
    // (4 + 5.2 = 9.2). The shadow fades from 0.7 to 0.9 of the height: 4 + 36.4 = 40.4 to 4 + 46.8
    // = 50.8. The inner square starts at the cap's edge cut to a whole pixel.
    const Case cases[] = {
        { 1.0f, { 4, 4, 52, 52 }, { 8.16f, 8.16f, 43.68f, 43.68f }, 40.4f, 50.8f, { 9.2f, 9.2f, 41.6f, 41.6f }, { 9, 9, 42, 42 }, 24 },
        { 1.25f, { 5, 5, 50, 50 }, { 9, 9, 42, 42 }, 40, 50, { 10, 10, 40, 40 }, { 10, 10, 40, 40 }, 20 },
        { 1.5f, { 6, 6, 48, 48 }, { 9.84f, 9.84f, 40.32f, 40.32f }, 39.6f, 49.2f, { 10.8f, 10.8f, 38.4f, 38.4f }, { 10, 10, 40, 40 }, 15 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "scale " << c.scale);
        Knob knob (std::make_unique<LookAndFeelCustom>(), c.scale);
        const auto recording = knob.draw (0.5);
        const auto& r = *recording;

        const auto paths = r.renderer.ofKind (Kind::fillPath);
        // At half position the value arc and its glow are present, which fixes the indices used
        // below: 4 and 5 for the arc and its glow, 6 and 7 for the pointer and its glow, 8 for the
        // outer rim.
        ASSERT_EQ (paths.size(), 9u);

        expectRect (paths[0].bounds, c.shadow, "shadow");
        expectGradient (paths[0], { c.knob.getX(), c.shadowTop }, { c.knob.getX(), c.shadowBottom }, false, "shadow");
        EXPECT_EQ (paths[0].fill.gradient->getColour (0), juce::Colour (0x40000000));
        EXPECT_EQ (paths[0].fill.gradient->getColour (1), juce::Colour (0x00050505));

        const auto w = c.cap.getWidth();
        expectRect (paths[1].bounds, c.cap, "sheen");
        // The gradient's points are multiples of the cap's width without the cap's offset: at
        // scale 1 they run from 9.568 to 22.88 on both axes.
        expectGradient (paths[1], { 0.23f * w, 0.23f * w }, { 0.55f * w, 0.55f * w }, true, "sheen");
        EXPECT_EQ (paths[1].fill.gradient->getColour (0), juce::Colour (0x30ffffff));
        expectRect (paths[2].bounds, c.cap, "cap rim", 0.01f);

        EXPECT_TRUE (paths[3].isColour (track));
        const auto trackArc = outerArc (paths[3].path, c.knob.getCentre(), c.knob.getWidth() / 2.0f);
        ASSERT_TRUE (trackArc);
        EXPECT_NEAR (trackArc->from, -140.0f, 0.01f);
        EXPECT_NEAR (trackArc->to, 140.0f, 0.01f);

        // The dimmed colour is compared with a tolerance of 2 as it is the result of a brightness
        // and saturation calculation, while the pointer's colour must match exactly.
        EXPECT_TRUE (paths[4].fill.isColour() && testsupport::coloursClose (paths[4].fill.colour, dimFill, 2));
        for (const auto* glow : { &paths[5], &paths[7] })
        {
            expectGradient (*glow, c.inner.getCentre(), c.inner.getBottomRight(), true, "glow");
            // The gradient ends in the corner of the inner square, so the middle of a side lies at
            // only 0.707 of its length. Being transparent up to 0.55, the glow reaches about a
            // third of its final alpha there.
            const auto& g = *glow->fill.gradient;
            ASSERT_EQ (g.getNumColours(), 3);
            EXPECT_EQ (g.getColour (0).getAlpha(), 0);
            EXPECT_DOUBLE_EQ (g.getColourPosition (1), 0.55);
            EXPECT_EQ (g.getColour (1).getAlpha(), 0);
            EXPECT_EQ (g.getColour (2).getAlpha(), 0x99);
            EXPECT_LE (glow->bounds.getWidth(), c.inner.getWidth() + 1.0e-3f);
        }
        EXPECT_TRUE (paths[6].isColour (fill));

        const auto& rim = paths[8];
        expectRect (rim.bounds, c.knob, "rim", 0.01f);
        expectGradient (rim, { 0, 0 }, { 0.5f * c.knob.getWidth(), 0.5f * c.knob.getWidth() }, false, "rim");
        EXPECT_EQ (rim.fill.gradient->getColour (0), juce::Colour (0x99ffffff));
        EXPECT_EQ (rim.fill.gradient->getColour (1), juce::Colour (0x00ffffff));
        // The rim is a ring: half a pixel inside the top edge is filled, one and a half pixels
        // inside is already empty.
        EXPECT_TRUE (rim.path.contains (c.knob.getCentreX(), c.knob.getY() + 0.5f));
        EXPECT_FALSE (rim.path.contains (c.knob.getCentreX(), c.knob.getY() + 1.5f));

        const auto glyphs = r.renderer.ofKind (Kind::glyph);
        ASSERT_EQ (glyphs.size(), 4u);
        EXPECT_TRUE (glyphs[0].isColour (juce::Colours::white));
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 17.0f * c.scale);
        EXPECT_TRUE (glyphs[0].font.isBold());
        EXPECT_FLOAT_EQ (glyphs[0].glyphOrigin.y, c.baseline);
        EXPECT_NEAR (glyphs[0].glyphOrigin.x, 30.0f - glyphs[0].font.getStringWidthFloat ("Gain") / 2.0f, 0.6f);
    }
}

TEST (KnobPainter, ValueArcAndPointerPerMode)
{
    enum Look { custom, inverted, gainReduction };
    struct Case
    {
        Look look;
        double position;
        std::optional<Arc> arc;
        Arc pointer;
    };
    // The angle is -140 + 280 * position, so 0.75 gives 70. The arc starts at -140, at 140 or at 0
    // depending on the look, and is left out when the value sits on that start. The pointer spans
    // 4 degrees to each side but is cut at the ends of the track, which leaves -140 to -136 at
    // position 0.
    const Case cases[] = {
        { custom, 0.0, std::nullopt, { -140, -136 } },
        { custom, 0.5, Arc { -140, 0 }, { -4, 4 } },
        { custom, 1.0, Arc { -140, 140 }, { 136, 140 } },
        { inverted, 1.0, std::nullopt, { 136, 140 } },
        { inverted, 0.0, Arc { 140, -140 }, { -140, -136 } },
        { inverted, 0.75, Arc { 140, 70 }, { 66, 74 } },
        { gainReduction, 0.5, std::nullopt, { -4, 4 } },
        { gainReduction, 0.25, Arc { 0, -70 }, { -74, -66 } },
        { gainReduction, 0.75, Arc { 0, 70 }, { 66, 74 } },
    };

    for (const auto scale : testsupport::uiScales)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "scale " << scale << " look " << (int) c.look << " position " << c.position);
            std::unique_ptr<LookAndFeelCustom> lf;
            if (c.look == custom)
                lf = std::make_unique<LookAndFeelCustom>();
            else if (c.look == inverted)
                lf = std::make_unique<LookAndFeelInvertedSlider>();
            else
                lf = std::make_unique<LookAndFeelGRSlider>();
            Knob knob (std::move (lf), scale);
            const auto recording = knob.draw (c.position);
            const auto& r = *recording;

            // The same truncated margin as in the geometry test: 4.5 * 1.25 = 5.625 becomes 5.
            const auto m = (float) (int) (4.5f * scale);
            const juce::Rectangle<float> k (m, m, 60.0f - 2.0f * m, 60.0f - 2.0f * m);

            const auto arcs = solidPaths (r, dimFill, 2);
            ASSERT_EQ (arcs.size(), c.arc ? 1u : 0u);
            // The value arc and its glow come and go together, hence nine fills or seven.
            EXPECT_EQ (r.renderer.ofKind (Kind::fillPath).size(), c.arc ? 9u : 7u);
            if (c.arc)
            {
                const auto arc = outerArc (arcs[0].path, k.getCentre(), k.getWidth() / 2.0f);
                ASSERT_TRUE (arc);
                EXPECT_NEAR (arc->from, c.arc->from, 0.01f);
                EXPECT_NEAR (arc->to, c.arc->to, 0.01f);
            }

            const auto pointers = solidPaths (r, fill);
            ASSERT_EQ (pointers.size(), 1u);
            const auto pointer = outerArc (pointers[0].path, k.getCentre(), k.getWidth() / 2.0f);
            ASSERT_TRUE (pointer);
            EXPECT_NEAR (pointer->from, c.pointer.from, 0.01f);
            EXPECT_NEAR (pointer->to, c.pointer.to, 0.01f);
        }
}

TEST (KnobPainter, NameIsLiftedByScaleAndByALineFeed)
{
    struct Case
    {
        float scale;
        juce::String name;
        int size;
        float baseline;
    };
    // Each baseline is half the size minus a lift, and the line feed makes the lift much larger.
    // Those cases use bigger knobs because at 60 pixels the lift of 69 would put the text at 30 -
    // 69 = -39, above the image.
    const Case cases[] = {
        { 1.0f, "Gain", 60, 24 },
        { 1.5f, "Drive", 60, 15 },
        { 1.5f, "In\nput", 160, 80 - 69 },
        { 1.0f, "In\nput", 100, 50 - 30 },
        { 1.25f, "In\nput", 110, 55 - 48 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "scale " << c.scale << " size " << c.size);
        Knob knob (std::make_unique<LookAndFeelCustom>(), c.scale, c.name);
        const auto recording = knob.draw (0.5, c.size);
        const auto& r = *recording;

        const auto glyphs = r.renderer.ofKind (Kind::glyph);
        ASSERT_GE (glyphs.size(), 4u);
        // The line feed does not break the text: all letters share one baseline.
        for (const auto& glyph : glyphs)
            EXPECT_FLOAT_EQ (glyph.glyphOrigin.y, c.baseline);
        EXPECT_LT (glyphs.front().glyphOrigin.x, c.size / 2.0f);
        EXPECT_GT (glyphs.back().glyphOrigin.x, c.size / 2.0f);
    }
}

TEST (KnobPainter, TheSlidersRotaryAnglesAndPositionHaveNoEffect)
{
    Knob plain (std::make_unique<LookAndFeelCustom>());
    const auto expected = plain.draw (0.3);

    Knob turned (std::make_unique<LookAndFeelCustom>());
    turned.slider.setRotaryParameters (0.5f, 2.0f, true);
    turned.slider.setValue (Knob::valueAt (0.3), juce::dontSendNotification);
    Recording r (60, 60);
    // Called directly rather than through draw(), so that the position and angle arguments differ
    // from those of the plain knob while the value stays at position 0.3.
    turned.lf->drawRotarySlider (r.g, 0, 0, 60, 60, 0.9f, 0.5f, 2.0f, turned.slider);

    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ (r.image.getPixelAt (x, y), expected->image.getPixelAt (x, y)) << x << "," << y;
}

// The knob is drawn in its own frame: moved within the slider, every pixel moves with it,
// the sheen and rim highlight included.
TEST (KnobPainter, AKnobAwayFromTheOriginLooksTheSame)
{
    for (const auto scale : testsupport::uiScales)
    {
        Knob knob (std::make_unique<LookAndFeelCustom>(), scale);
        const auto atOrigin = knob.draw (0.7);
        // The image is larger than the knob, so that a part drawn at the wrong offset still shows
        // up in the comparison.
        const auto moved = knob.draw (0.7, 40, 20, 60, 60, 120, 100);

        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_TRUE (testsupport::coloursClose (moved->image.getPixelAt (x + 40, y + 20), atOrigin->image.getPixelAt (x, y), 1))
                    << scale << ": " << x << "," << y;
    }
}

TEST (KnobPainter, KnobsTooSmallForTheirMarginDrawWithoutFault)
{
    // The margin is taken from both sides, so at scale 1 a size of 8 leaves a width of 0 and a
    // size of 1 would leave -7. Scale 1.5 reaches 0 at size 12.
    for (const auto scale : testsupport::uiScales)
        for (const auto size : { 0, 1, 8, 9, 10, 12 })
        {
            SCOPED_TRACE (testing::Message() << "scale " << scale << " size " << size);
            Knob knob (std::make_unique<LookAndFeelCustom>(), scale);
            const auto recording = knob.draw (0.5, 0, 0, size, size, 20, 20);
            const auto& r = *recording;
            for (const auto& op : r.renderer.ofKind (Kind::fillPath))
            {
                // A division by a zero width would show up here as an infinite or NaN bound.
                EXPECT_TRUE (std::isfinite (op.bounds.getX()) && std::isfinite (op.bounds.getWidth()));
            }
        }
}
