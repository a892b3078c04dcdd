/*
 * Checks the progress bar of one side and the callout that names the section under the pointer.
 * The bar turns the side's length and marker times into content and marker sections; a press
 * stores the index of the section it hits, and the overlay reads that index back from the bar when
 * it paints. Painting is checked through recorded draw operations, pixels and repaint areas, and
 * double clicks through a fake host that notes where it was sent. Sections have to be rebuilt
 * after the length or the markers change, because the presses and the callout work on the built
 * lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/VeltmoorAudioPlayHead.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "product/widgets/PlayheadProgressBar.h"
#include "product/widgets/PlayheadProgressBarTooltipOverlay.h"
#include "support/ComponentPainter.h"
#include "support/FakeHostPlayHead.h"
#include "support/RecordedText.h"
#include "support/RecordingRenderer.h"
#include "support/RepaintRecorder.h"
#include "support/SyntheticMouse.h"
#include "support/TempConfigDir.h"
#include "ui/foundations/Palettes.h"

namespace
{
using Sections = std::vector<juce::Rectangle<float>>;
using Kind = testsupport::RecordingRenderer::Kind;

// Scales a length and rounds it to the nearest pixel, halves up: 78 at 1.25 is 97.5 and gives 98.
// It is meant for lengths that are not negative, since the cast cuts towards zero.
int r (float n, float scale)
{
    return (int) (n * scale + 0.5f);
}

Sections toVector (const juce::Array<juce::Rectangle<float>>& sections)
{
    return { sections.begin(), sections.end() };
}

// A bar as the editor sets it up: strips of 2 s, laid out at width pixels.
struct Timeline
{
    // The lengths and marker times go in before rebuildSections, which derives the sections from
    // them. The overlay is 20 px wider than the bar, 10 px on each side, so a point at x on the
    // bar lies at x + 10 in the overlay.
    Timeline (double length, MarkerSet markers, int width = 600)
    {
        bar.totalLength = length;
        bar.markerSectionLength = 2.0;
        bar.markerTimes = std::move (markers);
        bar.rebuildSections();
        bar.setSize (width, 14);
        bar.tooltip = &overlay;
        overlay.bar = &bar;
        overlay.setSize (width + 20, 78);
    }

    // Only x matters to the cases; y 7 is the middle of the 14 px high bar.
    void press (int x) { bar.mouseDown (testsupport::mouseEvent (bar, { (float) x, 7.0f })); }

    PlayheadProgressBar bar;
    PlayheadProgressBarTooltipOverlay overlay;
};

// Sections are rectangles in seconds: x is the start, the width is the length, and y and height
// are fixed at 0 and 1.
juce::Rectangle<float> section (float start, float length)
{
    return { start, 0.0f, length, 1.0f };
}
} // namespace

TEST (PlayheadProgressBar, SplitsTheSideIntoContentAndMarkerSections)
{
    struct Case
    {
        const char* name;
        MarkerSet markers;
        Sections content, marker;
    };
    // Strips last 2 s and are kept apart even when they overlap, while the content resumes only
    // after the last of them: markers at 10 and 11 end at 12 and 13, so the content goes on at 13
    // for 47 s. Where a strip touches either end of the side, no empty content section is made.
    const Case cases[] = {
        { "no markers", {}, { section (0, 60) }, {} },
        { "overlapping strips", { 10.0, 11.0 }, { section (0, 10), section (13, 47) }, { section (10, 2), section (11, 2) } },
        { "marker at the start", { 0.0 }, { section (2, 58) }, { section (0, 2) } },
        { "strip up to the end", { 58.0 }, { section (0, 58) }, { section (58, 2) } },
    };

    for (const auto& c : cases)
    {
        Timeline timeline (60.0, c.markers);
        EXPECT_EQ (toVector (timeline.bar.contentSections), c.content) << c.name;
        EXPECT_EQ (toVector (timeline.bar.markerSections), c.marker) << c.name;
    }
}

TEST (PlayheadProgressBar, PressFindsTheFirstSectionUnderThePointer)
{
    // 600 px over 60 s: 10 px per second.
    struct Case
    {
        int x, marker, content;
    };
    // A press sets one index and leaves the other at -1. At x 115 the time is 11.5 s, which lies
    // in both 10 .. 12 and 11 .. 13, and the lower index is taken.
    const Case cases[] = {
        { 50, -1, 0 },  // before the first marker
        { 100, 0, -1 }, // a strip's start belongs to it
        { 115, 0, -1 }, // inside both strips: the first one wins
        { 125, 1, -1 }, // only in the second strip
        { 130, -1, 1 }, // a strip's end belongs to the next section
        { 599, -1, 1 },
    };

    for (const auto& c : cases)
    {
        Timeline timeline (60.0, { 10.0, 11.0 });
        timeline.press (c.x);
        EXPECT_EQ (timeline.bar.markerSectionIndex, c.marker) << "x " << c.x;
        EXPECT_EQ (timeline.bar.contentSectionIndex, c.content) << "x " << c.x;
        EXPECT_TRUE (timeline.overlay.isVisible());
    }
}

TEST (PlayheadProgressBar, CalloutShowsOnPressAndHidesOnExitEvenOnAShortSide)
{
    Timeline timeline (1.0, {});
    timeline.overlay.setVisible (false);
    // A leftover index from an earlier press; the press on the short side has to clear it, not
    // just leave it alone.
    timeline.bar.markerSectionIndex = 0;

    timeline.press (300);
    EXPECT_TRUE (timeline.overlay.isVisible());
    EXPECT_EQ (timeline.bar.markerSectionIndex, -1);
    EXPECT_EQ (timeline.bar.contentSectionIndex, -1);

    // y 20 is below the 14 px high bar, so the pointer has really left it.
    timeline.bar.mouseExit (testsupport::mouseEvent (timeline.bar, { 300.0f, 20.0f }));
    EXPECT_FALSE (timeline.overlay.isVisible());
}

TEST (PlayheadProgressBar, DrawsStripsThePlayheadAndOnlyTheBackgroundOnAShortSide)
{
    // 510 px over 100 s; a strip at 50 s covers 255 .. 265.2.
    const auto stripOf = [] (double playhead, double length)
    {
        PlayheadProgressBar bar;
        bar.setSize (510, 14);
        bar.totalLength = length;
        bar.markerSectionLength = 2.0;
        bar.markerTimes = { 50.0 };
        bar.playheadTime = playhead;
        testsupport::Recording rec (510, 14);
        bar.paint (rec.g);
        return rec.renderer.ofKind (Kind::fillRect);
    };

    const auto outside = stripOf (20.0, 100.0);
    ASSERT_EQ (outside.size(), 3u);
    EXPECT_TRUE (outside[0].isColour (MainPalette[10]));
    EXPECT_EQ (outside[1].bounds, juce::Rectangle<float> (255.0f, 0.0f, 10.2f, 14.0f));
    EXPECT_TRUE (outside[1].isColour (MainPalette[8]));
    // 20 s lie at 102 px, and the 1.5 px line is centred there, so it starts at 101.25.
    EXPECT_EQ (outside[2].bounds, juce::Rectangle<float> (101.25f, 0.0f, 1.5f, 14.0f));
    EXPECT_TRUE (outside[2].isColour (MainPalette[18]));

    // 51 s lie within the strip's 50 .. 52 s, which then takes the play head's colour at 30 %
    // opacity.
    const auto inside = stripOf (51.0, 100.0);
    EXPECT_TRUE (inside[1].isColour (MainPalette[18].withMultipliedAlpha (0.3f)));
    EXPECT_TRUE (stripOf (52.0, 100.0)[1].isColour (MainPalette[8])) << "the strip's end is outside it";

    // By time alone the strip would be 2 s of 100000 s over 510 px, about 0.01 px.
    EXPECT_FLOAT_EQ (stripOf (20.0, 100000.0)[1].bounds.getWidth(), 2.0f) << "never narrower than 2 px";
    EXPECT_EQ (stripOf (0.5, 1.0).size(), 1u) << "background only";
}

TEST (PlayheadProgressBar, PaintedStripsAtEveryScale)
{
    for (const auto scale : testsupport::uiScales)
    {
        PlayheadProgressBar bar;
        bar.setScale (scale);
        bar.setSize (r (510, scale), r (14, scale));
        bar.totalLength = 100.0;
        bar.markerSectionLength = 2.0;
        bar.markerTimes = { 10.0, 50.0 };
        bar.playheadTime = 51.0;
        const auto image = testsupport::paintComponent (bar);
        const auto w = bar.getWidth();
        const auto y = bar.getHeight() / 2;

        // The columns stand for 25 s (background), 10.5 s (a strip without the play head), 50.5 s
        // (the strip that holds it, left of the line) and 51 s (the line itself). The line needs
        // the wide tolerance because it may cover its pixel only in part: at 510 px it runs from
        // 259.35 to 260.85, so pixel 260 is covered to 85 %.
        testsupport::expectPixels (image, {
            { w / 4, y, MainPalette[10] },
            { (int) (w * 0.105), y, MainPalette[8] },
            { (int) (w * 0.505), y, MainPalette[10].overlaidWith (MainPalette[18].withMultipliedAlpha (0.3f)) },
            { (int) (w * 0.51), y, MainPalette[18], 40 },
        });
    }
}

//==============================================================================
namespace
{
// Has to hold each character of the expected texts. The space is left out because it draws nothing
// that could be read back.
const juce::String alphabet { "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789:.-" };

// The callout's texts and shapes (rounded box, then pointer) at one scale.
struct Callout
{
    // Paints the overlay once, on construction, so changes made to the timeline later do not show
    // in this object. The canvas is larger than the overlay in use here: at 1.5 that is 795 x 117.
    Callout (Timeline& timeline, float scale)
    {
        timeline.overlay.setScale (scale);
        timeline.overlay.paint (rec.g);
        shapes = rec.renderer.ofKind (Kind::fillPath);
    }

    juce::StringArray texts() const { return testsupport::recordedStrings (rec.renderer, alphabet); }

    // What the callout reads: labels (spaces draw nothing), then values.
    static juce::StringArray reading (const char* title, const char* number, const char* start, const char* end,
                                      const char* duration)
    {
        return { title, "Start:", "End:", "Duration:", number, start, end, duration };
    }

    testsupport::Recording rec { 800, 120 };
    std::vector<testsupport::RecordingRenderer::Operation> shapes;
};
} // namespace

TEST (PlayheadProgressBarTooltipOverlay, NamesTheSectionWithItsTimes)
{
    struct Case
    {
        const char* name;
        MarkerSet markers;
        int x;
        juce::StringArray expected;
    };
    // Numbers count from one within their own kind of section. x 130 is 13 s, where the second
    // content section starts, so it reads "2" and lasts 60 - 13 = 47 s.
    const Case cases[] = {
        { "no markers", {}, 300, Callout::reading ("ContentSection", "1", "0:00:00.000", "0:01:00.000", "0:01:00.000") },
        { "overlapping strips", { 10.0, 11.0 }, 115,
          Callout::reading ("MarkerSection", "1", "0:00:10.000", "0:00:12.000", "0:00:02.000") },
        { "second content", { 10.0, 11.0 }, 130,
          Callout::reading ("ContentSection", "2", "0:00:13.000", "0:01:00.000", "0:00:47.000") },
    };

    for (const auto& c : cases)
    {
        Timeline timeline (60.0, c.markers);
        timeline.press (c.x);
        EXPECT_EQ (Callout (timeline, 1.0f).texts(), c.expected) << c.name;
    }
}

TEST (PlayheadProgressBarTooltipOverlay, DrawsNothingWithoutASectionAndReadsAStaleIndexAsEmpty)
{
    Timeline timeline (60.0, {});
    timeline.press (300);
    // With the marker index at -1 as well, no section is chosen.
    timeline.bar.contentSectionIndex = -1;
    EXPECT_TRUE (Callout (timeline, 1.0f).rec.renderer.operations.empty());

    // The sections were rebuilt with fewer entries while the callout was up.
    timeline.bar.contentSectionIndex = 5;
    // Index 5 still gives the number 6, but the times come out as zero instead of being read past
    // the end of the list.
    EXPECT_EQ (Callout (timeline, 1.0f).texts(),
               Callout::reading ("ContentSection", "6", "0:00:00.000", "0:00:00.000", "0:00:00.000"));

    timeline.overlay.bar = nullptr;
    EXPECT_TRUE (Callout (timeline, 1.0f).rec.renderer.operations.empty());
}

TEST (PlayheadProgressBarTooltipOverlay, BoxIsClampedIntoTheOverlayWhileThePointerStaysOverTheSection)
{
    // 510 px over 51 s: 10 px per second; the overlay is 530 wide, the box 168.
    struct Case
    {
        double marker;
        float boxX, tipX, baseLeft, baseRight;
    };
    // The strip's centre is at (marker + 1) x 10 + 10 in the overlay. For 25 s that is 270, and
    // the box starts half its width to the left, at 270 - 84 = 186. For 0 s that would be 20 - 84
    // = -64, so the box stops at 0; for 49 s it stops at 530 - 168 = 362.
    const Case cases[] = {
        { 0.0, 0.0f, 20.0f, 16.0f, 24.0f },       // clamped at the left edge
        { 25.0, 186.0f, 270.0f, 266.0f, 274.0f }, // centred over the strip
        { 49.0, 362.0f, 510.0f, 506.0f, 514.0f }, // clamped at the right edge
    };

    for (const auto& c : cases)
    {
        Timeline timeline (51.0, { c.marker }, 510);
        // 5 px into the 20 px wide strip.
        timeline.press ((int) (c.marker * 10.0) + 5);
        const Callout callout (timeline, 1.0f);
        ASSERT_EQ (callout.shapes.size(), 2u);
        EXPECT_EQ (callout.shapes[0].bounds, juce::Rectangle<float> (c.boxX, 0.0f, 168.0f, 72.0f)) << c.marker;
        // The pointer's base is at y 69, 3 px above the box's lower edge at 72, so the two shapes
        // overlap without a gap. Its tip reaches the overlay's bottom at 78.
        EXPECT_EQ (callout.shapes[1].bounds, juce::Rectangle<float>::leftTopRightBottom (
                                                 juce::jmin (c.baseLeft, c.tipX), 69.0f, juce::jmax (c.baseRight, c.tipX), 78.0f))
            << c.marker;
    }

    // At every scale the box stays inside the overlay and the tip sits at its bottom
    // edge above the section's centre.
    for (const auto scale : testsupport::uiScales)
        for (const auto marker : { 0.0, 49.0 })
        {
            Timeline timeline (51.0, { marker }, r (510, scale));
            timeline.overlay.setSize (r (530, scale), r (78, scale));
            // The integer division may land just before the strip's start; 2 px more bring the
            // press inside it.
            timeline.press (timeline.bar.getWidth() * (int) marker / 51 + 2);
            const Callout callout (timeline, scale);
            ASSERT_EQ (callout.shapes.size(), 2u);
            const auto box = callout.shapes[0].bounds;
            const auto pointer = callout.shapes[1].bounds;
            // The middle of a 2 s strip is one second after its marker; the 10 px margin of the
            // overlay is scaled and rounded on its own.
            const auto centre = (float) timeline.bar.getWidth() * (float) (marker + 1.0) / 51.0f + (float) r (10, scale);
            EXPECT_GE (box.getX(), 0.0f) << scale;
            EXPECT_LE (box.getRight(), (float) timeline.overlay.getWidth() + 0.01f) << scale;
            EXPECT_NEAR (box.getWidth(), (float) r (168, scale), 0.01f);
            EXPECT_NEAR (pointer.getBottom(), (float) timeline.overlay.getHeight(), 0.01f) << scale;
            EXPECT_TRUE (pointer.getX() <= centre + 0.01f && centre <= pointer.getRight() + 0.01f) << scale;
            // The pointer's base keeps 5 scaled px away from either side of the box, even when the
            // box is held at an edge.
            EXPECT_GE (pointer.getX(), box.getX() + (float) r (5, scale) - 0.01f) << scale;
            EXPECT_LE (pointer.getRight(), box.getRight() - (float) r (5, scale) + 0.01f) << scale;
        }
}

//==============================================================================
using testsupport::FakeHostPlayHead;

TEST (PlayheadProgressBar, DoubleClickSeeksTheHostToTheSectionStartOnlyWhereItCanBeSteered)
{
    struct Case
    {
        const char* name;
        bool sync, steerable;
        double length;
        int x;
        std::vector<double> seeks;
    };
    // A seek goes to sideBegin, here 600 s, plus the start of the section hit, not to the time
    // under the pointer: x 115 is 11.5 s, but the first strip that holds it starts at 10, so the
    // host is sent to 610. x 300 is in the content that starts at 13.
    const Case cases[] = {
        { "first content", true, true, 60.0, 50, { 600.0 } },
        { "overlapping strips", true, true, 60.0, 115, { 610.0 } },
        { "second strip", true, true, 60.0, 125, { 611.0 } },
        { "last content", true, true, 60.0, 300, { 613.0 } },
        { "sync off", false, true, 60.0, 50, {} },
        { "host cannot be steered", true, false, 60.0, 50, {} },
        { "short side", true, true, 1.0, 50, {} },
    };

    // Declared before the processor, so the temporary folder is there when the processor is built
    // and outlives it.
    testsupport::TempConfigDir config;
    VmrGravoraVeAudioProcessor processor;

    for (const auto& c : cases)
    {
        FakeHostPlayHead host (processor, c.steerable);
        // The qualified call runs the base class's setPlayHead directly, whatever the processor's
        // own class does with it.
        processor.juce::AudioProcessor::setPlayHead (&host);
        processor.controller.getManager().getParameter (ProductParameters::HostPlayHeadSync).setValue (true, c.sync ? 1.0 : 0.0);

        Timeline timeline (c.length, { 10.0, 11.0 });
        timeline.bar.sideBegin = 600.0;
        timeline.bar.processor = &processor;
        // No press comes before it, so the double click has to find the section by itself.
        timeline.bar.mouseDoubleClick (testsupport::mouseEvent (timeline.bar, { (float) c.x, 7.0f }, {}, {}, 2));

        EXPECT_EQ (host.seeks, c.seeks) << c.name;
        // The host lives only for this round of the loop; the processor must let go of it before
        // it is destroyed.
        processor.juce::AudioProcessor::setPlayHead (nullptr);
    }
}

TEST (PlayheadProgressBar, DoubleClickWithoutAProcessorDoesNothing)
{
    Timeline timeline (60.0, {});
    timeline.bar.mouseDoubleClick (testsupport::mouseEvent (timeline.bar, { 50.0f, 7.0f }, {}, {}, 2));
    // The index stays untouched too, so the double click stops before it looks for a section.
    EXPECT_EQ (timeline.bar.contentSectionIndex, -1);
}

// The editor moves the play head every frame: only the line's old and new place are
// repainted, and a marker strip only when the play head enters or leaves it.
TEST (PlayheadProgressBar, MovingThePlayheadRepaintsTheLineAndTheStripsItCrosses)
{
    // 510 px over 100 s; a strip at 50 s covers 255 .. 265.2.
    PlayheadProgressBar bar;
    bar.setSize (510, 14);
    bar.totalLength = 100.0;
    bar.markerSectionLength = 2.0;
    bar.markerTimes = { 50.0 };
    bar.playheadTime = 20.0;
    // Attached after the set-up, so only the play head's own repaints are recorded.
    auto& repaints = testsupport::recordRepaints (bar);

    bar.setPlayheadTime (30.0);
    // The areas are the line's place in whole pixels with one more on each side: at 20 s it covers
    // 101.25 .. 102.75, which makes 101 .. 103 and then 100 .. 104. At 30 s the centre is 153,
    // giving 151 .. 155.
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { { 100, 0, 4, 14 }, { 151, 0, 4, 14 } }));

    repaints.clear();
    bar.setPlayheadTime (30.0);
    EXPECT_TRUE (repaints.areas.empty()) << "an unchanged play head";

    bar.setPlayheadTime (51.0);
    // The strip, the line's old place and its new one. The strip ends at 265.2 and is widened to
    // the whole pixel, 266.
    ASSERT_EQ (repaints.areas.size(), 3u);
    EXPECT_EQ (repaints.areas[0], juce::Rectangle<int> (255, 0, 11, 14)) << "the strip it entered";

    repaints.clear();
    bar.totalLength = 0.5;
    bar.setPlayheadTime (52.0);
    EXPECT_TRUE (repaints.areas.empty()) << "a side too short for a timeline draws no play head";
}
