/*
 * Checks how the waveform view splits its area into channel bands, which time span it shows, and
 * when and in which colours it paints. Most drawing tests load a signal into the view's thumbnail,
 * paint into a recording renderer and compare the extent of the gradient fills with the expected
 * bands; the colour test compares pixels of a painted image. Repaint requests go to a recorder
 * attached to the view. The thumbnail reports changes asynchronously, so a test that waits for
 * such a repaint must run the message loop.
 */
#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "support/RecordingRenderer.h"
#include "support/RepaintRecorder.h"
#include "ui/displays/ThumbnailComponent.h"
#include "ui/displays/ThumbnailTestSignal.h"

using testsupport::RecordingRenderer;
using Band = ThumbnailComponent::Band;

namespace
{
// The area covered by the waveform's fills (they are the only gradient fills) within the
// rows from top to bottom.
juce::Rectangle<float> waveformExtent (ThumbnailComponent& view, float top = -1e6f, float bottom = 1e6f)
{
    // A fill counts by its top edge alone, so one that starts above the lower limit and reaches
    // past it is included in full. If nothing matches, the extent stays empty, which callers can
    // test.
    testsupport::Recording r (view.getWidth(), view.getHeight());
    view.paint (r.g);
    juce::Rectangle<float> extent;
    for (const auto& op : r.renderer.ofKind (RecordingRenderer::Kind::fillRect))
        if (op.fill.isGradient() && op.bounds.getY() >= top && op.bounds.getY() < bottom)
            extent = extent.isEmpty() ? op.bounds : extent.getUnion (op.bounds);
    return extent;
}

// Compares the four edges rather than position and size, so each side has its own tolerance of 1
// px.
void expectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const char* what)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), 1.0f) << what << ": " << actual.toString();
    EXPECT_NEAR (actual.getY(), expected.getY(), 1.0f) << what << ": " << actual.toString();
    EXPECT_NEAR (actual.getRight(), expected.getRight(), 1.0f) << what << ": " << actual.toString();
    EXPECT_NEAR (actual.getBottom(), expected.getBottom(), 1.0f) << what << ": " << actual.toString();
}

// Runs the message loop until done() or a generous bound; the bound only stops a hang.
template <typename Done>
bool dispatchUntil (Done done)
{
    // 500 passes of 10 ms give about 5 s at most. done() is asked before each pass and once more
    // at the end, so a condition met in the last pass still counts; it must bear being called
    // repeatedly.
    for (int i = 0; i < 500 && ! done(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    return done();
}
} // namespace

TEST (ThumbnailComponent, StartsWithTheDocumentedSettings)
{
    ThumbnailComponent view;
    // -1 means that no single channel is chosen; two or three channels are then stacked.
    EXPECT_EQ (view.channel, -1);
    EXPECT_EQ (view.zoom, 1.0);
    EXPECT_EQ (view.startTime, 0.0);
    EXPECT_FALSE (view.halfWave);
    EXPECT_FALSE (view.useZoom);
    EXPECT_EQ (view.primaryColour, juce::Colour (0xffbfefff));
    EXPECT_EQ (view.secondaryColour, juce::Colour (0xff98bfcc));
    EXPECT_EQ (view.zoneGradient.getNumColours(), 0);
    EXPECT_NE (view.getCachedComponentImage(), nullptr) << "buffered to an image";
}

TEST (ThumbnailComponent, BandsStackTheChannelsShown)
{
    struct Case
    {
        const char* name;
        int channels, channel;
        juce::Rectangle<int> area;
        bool halfWave;
        std::vector<Band> bands;
    };
    // Bands lie 10 px apart: 100 px hold 45 + 10 + 45, and 120 px hold 35 + 10 + 35 + 10 + 30, the
    // last band taking what is left. At 8 px there is no room beside the gap, so both heights are
    // 0 and the second band starts at 9, below the area. With the half flag a single band gets
    // twice the area's height: its zero axis at 100 then lies on the bottom edge and the negative
    // half falls outside.
    const Case cases[] = {
        { "mono", 1, -1, { 0, 0, 400, 100 }, false, { { 0, { 0, 0, 400, 100 } } } },
        { "mono, positive half only", 1, -1, { 0, 0, 400, 100 }, true, { { 0, { 0, 0, 400, 200 } } } },
        { "one channel of two, positive half only", 2, 1, { 0, 0, 400, 100 }, true, { { 1, { 0, 0, 400, 200 } } } },
        { "stereo", 2, -1, { 0, 0, 400, 100 }, false, { { 0, { 0, 0, 400, 45 } }, { 1, { 0, 55, 400, 45 } } } },
        { "stereo ignores the half flag", 2, -1, { 0, 0, 400, 100 }, true, { { 0, { 0, 0, 400, 45 } }, { 1, { 0, 55, 400, 45 } } } },
        { "stereo too low for its gap", 2, -1, { 0, 0, 400, 8 }, false, { { 0, { 0, 0, 400, 0 } }, { 1, { 0, 9, 400, 0 } } } },
        { "three channels", 3, -1, { 0, 0, 400, 120 }, false,
          { { 0, { 0, 0, 400, 35 } }, { 1, { 0, 45, 400, 35 } }, { 2, { 0, 90, 400, 30 } } } },
        { "four channels are not stacked", 4, -1, { 0, 0, 400, 120 }, false, {} },
        { "an area away from the origin", 2, -1, { 20, 3, 400, 100 }, false, { { 0, { 20, 3, 400, 45 } }, { 1, { 20, 58, 400, 45 } } } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ThumbnailComponent::bandsFor (c.channels, c.channel, c.area, c.halfWave), c.bands) << c.name;
}

TEST (ThumbnailComponent, DrawsAMonoSourceInOneBandAndKeepsChannelZero)
{
    ThumbnailComponent view;
    view.setSize (400, 100);
    // 20 s is more than the 10 s the view shows at least, so the waveform reaches the right edge.
    testsupport::loadFullScale (view, 1, 20.0);

    expectNear (waveformExtent (view), { 0, 0, 400, 100 }, "mono band");
    // The paint inside waveformExtent turns -1 into 0 for a mono source, so this check has to come
    // after it.
    EXPECT_EQ (view.channel, 0);
}

TEST (ThumbnailComponent, DrawsStereoInTwoBandsWithAGap)
{
    ThumbnailComponent view;
    view.setSize (400, 100);
    testsupport::loadFullScale (view, 2, 20.0);

    // Row 50 lies in the gap between 45 and 55, so it parts the fills of the two bands.
    expectNear (waveformExtent (view, 0.0f, 50.0f), { 0, 0, 400, 45 }, "left band");
    expectNear (waveformExtent (view, 50.0f), { 0, 55, 400, 45 }, "right band");
    EXPECT_EQ (view.channel, -1);

    view.setSize (400, 8);
    EXPECT_TRUE (waveformExtent (view).isEmpty()) << "bands without height draw nothing";
}

TEST (ThumbnailComponent, MagnitudesRiseFromTheBottomEdgeInHalfWaveMode)
{
    ThumbnailComponent view;
    view.setSize (400, 100);
    view.halfWave = true;
    // The samples alternate between 1 and 0. The band is 200 px high with its zero axis at 100, so
    // a 1 reaches row 0 and the fills cover the visible 100 px.
    testsupport::loadFullScale (view, 1, 20.0, true);

    expectNear (waveformExtent (view), { 0, 0, 400, 100 }, "half wave");
}

TEST (ThumbnailComponent, TheVisibleSpanFollowsZoomAndStart)
{
    struct Case
    {
        const char* name;
        double length;
        bool useZoom;
        double zoom, start;
        float right;
        double shownLength = 0.0;
    };
    // The view is 500 px wide and right is where the waveform ends. Without zoom the span is the
    // source's length but at least 10 s, so 3 s end at 3 / 10 * 500 = 150. Zoomed in twice, the
    // span is 3 / 2 = 1.5 s, and the 0.75 s left after 2.25 s cover half the width. A shownLength
    // of 6 takes the place of the 3 s, which then fill half; 0 leaves the source's length in
    // charge.
    const Case cases[] = {
        { "a short source shows 10 s", 3.0, false, 1.0, 0.0, 150.0f },
        { "a long source shows its length", 40.0, false, 1.0, 0.0, 500.0f },
        { "zoomed, a short source fills the width", 3.0, true, 1.0, 0.0, 500.0f },
        { "zoomed in twice, from 1 s: 1 to 2.5 s fill the width", 3.0, true, 2.0, 1.0, 500.0f },
        { "zoomed in twice, from 2.25 s: 0.75 s remain of 1.5 s", 3.0, true, 2.0, 2.25, 250.0f },
        { "a zoom of 0 counts as 1", 3.0, true, 0.0, 0.0, 500.0f },
        { "the owner's length sets the span", 3.0, true, 1.0, 0.0, 250.0f, 6.0 },
    };

    for (const auto& c : cases)
    {
        ThumbnailComponent view;
        view.setSize (500, 60);
        testsupport::loadFullScale (view, 1, c.length);
        view.useZoom = c.useZoom;
        view.zoom = c.zoom;
        view.startTime = c.start;
        view.shownLength = c.shownLength;
        EXPECT_NEAR (waveformExtent (view).getRight(), c.right, 2.0f) << c.name;
    }
}

TEST (ThumbnailComponent, WithoutDataDrawsNothingUntilTheThumbnailReportsAChange)
{
    ThumbnailComponent view;
    view.setSize (400, 100);
    auto& repaints = testsupport::RepaintRecorder::attachTo (view);
    // Counting starts here, so repaints from the set-up cannot pass for the ones under test.
    repaints.areas.clear();

    testsupport::Recording r (400, 100);
    view.paint (r.g);
    EXPECT_TRUE (r.renderer.operations.empty());
    // Gives anything the paint may have posted time to arrive before the recorder is read.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (repaints.areas.empty()) << "painting without data must not ask for another paint";

    juce::ChangeBroadcaster other;
    view.changeListenerCallback (&other);
    EXPECT_TRUE (repaints.areas.empty()) << "other broadcasters are ignored";

    testsupport::loadFullScale (view, 1, 5.0);
    // The change message is only delivered while the loop runs, so the repaint cannot be expected
    // right after loading.
    EXPECT_TRUE (dispatchUntil ([&repaints] { return ! repaints.areas.empty(); }));
    EXPECT_EQ (repaints.areas.front(), view.getLocalBounds());
}

TEST (ThumbnailComponent, LoadsAWaveFileInTheBackgroundAndRepaintsAsItArrives)
{
    const juce::TemporaryFile temp (".wav");
    {
        juce::AudioBuffer<float> buffer (2, 48000 * 4);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, (i % 2 == 0) ? 0.9f : -0.9f);
        std::unique_ptr<juce::OutputStream> stream = temp.getFile().createOutputStream();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 2, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        // A writer that was created owns the stream, so the unique_ptr has to let go or the stream
        // would be deleted twice. If creation fails, the ASSERT returns first and the unique_ptr
        // still frees it.
        stream.release();
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    }

    // The writer went out of scope with the block above, so the file is complete before it is
    // read.
    ThumbnailComponent view;
    view.setSize (400, 100);
    auto& repaints = testsupport::RepaintRecorder::attachTo (view);
    repaints.areas.clear();
    // The thumbnail takes ownership of the source.
    view.thumbnail.setSource (new juce::FileInputSource (temp.getFile()));

    // Being fully loaded is not enough: the change message that leads to the repaint may still be
    // waiting in the queue.
    EXPECT_TRUE (dispatchUntil ([&] { return view.thumbnail.isFullyLoaded() && ! repaints.areas.empty(); }));
    EXPECT_EQ (view.thumbnail.getNumChannels(), 2);
    EXPECT_DOUBLE_EQ (view.thumbnail.getTotalLength(), 4.0);
    // The left band is 45 px high and centred on 22.5. 0.9 of that half is 20.25, which gives rows
    // 2.25 to 42.75; 4 s of 10 s cover 160 of the 400 px.
    expectNear (waveformExtent (view, 0.0f, 50.0f), juce::Rectangle<float>::leftTopRightBottom (0.0f, 2.2f, 160.0f, 42.8f),
                "left band: 0.9 of full scale, 4 s of the 10 s shown");
}

TEST (ThumbnailComponent, FillsWithTheDefaultColoursUntilAZoneIsSet)
{
    ThumbnailComponent view;
    view.setSize (200, 100);
    view.halfWave = true;
    testsupport::loadFullScale (view, 1, 20.0, true);

    testsupport::expectPixels (testsupport::paintComponent (view),
                               { { 100, 2, juce::Colour (0xffbfefff), 4 }, { 100, 97, juce::Colour (0xff98bfcc), 4 } });

    auto& repaints = testsupport::RepaintRecorder::attachTo (view);
    repaints.areas.clear();
    HeatMapZone zone { 0.0f, 0.0f, 5.0f, 10.0f, 12.5f, juce::Colour (0xff101010), juce::Colour (0xff101010), juce::Colour (0xff8bb9e7) };
    // With a height and a total of 100, one row is one percent, counted from the bottom: row 95
    // below lies at about 5 %, row 50 at 50 %.
    view.makeZoneGradient (zone, 100.0f, 100.0f);
    EXPECT_EQ (repaints.areas.size(), 1u);

    // Grey up to 10 % of the height, light blue from 12.5 %.
    testsupport::expectPixels (testsupport::paintComponent (view),
                               { { 100, 95, juce::Colour (0xff5f5f5f), 3 }, { 100, 50, juce::Colour (0xff8bb9e7), 3 } });

    repaints.areas.clear();
    view.makeZoneGradient (zone, 100.0f, 0.0f);
    EXPECT_TRUE (repaints.areas.empty()) << "a refused zone changes nothing";
    // The stops of the accepted zone remain: 0, 0.05, 0.1, 0.125 and 1. Its two edges at 0 share
    // the first stop.
    EXPECT_EQ (view.zoneGradient.getNumColours(), 5);
}
