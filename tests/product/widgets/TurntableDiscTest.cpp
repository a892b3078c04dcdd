/*
 * Checks the drawn disc of the turntable: the geometry of its rings, the groove coverage, the
 * marker bands, the play-head mark, the label and the centre star. Diameters are in millimetres
 * and go through getRingBounds to become flattened ellipses in pixels, which the tests also use to
 * find the pixels they sample. Setters keep state and ask for a repaint only when something
 * visible changes, so several tests compare recorded areas, or a picture patched together from
 * them, with a full paint. The last tests cover the merging of overlapping bands, which keeps the
 * number of drawn rings small.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "product/widgets/Turntable.h"
#include "support/ComponentPainter.h"
#include "support/RecordingRenderer.h"
#include "support/RepaintRecorder.h"

namespace
{
constexpr float designWidth = 432.0f, designHeight = 200.0f;
// The edges of the groove band of a fresh disc, as diameters in millimetres.
constexpr float innerDefault = 120.65f, outerDefault = 293.0f;

// A turntable on the desktop (the disc draws nothing while it is not showing), laid out
// at a scale as the editor lays it out.
struct ShownTurntable
{
    // The scale is set before the bounds, which are scaled to match. Only after addToDesktop and
    // setVisible does the disc count as showing.
    explicit ShownTurntable (float s = 1.0f)
    {
        turntable.setScale (s);
        turntable.setBounds (0, 0, juce::roundToInt (designWidth * s), juce::roundToInt (designHeight * s));
        turntable.addToDesktop (0);
        turntable.setVisible (true);
    }

    ~ShownTurntable() { turntable.removeFromDesktop(); }

    // The platter's height in pixels, 13 % of the turntable's: 26 px of 200. The disc lies on top
    // of it, so rings are moved up by this much and by their own lift.
    float platter() const { return 0.13f * (float) turntable.getHeight(); }

    // The pixel where the ring of a diameter meets the given angle, clockwise from 12 o'clock.
    juce::Point<int> onRing (float diameter, float degrees) const
    {
        const auto ring = turntable.disc.getRingBounds (diameter, -TurntableDisc::grooveLift - platter());
        const auto a = juce::degreesToRadians (degrees);
        return { juce::roundToInt (ring.getCentreX() + 0.5f * ring.getWidth() * std::sin (a)),
                 juce::roundToInt (ring.getCentreY() - 0.5f * ring.getHeight() * std::cos (a)) };
    }

    // The black ground makes the picture opaque, so pixels can be compared by colour alone.
    juce::Image paintDisc() { return testsupport::paintComponent (turntable.disc, juce::Colours::black); }

    Turntable turntable;
};

// The area repainted for a mark whose tip is at the given point: 10 x 36 design px around it, cut
// to the disc. The edges are rounded one by one, not the size, so a 12.5 px wide box at 1.25 may
// come out 12 or 13 px wide depending on the tip.
juce::Rectangle<int> markBox (juce::Point<float> tip, float s, juce::Rectangle<int> bounds)
{
    const juce::Rectangle<float> box (tip.x - 5.0f * s, tip.y - 18.0f * s, 10.0f * s, 36.0f * s);
    return juce::Rectangle<int>::leftTopRightBottom (juce::roundToInt (box.getX()), juce::roundToInt (box.getY()),
                                                     juce::roundToInt (box.getRight()), juce::roundToInt (box.getBottom()))
        .getIntersection (bounds);
}

void expectRect (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const std::string& what)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), 1e-3f) << what;
    EXPECT_NEAR (actual.getY(), expected.getY(), 1e-3f) << what;
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 1e-3f) << what;
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 1e-3f) << what;
}

// The plain mean of the three channels, 0 to 255; alpha is ignored.
float brightness (juce::Colour c)
{
    return (float) (c.getRed() + c.getGreen() + c.getBlue()) / 3.0f;
}
} // namespace

TEST (TurntableDisc, RingBoundsScaleTheDiscAreaAboutItsCentre)
{
    // 432 x 200: disc area (0, 32, 432, 168), full diameter 308.4 mm.
    struct Case { float diameter, yOffset; juce::Rectangle<float> expected; };
    // 154.2 is half the full diameter, so the ring is 216 x 84 about the centre (216, 116) and its
    // top is at 116 - 42 = 74. The offset is added to y in pixels and is not scaled with the
    // diameter.
    const Case cases[] = {
        { 308.4f, 0.0f, { 0.0f, 32.0f, 432.0f, 168.0f } },
        { 154.2f, 0.0f, { 108.0f, 74.0f, 216.0f, 84.0f } },
        { 154.2f, -30.0f, { 108.0f, 44.0f, 216.0f, 84.0f } },
        { 154.2f, 2.5f, { 108.0f, 76.5f, 216.0f, 84.0f } },
        { 0.0f, 0.0f, { 216.0f, 116.0f, 0.0f, 0.0f } },
    };
    ShownTurntable t;
    for (const auto& c : cases)
        expectRect (t.turntable.disc.getRingBounds (c.diameter, c.yOffset), c.expected,
                    std::to_string (c.diameter) + " mm, offset " + std::to_string (c.yOffset));
}

TEST (TurntableDisc, CoverageIsClampedToTheGrooveBand)
{
    // Inner 120.65, outer 293: the band is 172.35 mm wide.
    struct Case { float fraction, coverage; };
    // Coverage runs from the outer edge inwards: 293 - 0.5 x 172.35 = 206.825. Past 1 it stops at
    // the inner edge. A negative fraction gives the inner edge as well, not the outer one.
    const Case cases[] = {
        { 0.5f, 206.825f }, { 0.001f, 292.82765f }, { 1.0f, innerDefault }, { 2.5f, innerDefault }, { -0.4f, innerDefault },
    };
    for (const auto& c : cases)
    {
        TurntableDisc disc;
        disc.setFillFraction (c.fraction);
        // The fraction itself is kept as it was given; only the diameter made from it is clamped.
        EXPECT_FLOAT_EQ (disc.getFillFraction(), c.fraction);
        EXPECT_NEAR (disc.getCoverageDiameter(), c.coverage, 1e-3f) << c.fraction;
    }
}

TEST (TurntableDisc, SmallMovesAndFurtherOverfullFractionsAreIgnored)
{
    struct Step { float offered, kept; };
    // Each offer is compared with the kept value, not with the last one offered: 0.304 is dropped,
    // then 0.306 is taken because it is 0.006 away from 0.3. From 1.2 to 1.8 nothing changes since
    // the side is overfull either way, while 0.9 brings it back.
    const Step steps[] = { { 0.3f, 0.3f }, { 0.304f, 0.3f }, { 0.306f, 0.306f }, { 1.2f, 1.2f }, { 1.8f, 1.2f }, { 0.9f, 0.9f } };
    TurntableDisc disc;
    for (const auto& s : steps)
    {
        disc.setFillFraction (s.offered);
        EXPECT_FLOAT_EQ (disc.getFillFraction(), s.kept) << "offered " << s.offered;
    }
}

TEST (TurntableDisc, AModelWithoutAGrooveBandLeavesTheFractionUnknown)
{
    struct Case { double outer, inner, last; float fraction; };
    // The fraction is (outer - last) / (outer - inner) and is not clamped: 0.04 / 0.08 = 0.5, and
    // 0.12 / 0.08 = 1.5 for a side that runs too far in. A band with no positive width gives 0,
    // which the disc treats as unknown.
    const Case cases[] = {
        { 0.14, 0.06, 0.10, 0.5f },
        { 0.14, 0.06, 0.02, 1.5f },
        { 0.10, 0.10, 0.10, 0.0f }, // equal radii: 0 / 0
        { 0.10, 0.10, 0.08, 0.0f }, // equal radii: x / 0
        { 0.06, 0.14, 0.10, 0.0f }, // inverted band
    };
    for (const auto& c : cases)
        EXPECT_NEAR (TurntableDisc::fillFractionOf (c.outer, c.inner, c.last), c.fraction, 1e-6f) << c.outer << " " << c.inner;

    // A fraction that is not a number must not stick: the next real one is taken.
    TurntableDisc disc;
    // Each comparison with a NaN is false, so a kept one could block the "moved far enough" check
    // for later values.
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        disc.setFillFraction (0.4f);
        disc.setFillFraction (bad);
        EXPECT_TRUE (std::isfinite (disc.getFillFraction()));
        EXPECT_TRUE (std::isfinite (disc.getCoverageDiameter()));
        disc.setFillFraction (0.7f);
        EXPECT_FLOAT_EQ (disc.getFillFraction(), 0.7f);
    }
}

TEST (TurntableDisc, ThePlayheadFindsTheFirstBandThatHoldsItEdgesIncluded)
{
    // The third band lacks an inner diameter, so it counts as 0 and is never current.
    const juce::Array<float> outer { 250.0f, 200.0f, 160.0f }, inner { 240.0f, 190.0f };
    struct Case { float fraction, diameter; int section; };
    // Fraction 0 means unknown and counts as full coverage, which is why bands near the middle can
    // be current there. At 0.5 the coverage ends at 206.8 mm: the band 200 .. 190 lies inside it
    // and is passed over, while 250 .. 240 still counts. Without a band the section is -1.
    const Case cases[] = {
        { 0.0f, 250.0f, 0 }, { 0.0f, 240.0f, 0 }, { 0.0f, 245.0f, 0 }, { 0.0f, 250.01f, -1 }, { 0.0f, 239.9f, -1 },
        { 0.0f, 200.0f, 1 }, { 0.0f, 190.0f, 1 }, { 0.0f, 150.0f, -1 }, { 0.0f, 320.0f, -1 },
        // Coverage 206.8 mm: a band must lie beyond it.
        { 0.5f, 195.0f, -1 }, { 0.5f, 245.0f, 0 },
    };
    for (const auto& c : cases)
    {
        TurntableDisc disc;
        disc.setFillFraction (c.fraction);
        disc.setSections (outer, inner);
        disc.setPlayheadPosition (false, c.diameter);
        EXPECT_EQ (disc.getCurrentSection(), c.section) << c.diameter << " mm at fraction " << c.fraction;
    }
}

TEST (TurntableDisc, TheMarkSitsAtTheRightEndOfTheClampedRing)
{
    ShownTurntable t;
    auto& disc = t.turntable.disc;
    // The mark is drawn at a level of its own, so its ring is measured with markLift and not with
    // the lift of the grooves.
    const auto lift = -TurntableDisc::markLift - t.platter();
    // Pairs of the diameter given and the one drawn: 400 is pulled in to 293 and 10 is pushed out
    // to 120.65.
    for (const auto& [diameter, drawn] : { std::pair { 200.0f, 200.0f }, std::pair { 400.0f, outerDefault }, std::pair { 10.0f, innerDefault } })
    {
        disc.setPlayheadPosition (false, diameter);
        const auto ring = disc.getRingBounds (drawn, lift);
        EXPECT_FLOAT_EQ (disc.getMarkPoint().x, ring.getRight()) << diameter;
        EXPECT_FLOAT_EQ (disc.getMarkPoint().y, ring.getCentreY()) << diameter;
    }
}

TEST (TurntableDisc, LabelIsNinetyMillimetresOnlyOnSevenInchDiscs)
{
    struct Case { float proportion, label; };
    // 7 / 12 is about 0.583 and takes the small label; 0.6 is already outside the tolerance and
    // takes the usual one.
    const Case cases[] = { { 7.0f / 12.0f, 90.0f }, { 0.6f, 100.0f }, { 10.0f / 12.0f, 100.0f }, { 1.0f, 100.0f } };
    for (const auto& c : cases)
    {
        TurntableDisc disc;
        disc.setSizeProportion (c.proportion);
        EXPECT_EQ (disc.getLabelDiameter(), c.label) << c.proportion;
    }

    // Painted: at 95 mm the 10-inch disc shows its grey label, the 7-inch disc does not.
    for (const auto s : testsupport::uiScales)
    {
        // 95 mm lies between the two label sizes, 90 and 100, so the same spot is label on one
        // disc and not on the other.
        for (const auto& [proportion, isLabel] : { std::pair { 10.0f / 12.0f, true }, std::pair { 7.0f / 12.0f, false } })
        {
            ShownTurntable t (s);
            t.turntable.disc.setSizeProportion (proportion);
            const auto image = t.paintDisc();
            const auto at = t.onRing (95.0f, 270.0f); // the label's rim is widest at its ends
            const auto pixel = image.getPixelAt (at.x, at.y);
            EXPECT_EQ (testsupport::coloursClose (pixel, juce::Colour (0xff444444), 8), isLabel)
                << proportion << " at " << s << ": " << pixel.toDisplayString (true);
        }
    }
}

TEST (TurntableDisc, AnOverfullSideTurnsTheLabelPink)
{
    for (const auto s : testsupport::uiScales)
    {
        ShownTurntable t (s);
        t.turntable.disc.setFillFraction (1.3f);
        const auto image = t.paintDisc();
        // 96 mm is just inside the 100 mm label and shows its colour; 60 mm is nearer the centre,
        // where the pink does not reach.
        const auto rim = t.onRing (96.0f, 270.0f), centre = t.onRing (60.0f, 270.0f);
        EXPECT_TRUE (testsupport::coloursClose (image.getPixelAt (rim.x, rim.y), juce::Colour (0xfffe8fb5), 30)) << s;
        EXPECT_TRUE (testsupport::coloursClose (image.getPixelAt (centre.x, centre.y), juce::Colour (0xffaaaaaa), 20)) << s;
    }
}

TEST (TurntableDisc, GroovesShowFromTheOuterEdgeDownToTheCoverage)
{
    // Lower right, where the grooves catch the light; a grooved band is far brighter there.
    const float angle = 144.0f, outerBand = 260.0f, innerBand = 160.0f;
    for (const auto s : testsupport::uiScales)
    {
        ShownTurntable grooved (s), blank (s), half (s), unknown (s);
        // The four turntables share one size, so points taken from one fit the pictures of the
        // others.
        const auto outerPixel = grooved.onRing (outerBand, angle), innerPixel = grooved.onRing (innerBand, angle);
        const auto pixel = [] (const juce::Image& image, juce::Point<int> p) { return image.getPixelAt (p.x, p.y); };
        grooved.turntable.disc.setFillFraction (1.0f);
        // 0.01 leaves coverage down to 291.3 mm only, so both samples are blank. Zero would not
        // do, because it stands for an unknown fraction and looks fully grooved.
        blank.turntable.disc.setFillFraction (0.01f);
        half.turntable.disc.setFillFraction (0.5f);
        const auto groovedImage = grooved.paintDisc(), blankImage = blank.paintDisc();
        const auto halfImage = half.paintDisc(), unknownImage = unknown.paintDisc();

        EXPECT_GT (brightness (pixel (groovedImage, outerPixel)), brightness (pixel (blankImage, outerPixel)) + 20.0f) << s;
        EXPECT_GT (brightness (pixel (groovedImage, innerPixel)), brightness (pixel (blankImage, innerPixel)) + 20.0f) << s;
        // The lacquer is stretched into the coverage ring, so its grain shifts a little with it.
        const auto same = [] (juce::Colour a, juce::Colour b) { return testsupport::coloursClose (a, b, 4); };
        EXPECT_TRUE (same (pixel (halfImage, outerPixel), pixel (groovedImage, outerPixel))) << s;
        EXPECT_TRUE (same (pixel (halfImage, innerPixel), pixel (blankImage, innerPixel))) << s;
        // No fraction known yet: the whole band looks grooved.
        EXPECT_TRUE (same (pixel (unknownImage, innerPixel), pixel (groovedImage, innerPixel))) << s;
    }
}

TEST (TurntableDisc, FrameUpdatesRepaintOnlyWhatChanged)
{
    const juce::Array<float> outer { 250.0f }, inner { 240.0f };
    for (const auto s : testsupport::uiScales)
    {
        ShownTurntable t (s);
        auto& disc = t.turntable.disc;
        // The star's box is read further down through getCentreArea, so one paint has to come
        // first; it also comes before the recorder, to stay out of the counts.
        t.paintDisc(); // places the centre star
        const auto bounds = disc.getLocalBounds();
        auto& repaints = testsupport::recordRepaints (disc);
        using Areas = std::vector<juce::Rectangle<int>>;
        // Compares the areas in the order they were asked for, together with the number of whole
        // repaints, and clears both so that the next step starts from nothing. A whole repaint
        // also shows up in the areas, as the disc's full bounds.
        const auto expectAreas = [&] (const Areas& expected, int whole, const char* step) {
            EXPECT_EQ (repaints.areas, expected) << step << " at " << s;
            EXPECT_EQ (repaints.wholeRepaints, whole) << step << " at " << s;
            repaints.clear();
        };

        // The mark of a fresh disc is already at the outer edge, so nothing moves.
        disc.setPlayheadPosition (false, outerDefault);
        expectAreas ({}, 0, "same diameter");
        auto oldTip = disc.getMarkPoint();
        disc.setPlayheadPosition (false, 270.0f);
        expectAreas ({ markBox (oldTip, s, bounds), markBox (disc.getMarkPoint(), s, bounds) }, 0, "mark moved");
        disc.setPlayheadPosition (true, 270.0f);
        // Forcing repaints the old and the new place without comparing them, so the same box comes
        // twice.
        expectAreas ({ markBox (disc.getMarkPoint(), s, bounds), markBox (disc.getMarkPoint(), s, bounds) }, 0, "forced");

        disc.setSections (outer, inner);
        disc.setSections (outer, inner);
        // The second call brings equal bands and adds no repaint.
        expectAreas ({ bounds }, 1, "same bands twice");
        // From 270 to 245 mm the mark enters the band 250 .. 240. The lit band changes with it, so
        // two small boxes around the mark would not be enough.
        disc.setPlayheadPosition (false, 245.0f);
        expectAreas ({ bounds }, 1, "into a band");
        oldTip = disc.getMarkPoint();
        disc.setPlayheadPosition (false, 242.0f);
        expectAreas ({ markBox (oldTip, s, bounds), markBox (disc.getMarkPoint(), s, bounds) }, 0, "within the band");

        const auto star = disc.getCentreArea();
        disc.setAngleDegrees (-12.0f);
        // The same angle again asks for nothing, so a disc at rest costs no repaint.
        disc.setAngleDegrees (-12.0f);
        expectAreas ({ juce::Rectangle<int>::leftTopRightBottom (juce::roundToInt (star.getX()), juce::roundToInt (star.getY()),
                                                                juce::roundToInt (star.getRight()), juce::roundToInt (star.getBottom())) },
                     0, "star turned");

        disc.setFillFraction (0.5f);
        // 0.003 more is too small a move to be taken, so only the first call repaints.
        disc.setFillFraction (0.503f);
        // The larger of the two rings has to be repainted. From unknown, which counts as 120.65
        // mm, to 0.5 that is the new ring of 206.8 mm, with one pixel added around it for its soft
        // edge.
        const auto coverageBox = disc.getRingBounds (disc.getCoverageDiameter(), -TurntableDisc::labelLift - t.platter())
                                     .expanded (1.0f)
                                     .getSmallestIntegerContainer();
        expectAreas ({ coverageBox }, 0, "fraction");
        // 0.8 brings the coverage to 155.1 mm. Repainting just the new ring would leave the old
        // grooves standing between the two.
        disc.setFillFraction (0.8f); // the coverage shrinks: the old, larger ring's box
        expectAreas ({ coverageBox }, 0, "larger fraction");

        disc.setMarkActive (true);
        disc.setMarkActive (true);
        disc.setSizeProportion (10.0f / 12.0f);
        disc.setGrooveDiameters (106.4f, 241.8f);
        // Three areas for four calls, since setting the mark active a second time changes nothing.
        expectAreas ({ bounds, bounds, bounds }, 3, "mark colour, size, band");
    }
}

TEST (TurntableDisc, FramesPaintedInPartsLookLikeAWholePaint)
{
    // Each frame repaints only what it asked for, over what the frames before left; the
    // result must be what a disc set up at once paints. The two bands overlap: leaving
    // the second keeps the first current but changes what is lit.
    struct Frame
    {
        float angle, playhead, fraction;
        bool active;
        const char* what;
    };
    // The bands lie beyond the coverage, as the editor makes them from the model's points.
    const Frame frames[] = {
        { 0.0f, 245.0f, 0.4f, false, "first paint" },        { -30.0f, 245.0f, 0.4f, false, "the star turned" },
        { -30.0f, 243.0f, 0.4f, false, "the mark moved" },    { -75.0f, 248.0f, 0.4f, false, "out of one band" },
        { -75.0f, 260.0f, 0.4f, false, "out of both" },       { -75.0f, 260.0f, 0.6f, false, "more programme" },
        { -120.0f, 244.0f, 1.2f, true, "overfull, on the groove" },
    };
    const juce::Array<float> outer { 250.0f, 247.0f }, inner { 240.0f, 236.0f };
    // Sets the whole state each time, as a frame update would, so the setters themselves have to
    // find out what differs from the frame before.
    const auto setUp = [&] (TurntableDisc& disc, const Frame& f) {
        disc.setSections (outer, inner);
        disc.setFillFraction (f.fraction);
        disc.setMarkActive (f.active);
        disc.setPlayheadPosition (false, f.playhead);
        disc.setAngleDegrees (f.angle);
    };

    for (const auto s : testsupport::uiScales)
    {
        ShownTurntable t (s);
        auto& disc = t.turntable.disc;
        setUp (disc, frames[0]);
        // Carried through the frames and never painted afresh, so a repaint area that is too small
        // leaves old pixels behind and the comparison finds them.
        auto screen = t.paintDisc();
        auto& repaints = testsupport::recordRepaints (disc);
        for (const auto& f : frames)
        {
            SCOPED_TRACE (testing::Message() << f.what << " at " << s);
            repaints.clear();
            // The first frame is the state already on the disc, so it checks that setting it again
            // leaves the picture valid.
            setUp (disc, f);
            for (const auto& area : repaints.areas)
            {
                juce::Graphics g (screen);
                // The clip limits both the black fill and the painting to the area asked for; the
                // black is the same ground that paintDisc uses.
                g.reduceClipRegion (area);
                g.fillAll (juce::Colours::black);
                disc.paintEntireComponent (g, true);
            }

            // A new turntable has no earlier state, so its picture is what the frame should look
            // like.
            ShownTurntable fresh (s);
            setUp (fresh.turntable.disc, f);
            const auto expected = fresh.paintDisc();
            for (int y = 0; y < expected.getHeight(); ++y)
                for (int x = 0; x < expected.getWidth(); ++x)
                    ASSERT_TRUE (testsupport::coloursClose (screen.getPixelAt (x, y), expected.getPixelAt (x, y), 1)) << x << ", " << y;
        }
    }
}

TEST (TurntableDisc, TheStarTurnsClockwiseWithTheDisc)
{
    // Arms at 50.7 + 90k degrees and notches at 95.7 + 90k, clockwise from 12 o'clock, on
    // the squashed circle of the centre box; the editor stores the disc's angle negated.
    for (const auto turned : { 0.0f, 30.0f, 200.0f })
    {
        ShownTurntable t;
        auto& disc = t.turntable.disc;
        disc.setAngleDegrees (-turned);
        testsupport::Recording r (disc.getWidth(), disc.getHeight());
        disc.paint (r.g);

        const auto area = disc.getCentreArea();
        // The star's box is the ring of 80 mm, about 112 px wide here.
        EXPECT_NEAR (area.getWidth(), 432.0f * 80.0f / 308.4f, 1e-3f);
        const auto centre = area.getCentre();
        std::vector<juce::Point<float>> corners;
        // Picks the star by its fill colour and collects the corners of its outline in path order.
        // The closing element adds no corner of its own and is skipped.
        for (const auto& op : r.renderer.ofKind (testsupport::RecordingRenderer::Kind::fillPath))
            if (op.isColour (juce::Colour (0xff323232)))
                for (juce::Path::Iterator it (op.path); it.next();)
                    if (it.elementType != juce::Path::Iterator::closePath)
                        corners.push_back ({ it.x1, it.y1 });
        ASSERT_EQ (corners.size(), 8u) << turned;

        for (size_t i = 0; i < corners.size(); ++i)
        {
            const auto dx = corners[i].x - centre.x;
            // Stretches y by the box's width over its height, which turns the flattened ellipse
            // back into a circle, so angles and radii can be measured.
            const auto dy = (corners[i].y - centre.y) * area.getWidth() / area.getHeight();
            const auto arm = i % 2 == 0;
            // Even corners are arm tips and odd ones notches, so i / 2 is the number of quarter
            // turns. Corner 6 turned by 200 is 50.7 + 270 + 200 = 520.7, which wraps to 160.7.
            const auto expectedAngle = std::fmod ((arm ? 50.7f : 95.7f) + 90.0f * (float) (i / 2) + turned, 360.0f);
            // atan2 with x first and y negated measures clockwise from 12 o'clock, in -180 .. 180;
            // adding 360 before the fmod brings it to 0 .. 360.
            const auto angle = std::fmod (juce::radiansToDegrees (std::atan2 (dx, -dy)) + 360.0f, 360.0f);
            EXPECT_NEAR (angle, expectedAngle, 0.01f) << "corner " << i << " turned " << turned;
            // Arm tips reach 0.455 of the box's width from the centre and notches 0.07, about 51
            // and 7.8 px.
            EXPECT_NEAR (std::hypot (dx, dy), (arm ? 0.455f : 0.07f) * area.getWidth(), 1e-3f) << "corner " << i;
        }
    }
}

TEST (TurntableDisc, ABandNarrowerThanAPixelIsDrawnOnePixelWide)
{
    const auto paintWithBands = [] (const juce::Array<float>& outer, const juce::Array<float>& inner) {
        ShownTurntable t;
        t.turntable.disc.setSections (outer, inner);
        return t.paintDisc();
    };
    ShownTurntable t;
    const auto thin = t.turntable.disc.getRingBounds (250.0f, -TurntableDisc::grooveLift - t.platter());
    // The 250 mm ring is about 350.2 px wide here, so this inner diameter, some 249.3 mm, gives a
    // ring exactly one pixel narrower. The band 250 .. 249.9 would differ by only 0.14 px.
    const auto onePixel = 250.0f * (1.0f - 1.0f / thin.getWidth());
    const auto narrow = paintWithBands ({ 250.0f, 200.0f }, { 249.9f, 150.0f });
    const auto exact = paintWithBands ({ 250.0f, 200.0f }, { onePixel, 150.0f });
    // No bands at all, as the base from which the darkening is measured.
    const auto none = paintWithBands ({}, {});

    for (int y = 0; y < narrow.getHeight(); ++y)
        for (int x = 0; x < narrow.getWidth(); ++x)
            ASSERT_TRUE (testsupport::coloursClose (narrow.getPixelAt (x, y), exact.getPixelAt (x, y), 1)) << x << ", " << y;

    // Lower right, where the grooves catch the light, a band darkens them.
    const auto darkening = [&] (float diameter, float degrees) {
        const auto p = t.onRing (diameter, degrees);
        return brightness (none.getPixelAt (p.x, p.y)) - brightness (narrow.getPixelAt (p.x, p.y));
    };
    auto thinDarkening = 0.0f;
    // So thin a line can miss the rounded sample pixel at a single angle, so the strongest
    // darkening along the arc counts.
    for (auto degrees = 100.0f; degrees < 180.0f; degrees += 4.0f)
        thinDarkening = juce::jmax (thinDarkening, darkening (249.9f, degrees));
    EXPECT_GE (thinDarkening, 4.0f);
    EXPECT_GT (darkening (175.0f, 144.0f), 20.0f);
    EXPECT_EQ (darkening (120.0f, 144.0f), 0.0f); // inside the wide band's hole
}

TEST (DiscRings, OverlappingAndTouchingRingsMergeInOrder)
{
    using R = juce::Range<float>;
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* name;
        std::vector<R> in, out;
    } cases[] = {
        { "none", {}, {} },
        { "unsorted and apart", { { 200, 210 }, { 100, 110 }, { 150, 160 } }, { { 100, 110 }, { 150, 160 }, { 200, 210 } } },
        { "overlapping", { { 150, 170 }, { 100, 160 } }, { { 100, 170 } } },
        { "touching", { { 110, 120 }, { 100, 110 } }, { { 100, 120 } } },
        { "nested", { { 100, 200 }, { 120, 130 }, { 150, 160 } }, { { 100, 200 } } },
        { "a chain", { { 130, 145 }, { 100, 115 }, { 114, 131 } }, { { 100, 145 } } },
        { "zero width", { { 150, 150 }, { 100, 110 }, { 110, 110 } }, { { 100, 110 } } },
        { "not finite", { { nan, 120 }, { 100, nan }, { 0, inf }, { -inf, 10 }, { 140, 150 }, { 145, nan } }, { { 140, 150 } } },
        { "from zero", { { 0, 0 }, { 0, 50 } }, { { 0, 50 } } },
    };
    for (const auto& c : cases)
    {
        const auto merged = discrings::merge (c.in);
        ASSERT_EQ (merged.size(), c.out.size()) << c.name;
        for (size_t i = 0; i < merged.size(); ++i)
            EXPECT_EQ (merged[i], c.out[i]) << c.name << ", ring " << i;
    }
}

// A pasted state with thousands of markers drew a ring per marker in every frame and kept
// the message thread busy; a damaged one may hold diameters that make no ring at all.
TEST (TurntableDisc, OverlappingBandsLookAsTheirUnion)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    juce::Array<float> outer, inner;
    // Each band is 5 mm wide and sits 0.1 mm further in than the one before, so they overlap
    // without a gap. The last runs from 250.1 to 245.1.
    for (int i = 0; i < 300; ++i) // one run from 280 down to 245.1 mm
    {
        outer.add (280.0f - 0.1f * (float) i);
        inner.add (outer.getLast() - 5.0f);
    }
    // These bands reach from 195.0 to 205.9 mm together, and each of the ten holds 200, the
    // innermost edge of the last one being 195.9.
    for (int i = 0; i < 10; ++i) // a run that holds the play-head at 200 mm
    {
        outer.add (205.0f + 0.1f * (float) i);
        inner.add (195.0f + 0.1f * (float) i);
    }
    // One apart from both, then bands that can make no ring.
    outer.addArray ({ 170.0f, nan, inf, 0.0f, -230.0f, 260.0f, 150.0f });
    inner.addArray ({ 160.0f, 140.0f, 140.0f, 140.0f, 150.0f, nan, inf });

    for (const auto s : { 1.0f, 1.25f, 1.5f })
    {
        ShownTurntable many (s), joined (s);
        many.turntable.disc.setSections (outer, inner);
        // The same three runs written as one band each, which is what the many bands must look
        // like.
        joined.turntable.disc.setSections ({ 280.0f, 205.9f, 170.0f }, { 245.1f, 195.0f, 160.0f });
        for (auto* t : { &many, &joined })
            t->turntable.disc.setPlayheadPosition (true, 200.0f);
        // Makes sure the play head really is in the middle run, so the comparison covers the lit
        // look and not only plain bands.
        ASSERT_EQ (joined.turntable.disc.getCurrentSection(), 1);

        const auto a = many.paintDisc(), b = joined.paintDisc();
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                ASSERT_TRUE (testsupport::coloursClose (a.getPixelAt (x, y), b.getPixelAt (x, y), 1))
                    << x << ", " << y << " at scale " << s;
    }
}

TEST (TurntableDisc, NothingIsDrawnWhileHidden)
{
    Turntable turntable;
    // It has a size but is never put on the desktop, so the disc is not showing, and paint, called
    // directly here, must return without a single operation.
    turntable.setBounds (0, 0, 432, 200);
    testsupport::Recording r (432, 200);
    turntable.disc.paint (r.g);
    EXPECT_TRUE (r.renderer.operations.empty());
}
