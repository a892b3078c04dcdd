/*
 * Checks the rings that show levels around a rotary slider, for the plain knob and the product's
 * variant. A test sets the ring's ends, thickness, inset or scale as fields and then calls
 * updateRing, which rebuilds the ring paths and repaints what changed. The shape is tested by
 * asking whether points at a given angle and radius lie inside the path. Repaints are tested by
 * comparing images before and after a change with the recorded areas, and the layer order by
 * recording the drawing calls.
 */
#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "support/RecordingRenderer.h"
#include "support/RepaintRecorder.h"
#include "ui/controls/RotaryVUSlider2.h"

namespace
{
// A point at angle degrees (0 up, clockwise) and proportion of the radius of a circle.
juce::Point<float> onCircle (juce::Rectangle<float> circle, float degrees, float proportion)
{
    // On the 60 pixel circle, -90 degrees at 0.94 gives a radius of 28.2 and so the point (1.8,
    // 30), on the left side.
    return circle.getCentre().getPointOnCircumference (circle.getWidth() * 0.5f * proportion,
                                                       juce::degreesToRadians (degrees));
}

// The 20 pixel text box takes the bottom of the 80 pixel height, which leaves the square of 60 by
// 60 that the tests use as the knob's circle.
template <typename Slider>
void layOut (Slider& slider)
{
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 60, 20);
    slider.setSize (60, 80);
}

// The knob as a single marked fill, so that its place among the layers shows.
struct MarkedKnob : juce::LookAndFeel_V4
{
    void drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider&) override
    {
        g.setColour (colour);
        g.fillRect (0, 0, 2, 2);
    }
    const juce::Colour colour { 0xff123456 };
};
} // namespace

TEST (RotaryVUSlider, ALevelOfHalfRingsTheKnobFromItsStartToTheTop)
{
    RotaryVUSlider one;
    RotaryVUSlider2 two;
    layOut (one);
    layOut (two);

    struct Case
    {
        RotaryVUSlider* slider;
        float start; // degrees
    };
    // The first knob sweeps 264 degrees, the second the 280 of the product's knob face.
    const Case cases[] = { { &one, -132.0f }, { &two, -140.0f } };
    // Half the sweep ends at the top for both knobs: -132 + 0.5 * 264 = 0 and -140 + 0.5 * 280 =
    // 0. The points below lie one degree inside and outside each end, at 0.94 of the radius, the
    // middle of a ring that runs from 0.88 to 1.
    const juce::Rectangle<float> circle (0.0f, 0.0f, 60.0f, 60.0f);
    for (const auto& c : cases)
    {
        auto& s = *c.slider;
        s.ringA = 0.0f;
        s.ringB = 0.5f;
        s.updateRing();

        for (const float at : { c.start + 1.0f, -90.0f, -1.0f })
            EXPECT_TRUE (s.ring.contains (onCircle (circle, at, 0.94f))) << at;
        for (const float at : { c.start - 1.0f, 1.0f })
            EXPECT_FALSE (s.ring.contains (onCircle (circle, at, 0.94f))) << at;
        // The ring is 0.12 of the radius wide.
        EXPECT_FALSE (s.ring.contains (onCircle (circle, -90.0f, 0.86f)));

        // A range of no length must leave an empty path, not a sliver.
        s.ringA = s.ringB = 0.3f;
        s.updateRing();
        EXPECT_TRUE (s.ring.isEmpty());
    }
}

TEST (RotaryVUSlider, TheRingStaysOnTheTrackAndFollowsThicknessAndInset)
{
    RotaryVUSlider knob;
    layOut (knob);
    knob.ringA = 0.0f;
    knob.ringB = 1.0f;
    knob.updateRing();
    const auto full = knob.ring.getBounds();

    // Ends outside 0 to 1 stop at the track's ends, so this ring equals the full one.
    knob.ringA = -0.5f;
    knob.ringB = 1.7f;
    knob.updateRing();
    EXPECT_EQ (knob.ring.getBounds(), full);

    knob.ringThicknessFactor = 2.0f; // 0.24 of the radius
    knob.ringInset = 4.0f;
    knob.scale = 1.5f;
    knob.updateRing();
    // The inset of 4 at scale 1.5 takes 6 pixels from each side. The thickness is a share of the
    // inset radius of 24, not of the knob's 30: the inner edge lies at 1 - 0.24 = 0.76, between
    // the two points tested. The last point is 29.1 pixels from the centre, outside the inset
    // ring.
    const juce::Rectangle<float> inset (6.0f, 6.0f, 48.0f, 48.0f);
    EXPECT_TRUE (knob.ring.contains (onCircle (inset, -90.0f, 0.8f)));
    EXPECT_FALSE (knob.ring.contains (onCircle (inset, -90.0f, 0.74f)));
    EXPECT_FALSE (knob.ring.contains (onCircle ({ 0.0f, 0.0f, 60.0f, 60.0f }, -90.0f, 0.97f)));
}

TEST (RotaryVUSlider, OnlyTheArcsThatChangedAreRepainted)
{
    // Every pixel a move changes lies in what it repaints, and a move along the ring
    // repaints less than the whole ring. (A ring's path is flattened a little differently
    // for each length: the soft edges of its unchanged part move by a small fraction of a
    // pixel, up to some 20 levels of a colour.)
    struct Step
    {
        float a, b;
        bool smallerThanTheRing;
    };
    // Each step starts from the ring the one before it left, the first from 0 to 0.5. Going from
    // 0.1 - 0.6 to 0.3 - 0.4 changes an arc at both ends. The last two steps empty the ring and
    // fill it from empty, so there the whole ring has to be repainted.
    const Step steps[] = { { 0.0f, 0.25f, true }, { 0.0f, 0.6f, true }, { 0.1f, 0.6f, true }, { 0.3f, 0.4f, true },
                           { 0.5f, 0.5f, false }, { 0.0f, 1.0f, false } };
    RotaryVUSlider knob;
    layOut (knob);
    knob.ringColour = juce::Colours::red;
    knob.ringA = 0.0f;
    knob.ringB = 0.5f;
    knob.updateRing();
    auto& repaints = testsupport::recordRepaints (knob);
    auto before = testsupport::paintComponent (knob, juce::Colours::black);

    // With nothing changed since the last call, no area may be repainted.
    knob.updateRing();
    EXPECT_TRUE (repaints.areas.empty());

    for (const auto& step : steps)
    {
        SCOPED_TRACE (testing::Message() << step.a << " to " << step.b);
        const auto ringBefore = knob.ring.getBounds();
        repaints.clear();
        knob.ringA = step.a;
        knob.ringB = step.b;
        knob.updateRing();
        const auto after = testsupport::paintComponent (knob, juce::Colours::black);

        juce::RectangleList<int> repainted;
        for (const auto& area : repaints.areas)
            repainted.add (area);
        // The tolerance of 40 levels leaves room for the soft edges described above, while a pixel
        // that gains or loses the red ring differs by far more.
        for (int y = 0; y < after.getHeight(); ++y)
            for (int x = 0; x < after.getWidth(); ++x)
                if (! testsupport::coloursClose (before.getPixelAt (x, y), after.getPixelAt (x, y), 40))
                    ASSERT_TRUE (repainted.containsPoint ({ x, y })) << x << ", " << y;
        const auto ringArea = ringBefore.getUnion (knob.ring.getBounds());
        // Overlapping areas are counted twice, so the sum can overstate the repainted pixels but
        // never understate them.
        float repaintedPixels = 0.0f;
        for (const auto& area : repaints.areas)
            repaintedPixels += (float) (area.getWidth() * area.getHeight());
        EXPECT_EQ (repaintedPixels < ringArea.getWidth() * ringArea.getHeight(), step.smallerThanTheRing);
        before = after;
    }

    repaints.clear();
    knob.secondRingA = 0.0f;
    knob.secondRingB = 1.0f;
    knob.secondRingOn = true;
    knob.updateRing();
    // The bounds are kept now because the path is empty once the ring is off, yet the same area
    // must be repainted to clear it. The first ring has not changed and must add no area of its
    // own.
    const auto second = knob.secondRing.getBounds().getSmallestIntegerContainer();
    EXPECT_FALSE (second.isEmpty());
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { second }));

    repaints.clear();
    knob.secondRingOn = false;
    knob.updateRing();
    EXPECT_TRUE (knob.secondRing.isEmpty());
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { second }));
}

TEST (RotaryVUSlider, TheSecondRingOfTheProductKnobLiesInsideTheFirst)
{
    for (const float scale : { 1.0f, 1.5f })
    {
        RotaryVUSlider2 knob;
        layOut (knob);
        knob.scale = scale;
        knob.secondRingA = 0.0f;
        knob.secondRingB = 1.0f;
        knob.secondRingOn = true;
        knob.updateRing();

        // Inset by 4 scaled pixels, 0.13 of the knob's radius wide.
        const float inset = (float) (int) (4.0f * scale + 0.5f);
        const auto circle = juce::Rectangle<float> (0.0f, 0.0f, 60.0f, 60.0f).reduced (inset);
        // The thickness here is a share of the knob's full radius of 30, so 3.9 pixels at both
        // scales. At scale 1 the inset radius is 26 and the inner edge (26 - 3.9) / 26 = 0.85; at
        // 1.5 it is 20.1 / 24 = 0.8375.
        const float innerEdge = (circle.getWidth() * 0.5f - 0.13f * 30.0f) / (circle.getWidth() * 0.5f);
        EXPECT_TRUE (knob.secondRing.contains (onCircle (circle, -90.0f, innerEdge + 0.02f)));
        EXPECT_FALSE (knob.secondRing.contains (onCircle (circle, -90.0f, innerEdge - 0.02f)));
        EXPECT_FALSE (knob.secondRing.contains (onCircle (circle, -90.0f, 1.02f)));
    }
}

TEST (RotaryVUSlider, TheKnobIsPaintedUnderOrOverTheRingsAsTheOwnerChose)
{
    using Kind = testsupport::RecordingRenderer::Kind;
    for (const bool knobOverRing : { false, true })
    {
        // Declared before the knob and so destroyed after it, since the knob only refers to its
        // look and feel.
        MarkedKnob lookAndFeel;
        RotaryVUSlider knob;
        layOut (knob);
        knob.setLookAndFeel (&lookAndFeel);
        knob.knobOverRing = knobOverRing;
        knob.ringA = 0.0f;
        knob.ringB = 0.5f;
        knob.pointerOn = true;
        knob.updateRing();

        testsupport::Recording r (60, 80);
        knob.paintOverChildren (r.g);
        std::vector<juce::String> order;
        // Each layer is known by its kind of fill and its colour; other drawing, such as the text
        // box, is left out of the order.
        for (const auto& op : r.renderer.operations)
            if (op.kind == Kind::fillRect && op.isColour (lookAndFeel.colour))
                order.push_back ("knob");
            else if (op.kind == Kind::fillPath && op.isColour (knob.ringColour))
                order.push_back ("ring");
            else if (op.kind == Kind::fillPath && op.isColour (juce::Colours::white))
                order.push_back ("pointer");

        const std::vector<juce::String> under { "knob", "ring", "pointer" }, over { "ring", "pointer", "knob" };
        EXPECT_EQ (order, knobOverRing ? over : under);
        knob.setLookAndFeel (nullptr);
    }
}
