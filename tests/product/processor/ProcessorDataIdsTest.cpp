/*
 * Checks the values an editor reads from the processor by id: their shapes, when a read is empty,
 * and what a read changes. Some reads have effects: the coarse model and the response curve are
 * handed out once, the velocity holds reset, and reading a level wakes the lathe's meters. A
 * manual clock stands in where time decides the result. The last test runs the reads on a second
 * thread while the callback lock is held, and compares them with what the model holds after the
 * last block.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "support/HostRender.h"
#include "support/ManualClock.h"
#include "tests/product/processor/ProcessorTestSupport.h"

using namespace processortest;

namespace
{
constexpr double fs = 48000.0;

// A link that carries nothing: both calls report failure. Its presence is enough to make the
// processor treat the editor as remote.
struct SilentLink : DataInterface::RemoteLink
{
    bool send (int, juce::var&) override { return false; }
    bool receive (int&, juce::var&) override { return false; }
};

class ProcessorDataIdsTest : public testing::Test
{
protected:
    ProcessorDataIdsTest() { prepareAt (p, fs); }

    juce::var get (int id) { return p.getDataValue (id); }

    // A side of a minute with a published coarse model.
    void publishModel()
    {
        // The span and the live settings are stored in the side before restoreSide works from it;
        // the order matters, as a later store would not be in the model.
        command (p, ProcessorCommandId::SetProjectRange, range (0.0, 60.0));
        command (p, ProcessorCommandId::StoreSideSettings);
        p.restoreSide ({}, 0);
    }

    VmrGravoraVeAudioProcessor p;
};
} // namespace

TEST_F (ProcessorDataIdsTest, TheCoarseModelIsHandedOutOnceUntilForgotten)
{
    EXPECT_FALSE (get (ProcessorDataId::CoarseModel).isVoid()) << "a fresh instance's one-second side";
    EXPECT_TRUE (get (ProcessorDataId::CoarseModel).isVoid()) << "handed out already";
    publishModel();

    // Holding on to this var keeps the model alive, so the pointer comparison at the end cannot be
    // fooled by a new object at the same address.
    const auto first = get (ProcessorDataId::CoarseModel);
    auto* model = dynamic_cast<CoarsePlacementModel*> (first.getObject());
    ASSERT_NE (model, nullptr);
    EXPECT_GT (model->count, 0);
    EXPECT_TRUE (get (ProcessorDataId::CoarseModel).isVoid());

    // Forgetting makes the next read hand the model out again. It is the same object, not a
    // recomputed one.
    command (p, ProcessorCommandId::ForgetCoarseModel);
    EXPECT_EQ (get (ProcessorDataId::CoarseModel).getObject(), model);
}

TEST_F (ProcessorDataIdsTest, ARemoteEditorGetsNoObjects)
{
    publishModel();
    SilentLink link;
    p.setRemoteLink (&link);
    EXPECT_TRUE (get (ProcessorDataId::CoarseModel).isVoid());
    EXPECT_TRUE (get (ProcessorDataId::GrooveBufferData).isVoid());
    // The link is a local that goes away before the processor does, so it is taken out here. The
    // model is then still available: the refused read did not count as handing it out.
    p.setRemoteLink (nullptr);
    EXPECT_FALSE (get (ProcessorDataId::CoarseModel).isVoid());
}

TEST_F (ProcessorDataIdsTest, VelocityHoldsResetWhenRead)
{
    StereoFrame drive[32];
    // The right channel moves twice as fast as the left and the other way. Its hold is still
    // positive and the larger one, so the holds keep magnitudes.
    for (int i = 0; i < 32; ++i)
        drive[i] = { 1.0e-6 * i, -2.0e-6 * i };
    p.engine.model->cutterHead.process (drive, 32);

    const auto held = get (ProcessorDataId::VelocityMeterHolds);
    ASSERT_EQ (held.size(), 2);
    EXPECT_GT ((double) held[0], 0.0);
    EXPECT_GT ((double) held[1], (double) held[0]);
    const auto again = get (ProcessorDataId::VelocityMeterHolds);
    EXPECT_EQ ((double) again[0], 0.0);
    EXPECT_EQ ((double) again[1], 0.0);
}

TEST_F (ProcessorDataIdsTest, TheResponseCurveComesOncePerRequest)
{
    EXPECT_TRUE (get (ProcessorDataId::ResponseCurve).isVoid());
    command (p, ProcessorCommandId::RequestResponseCurve);
    const auto curve = get (ProcessorDataId::ResponseCurve);
    // The 500 numbers are five rows of 100. Indices 0 to 99 hold the axis from 15 to 30000, 100 to
    // 199 the excursion, 200 to 299 the upper width and 300 to 399 the lower one.
    ASSERT_EQ (curve.size(), 500);
    EXPECT_NEAR ((double) curve[0], 15.0, 1e-9);
    EXPECT_NEAR ((double) curve[99], 30000.0, 1e-6);
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_GT ((double) curve[100 + i], 0.0) << "excursion";
        EXPECT_GE ((double) curve[200 + i], (double) curve[300 + i]) << "upper width above the lower one";
    }
    EXPECT_TRUE (get (ProcessorDataId::ResponseCurve).isVoid());
}

TEST_F (ProcessorDataIdsTest, VariablePitchKeepsTheGrooveAtLeast55MicronsWide)
{
    setNormalised (p, ProductParameters::LatheWidth, 1.0f);
    setNormalised (p, ProductParameters::LatheGain, 1.0f);
    for (const bool fixedPitch : { false, true })
    {
        setNormalised (p, ProductParameters::PitchModePreset, fixedPitch ? 1.0f : 0.0f);
        command (p, ProcessorCommandId::RequestResponseCurve);
        const auto curve = get (ProcessorDataId::ResponseCurve);
        ASSERT_EQ (curve.size(), 500);
        // Starts far above a groove width, which is in the order of 1e-5 here, so the first point
        // replaces it.
        double narrowest = 1.0;
        for (int i = 0; i < 100; ++i)
            narrowest = std::min (narrowest, (double) curve[300 + i]);
        // The same drive is used for both modes. Variable pitch holds the narrowest point at
        // 5.5e-5 m, which is 55 microns, while fixed pitch lets it fall below.
        if (fixedPitch)
            EXPECT_LT (narrowest, 5.5e-5) << "a strong side signal narrows a fixed-pitch groove";
        else
            EXPECT_NEAR (narrowest, 5.5e-5, 1e-12);
    }
}

TEST_F (ProcessorDataIdsTest, PlayheadInfoWithoutAPlayHeadCountsProcessedSamples)
{
    // Without a valid play head the time comes from the sample count: 144000 samples at 48000 per
    // second are 3.0 seconds. The last element stays 0 in that case.
    p.processedSamples = 3 * 48000;
    const auto info = get (ProcessorDataId::PlayheadInfo);
    ASSERT_EQ (info.size(), 3);
    EXPECT_EQ ((double) info[0], 3.0);
    EXPECT_EQ ((bool) info[1], p.isPrepared.load());
    EXPECT_EQ ((int) info[2], 0);
}

TEST_F (ProcessorDataIdsTest, PlayheadInfoStopsWhenTheHostFallsSilentWhilePlaying)
{
    testsupport::ManualClock clock (1000000000000);
    p.setClock (clock);
    p.playheadValid = true;
    p.playheadPlaying = true;
    p.playheadSeconds = 12.5;
    // The processor judges silence by the time since its last block, so this has to come from the
    // same clock that is advanced below.
    p.lastBlockMs = clock.milliseconds();
    auto info = get (ProcessorDataId::PlayheadInfo);
    EXPECT_EQ ((double) info[0], 12.5);
    EXPECT_TRUE ((bool) info[1]);
    EXPECT_EQ ((int) info[2], 1);

    // The clock moves 1.5 s without a block. The position stays at 12.5, but the playing flag and
    // the last element drop, although playheadPlaying is still true.
    clock.advanceMilliseconds (1500);
    info = get (ProcessorDataId::PlayheadInfo);
    EXPECT_EQ ((double) info[0], 12.5);
    EXPECT_FALSE ((bool) info[1]);
    EXPECT_EQ ((int) info[2], 0);
    // The manual clock is a local and the processor outlives it, so the system clock goes back in
    // before the test ends.
    p.setClock (platform::Clock::system());
}

TEST_F (ProcessorDataIdsTest, TheTurntableAngleKeepsTheSignOfTheManualPosition)
{
    EXPECT_EQ ((double) get (ProcessorDataId::TurntableAngleDeg), 0.0) << "a side without a speed has no revolution";
    publishModel();
    const auto perRevolution = (std::int64_t) p.getCoarseSet (0).getSamplesPerRevolution();
    ASSERT_GT (perRevolution, 0);
    struct Case
    {
        std::int64_t position;
        double degrees;
    };
    // A quarter of a revolution is 90 degrees, a quarter backwards is -90 and not 270, and three
    // whole turns come back to 0. The tolerance of 0.01 takes up the fraction lost in the integer
    // division.
    const Case cases[] { { perRevolution / 4, 90.0 }, { -perRevolution / 4, -90.0 }, { perRevolution * 3, 0.0 } };
    for (const auto& c : cases)
    {
        p.engine.model->position.manualSamplePosition = c.position;
        EXPECT_NEAR ((double) get (ProcessorDataId::TurntableAngleDeg), c.degrees, 0.01) << c.position;
    }
}

TEST_F (ProcessorDataIdsTest, ContentSectionsListExplicitSidesOnly)
{
    command (p, ProcessorCommandId::SetProjectRange, range (0.0, 60.0));
    command (p, ProcessorCommandId::AddSide, 100.0);
    const auto sections = get (ProcessorDataId::ContentSections);
    // The list is flat, begin and end in turn: 0, 60, 100, 1300. The added side is 1200 s long
    // although the selected one has 60 s.
    ASSERT_EQ (sections.size(), 4);
    EXPECT_EQ ((double) sections[1], 60.0);
    EXPECT_EQ ((double) sections[2], 100.0);
    EXPECT_EQ ((double) sections[3], 1300.0);

    command (p, ProcessorCommandId::DeleteSide, 1);
    command (p, ProcessorCommandId::DeleteSide, 0);
    // The implicit side that remains after the last deletion is not listed, so the array is empty.
    EXPECT_EQ (get (ProcessorDataId::ContentSections).size(), 0);
}

TEST_F (ProcessorDataIdsTest, ValuesHaveTheirShapesAndOtherIdsNone)
{
    for (const int id : { (int) ProcessorDataId::StereoSliderLevels, (int) ProcessorDataId::OutputLevelsA,
                          (int) ProcessorDataId::OutputLevelsB, (int) ProcessorDataId::OutputOvershoot,
                          (int) ProcessorDataId::VelocityMeterValues, (int) ProcessorDataId::HeadCurrentValues })
        EXPECT_EQ (get (id).size(), 2) << id;
    for (const int id : { (int) ProcessorDataId::StereoMeterValue, (int) ProcessorDataId::PreviewBufferFill,
                          (int) ProcessorDataId::WidthMeterValue, (int) ProcessorDataId::ThdValue,
                          (int) ProcessorDataId::SnrValue, (int) ProcessorDataId::ManualPositionRadius })
        EXPECT_TRUE (get (id).isDouble()) << id;
    // A sample position needs 64 bits: at 48 kHz a 32-bit count would run over after about 12
    // hours.
    EXPECT_TRUE (get (ProcessorDataId::ManualModePosition).isInt64());
    EXPECT_TRUE (get (ProcessorDataId::BypassState).isBool());
    for (const int id : { -1, (int) ProcessorDataId::count, 1 << 30 })
        EXPECT_TRUE (get (id).isVoid()) << id;
}

namespace
{
// A processor played by a host with a clock of its own. In real time the clock moves with
// the audio; otherwise it stands still, as in an offline render.
struct MeterHost
{
    MeterHost()
    {
        p.setClock (clock);
        p.prepareToPlay (fs, 512);
    }

    void render (double seconds, float amplitude, bool realTime = true)
    {
        // Whole blocks only: 0.5 s is 24000 samples, which makes 46 blocks of 512, and the rest is
        // left out.
        for (int block = 0; block < (int) (seconds * fs) / 512; ++block)
        {
            // Rendering works in the same buffer, so the input is written again for each block.
            // The sine restarts with it, at roughly 1 kHz.
            for (int i = 0; i < 512; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, amplitude * (float) std::sin (0.13 * i));
            testsupport::renderAsHost (p, buffer, midi);
            // One block is 512 / 48000 s, about 10.7 ms. With the clock standing still, the meters
            // must be live after every block, and a failure ends this render.
            if (realTime)
                clock.advanceNanoseconds ((std::uint64_t) (512 / fs * 1e9));
            else
                ASSERT_TRUE (p.engine.model->metersLive) << block;
        }
    }

    double peak() { return (double) p.getDataValue (ProcessorDataId::OutputLevelsA)[0]; }

    VmrGravoraVeAudioProcessor p;
    testsupport::ManualClock clock { 1000000000000 };
    juce::AudioBuffer<float> buffer { 2, 512 };
    juce::MidiBuffer midi;
};
} // namespace

// Only an editor reads the lathe's meters: unread for a second they stop, and a read
// wakes them afresh.
TEST (LatheMeters, RunOnlyWhileSomeoneReadsThem)
{
    MeterHost host;
    auto& p = host.p;
    host.render (0.5, 0.5f);
    EXPECT_FALSE (p.engine.model->metersLive) << "nothing read them yet";
    // The first read finds 0 and also wakes the meters for the render that follows.
    EXPECT_EQ (host.peak(), 0.0);
    // Stays under the one-second limit, so the meters are still live at the end; the read below
    // then starts a new second.
    host.render (0.9, 0.5f);
    EXPECT_TRUE (p.engine.model->metersLive);
    EXPECT_GT (host.peak(), 0.1);
    // 1.5 s without a read passes the limit, so the meters stop partway through this render.
    host.render (1.5, 0.5f);
    EXPECT_FALSE (p.engine.model->metersLive) << "a second after the last read";
    EXPECT_EQ (host.peak(), 0.0) << "woken afresh rather than showing the level they stopped at";
    host.render (0.5, 0.5f);
    EXPECT_GT (host.peak(), 0.1);
}

// An offline render with the window open runs seconds of audio between two reads: the
// meters keep running through it.
TEST (LatheMeters, KeepRunningThroughAFastRenderBetweenReads)
{
    MeterHost host;
    host.peak();
    // Three seconds of audio would be long past the limit if it were counted in samples. The limit
    // goes by the clock, which does not move here.
    host.render (3.0, 0.5f, false);
    host.clock.advanceMilliseconds (40);
    EXPECT_GT (host.peak(), 0.1);
}

namespace
{
// Turns a single value into a list of one, so scalars, booleans and pairs can be compared in the
// same way.
std::vector<double> numbers (const juce::var& value)
{
    if (! value.isArray())
        return { (double) value };
    std::vector<double> out;
    for (const auto& element : *value.getArray())
        out.push_back ((double) element);
    return out;
}
} // namespace

// An editor's every-frame reads take the values the render call published: they complete
// while another thread holds the callback lock, as a render call does for its whole length,
// and they give what the model holds after the last block.
TEST (PublishedReadings, AreReadWhileTheCallbackLockIsHeld)
{
    MeterHost host;
    auto& p = host.p;
    // Wakes the meters before the render; otherwise they would stand at 0 and the comparison below
    // would prove little.
    host.peak();
    host.render (0.5, 0.5f);

    const auto& model = *p.engine.model;
    const auto frame = [] (StereoFrame f) { return std::vector<double> { f.left, f.right }; };
    // Taken from the model after the last block, when nothing renders any more, so the published
    // values have to match exactly.
    const std::pair<int, std::vector<double>> expected[] {
        { ProcessorDataId::StereoSliderLevels, frame (model.inputMeters.getMidSideLevels()) },
        { ProcessorDataId::StereoMeterValue, { model.inputMeters.getCorrelation() } },
        { ProcessorDataId::OutputLevelsA, frame (model.inputMeters.getPeakLevels()) },
        { ProcessorDataId::OutputLevelsB, frame (model.inputMeters.getAverageLevels()) },
        { ProcessorDataId::OutputOvershoot, { p.engine.outputPeak[0], p.engine.outputPeak[1] } },
        { ProcessorDataId::VelocityMeterValues, frame (model.cutterHead.getVelocityMeterValues()) },
        { ProcessorDataId::HeadCurrentValues, frame (model.cutterHead.getHeadCurrent()) },
        { ProcessorDataId::WidthMeterValue, { model.cutMeters.getWidth() } },
        { ProcessorDataId::PitchDistanceValue, { model.groovePitch.grooveSpacing } },
        { ProcessorDataId::ThdValue,
          { thdValue (model.cutMeters.getDistortionRatio(), model.playbackMeters.getDistortionRatio(), true) } },
        { ProcessorDataId::SnrValue, { std::sqrt (model.playbackMeters.getNoiseRatio()) } },
        { ProcessorDataId::BypassState, { 0.0 } },
    };
    ASSERT_GT (model.inputMeters.getPeakLevels().left, 0.1) << "the meters ran";

    std::promise<void> locked, release;
    std::thread render ([&] {
        const juce::ScopedLock lock (p.getCallbackLock());
        locked.set_value();
        release.get_future().wait();
    });
    // The reads must not start before the other thread really holds the lock, or they could finish
    // ahead of it.
    locked.get_future().wait();
    // Runs on a thread of its own, so that a read that blocks shows up as a timeout instead of
    // hanging the test.
    auto reads = std::async (std::launch::async, [&p] {
        for (const int id : ProcessorDataId::published)
            p.markDataRequest (id);
        p.pollDataValues();
    });
    const bool finished = reads.wait_for (std::chrono::seconds (20)) == std::future_status::ready;
    // The lock is released and both threads are finished before the assertion. Leaving the test
    // earlier would destroy a thread that is still joinable, which ends the program.
    release.set_value();
    render.join();
    reads.wait();
    ASSERT_TRUE (finished) << "a read waited for the callback lock";

    for (const auto& [id, values] : expected)
    {
        // A value has to be marked valid by the poll first, so a cached default cannot pass for a
        // reading.
        ASSERT_TRUE (p.isValueValid (id)) << id;
        EXPECT_EQ (numbers (p.getCachedValue (id)), values) << id;
    }
}
