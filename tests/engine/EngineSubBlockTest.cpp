#include "engine/LatheEngine.h"
#include "engine/defects/DefectRandom.h"
#include "product/processor/CoarsePlacementSet.h"

#include "tests/engine/playback/PlaybackTestSupport.h"
#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace enginetest;

namespace
{
constexpr double hostRate = 44100.0;

// An engine at four times 44.1 kHz over a ten-minute 33 1/3 side, following the host's
// play head from position 0.
struct SubBlockRig
{
    SubBlockRig()
    {
        engine.oversamplingMode = 1;
        engine.prepare (3, hostRate);
        engine.setProjectRange (0, (std::int64_t) hostRate * 600, 33.333333333333336, hostRate);
        side().setDiscParameters (0.1463, 0.06, 33.333333333333336, 65e-6, 12.5e-6, 0.0, 1.0, 1.0, 1.1140846016432676e-05, 1.0, 1.0);
        engine.model->manualMode = 0;
        engine.modelFade.off = false;
        engine.clearState();
    }

    CoarsePlacementSet& side() { return static_cast<CoarsePlacementSet&> (*engine.disc.sides[0]); }
    double rate() const { return engine.model->sampleRate; }

    // Runs the programme (at the oversampled rate) through processSubBlock in blocks of 32.
    void run (const std::vector<StereoFrame>& in, std::vector<StereoFrame>& out, bool offline = false)
    {
        for (std::size_t first = 0; first < in.size(); first += 32)
        {
            StereoFrameBlock block;
            block.count = (std::int32_t) std::min<std::size_t> (32, in.size() - first);
            std::copy_n (in.begin() + (std::ptrdiff_t) first, block.count, block.frames.begin());
            engine.processSubBlock (block, position, true, offline);
            std::copy_n (block.frames.begin(), block.count, out.begin() + (std::ptrdiff_t) first);
            position += block.count;
        }
    }

    std::vector<StereoFrame> run (const std::vector<StereoFrame>& in, bool offline = false)
    {
        std::vector<StereoFrame> out (in.size());
        run (in, out, offline);
        return out;
    }

    // The defect generators draw their seeds from a process-wide counter: start it afresh,
    // before the engine is built, so each test sees the seeds of a fresh process whatever ran before.
    struct FreshDefectSeeds
    {
        FreshDefectSeeds() { DefectSeedCounter::reset(); }
    } freshDefectSeeds;

    LatheEngine engine { [] { return std::make_unique<CoarsePlacementSet>(); } };
    std::int64_t position = 0;
};

struct SubBlockFixture : ::testing::Test, SubBlockRig
{
};
} // namespace

TEST_F (SubBlockFixture, OfflineLatheInputOutputsTheInputAfterTheLatheGainDelayedByTheModelLatency)
{
    engine.model->setPickupType (0);
    engine.latheGain = 2.0;
    engine.latheWidth = 0.5;
    const auto in = sine (rate(), 0.6, 500.0, 0.3, 0.1);
    const auto out = run (in, true);
    const auto delay = (std::size_t) engine.model->getLatency();
    for (std::size_t i = delay; i < in.size(); i += 97)
    {
        const double mid = (in[i - delay].left + in[i - delay].right), side = (in[i - delay].left - in[i - delay].right) * 0.5;
        ASSERT_NEAR (out[i].left, mid + side, 1e-12) << i;
        ASSERT_NEAR (out[i].right, mid - side, 1e-12) << i;
    }
    // The input meters and the coarse input still follow the programme.
    EXPECT_GT (engine.model->inputMeters.getPeakLevels().left, 0.1);
    EXPECT_TRUE (side().hasChanged());
    const auto slots = side().copyInput();
    const int skipped = (int) std::ceil ((double) (engine.model->inputStatisticsDelay + std::ceil (0.3 * rate())) / side().getSamplesPerPoint());
    ASSERT_GT (slots.getSize(), (std::size_t) (skipped + 3) * 24u);
    EXPECT_NE (static_cast<const float*> (slots.getData())[(skipped + 2) * 6], -1.0f);
}

TEST_F (SubBlockFixture, UnitGainAndWidthReachTheModelUnchanged)
{
    engine.modelFade.off = true; // the bypass path shows what the model would receive
    engine.modelFade.rearm();
    const auto in = sine (rate(), 0.05, 800.0, 0.4, -0.2);
    const auto out = run (in);
    const auto delay = (std::size_t) engine.model->getLatency();
    for (std::size_t i = delay; i < in.size(); ++i)
    {
        ASSERT_EQ (out[i].left, in[i - delay].left);
        ASSERT_EQ (out[i].right, in[i - delay].right);
    }
}

TEST_F (SubBlockFixture, AMonoProgrammePlaysBalancedThroughTheWholeModel)
{
    engine.model->fixedPitch = 1.0 / 7000.0; // no look-ahead before the walls are cut
    for (int type : { 2, 3, 4 })
    {
        engine.model->setPickupType (type);
        engine.clearState();
        position = 0;
        const auto out = run (sine (rate(), 0.6, 1000.0, 0.25, 0.25));
        const auto settled = out.size() / 2;
        std::vector<StereoFrame> difference (out.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            difference[i] = { out[i].left - out[i].right, 0.0 };
        const double level = rms (out, settled, 0) + rms (out, settled, 1);
        ASSERT_GT (level, 0.05) << type;
        EXPECT_LT (rms (difference, settled, 0) / level, std::pow (10.0, -22.0 / 20.0)) << type;
    }
}

TEST_F (SubBlockFixture, AfterWarmUpSubBlocksAllocateAndLockNothingAcrossAPickupChange)
{
    engine.model->setPickupType (2);
    const auto in = sine (rate(), 0.25, 1000.0, 0.3, 0.2);
    std::vector<StereoFrame> out (in.size());
    run (in, out);
    engine.model->setPickupType (4); // deferred: audio is running

    testsupport::RealtimeGuard guard;
    run (in, out);
    run (in, out);
    const auto counts = guard.stop();
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.mutexLocks, 0);
    EXPECT_EQ (engine.model->pickupFilterBank.designedType, 4);
}

TEST_F (SubBlockFixture, AStandingTransportSilencesTheModelAndItsDefects)
{
    engine.model->setPickupType (3);
    engine.model->playback.defects.dustActive = engine.model->playback.defects.noiseActive = true;
    StereoFrameBlock block;
    block.count = 32;
    for (int k = 0; k < 2000; ++k)
    {
        std::fill (block.frames.begin(), block.frames.end(), StereoFrame { 0.1, 0.1 });
        engine.processSubBlock (block, 0, false, false);
    }
    // The dry path fades out with the model fade only when the lathe is switched off; the
    // model itself writes silence.
    for (int i = 0; i < block.count; ++i)
        EXPECT_EQ (block[i].left, 0.0);
}

TEST_F (SubBlockFixture, HotInputStaysFiniteKeepsTheRatiosWithinOneAndRecovers)
{
    engine.model->fixedPitch = 1.0 / 7000.0;
    engine.model->setPickupType (4);
    engine.latheGain = std::pow (10.0, 12.0 / 20.0);
    engine.clearState();
    auto finite = [] (const std::vector<StereoFrame>& x)
    {
        return std::all_of (x.begin(), x.end(), [] (const StereoFrame& f) { return std::isfinite (f.left) && std::isfinite (f.right); });
    };
    for (double amplitude : { 100.0, 1000.0 })
    {
        ASSERT_TRUE (finite (run (sine (rate(), 0.2, 900.0, amplitude, -amplitude)))) << amplitude;
        for (double ratio : { engine.model->cutMeters.getDistortionRatio(), engine.model->playbackMeters.getDistortionRatio(),
                              engine.model->playbackMeters.getNoiseRatio() })
        {
            EXPECT_GE (ratio, 0.0) << amplitude;
            EXPECT_LE (ratio, 1.0) << amplitude;
        }
    }
    const auto after = run (sine (rate(), 1.0, 1000.0, 0.1, 0.1));
    ASSERT_TRUE (finite (after));
    EXPECT_GT (rms (after, after.size() / 2, 0), 0.02);
}

TEST_F (SubBlockFixture, ABreakerTripInActionModeSilencesThePickup)
{
    engine.model->fixedPitch = 1.0 / 7000.0;
    engine.model->setPickupType (3);
    engine.model->cutterHead.setBreakerMode (CutterHead::BreakerMode::action);
    engine.clearState();
    // A loud high tone drives the head far over its current limit until the breaker trips.
    for (int k = 0; k < 10 && ! engine.model->cutterHead.isCutterLifted(); ++k)
        run (sine (rate(), 0.5, 8000.0, 20.0, 20.0));
    ASSERT_TRUE (engine.model->cutterHead.isCutterLifted());
    const auto out = run (sine (rate(), 0.1, 1000.0, 0.3, 0.3));
    for (const auto& f : out)
    {
        ASSERT_EQ (f.left, 0.0);
        ASSERT_EQ (f.right, 0.0);
    }
}

// A lifted cutter silences the pickups only: the lathe monitors play on (the feedback
// limited), as does the input around a lathe switched off. What the engine reports for
// the editor is what the output then plays.
TEST (LiftedOutput, IsWhatTheOutputPlays)
{
    using Out = LatheEngine::LiftedOutput;
    struct Case
    {
        const char* name;
        int pickupType;
        bool latheOff;
        Out expected;
    };
    const Case cases[] = {
        { "Lathe: Input", 0, false, Out::input },     { "Lathe: Feedbk", 1, false, Out::limitedFeedback },
        { "Pickup: Hifi", 2, false, Out::silence },   { "Pickup: Club", 3, false, Out::silence },
        { "Pickup: Midfi", 4, false, Out::silence },  { "lathe off, Pickup: Club", 3, true, Out::input },
    };
    for (const auto& c : cases)
    {
        SubBlockRig rig;
        auto& model = *rig.engine.model;
        model.fixedPitch = 1.0 / 7000.0;
        model.setPickupType (c.pickupType);
        model.cutterHead.setBreakerMode (CutterHead::BreakerMode::action);
        rig.engine.clearState();
        for (int k = 0; k < 10 && ! model.cutterHead.isCutterLifted(); ++k)
            rig.run (sine (rig.rate(), 0.5, 8000.0, 20.0, 20.0));
        ASSERT_TRUE (model.cutterHead.isCutterLifted()) << c.name;
        rig.engine.modelFade.off = c.latheOff;
        rig.engine.chain.bypassFade.off = false; // not bypassed, as the processor's Bypass sets it

        EXPECT_EQ (rig.engine.liftedOutput(), c.expected) << c.name;
        const auto in = sine (rig.rate(), 0.4, 1000.0, 0.3, 0.3);
        const auto out = rig.run (in);
        const auto settled = out.size() / 2; // past the lathe's fade and the monitor's delay
        const double level = rms (out, settled, 0), inputLevel = rms (in, settled, 0);
        switch (c.expected)
        {
            case Out::silence: EXPECT_EQ (level, 0.0) << c.name; break;
            case Out::input: EXPECT_NEAR (level, inputLevel, 0.01 * inputLevel) << c.name; break;
            case Out::limitedFeedback: EXPECT_GT (level, 0.1 * inputLevel) << c.name; break;
        }
    }
}

// The lathe switched off until it stands still and on again while the host plays starts the
// cut afresh: nothing it plays after is programme from before (a tone, then silence), where
// its look-ahead would play on; switched off and on within its fade, the cut plays on.
TEST_F (SubBlockFixture, ALatheSwitchedBackOnPlaysNothingFromBeforeItStoodStill)
{
    struct Case
    {
        const char* what;
        double offSeconds;
        bool tonePlaysOn;
    };
    const Case cases[] = { { "stood still", 0.2, false }, { "on again within its fade", 0.01, true } };
    for (const auto& c : cases)
    {
        engine.modelFade.off = false;
        engine.clearState();
        position = 0;
        run (sine (rate(), 1.2, 500.0, 0.3, 0.3)); // the look-ahead holds the tone
        engine.modelFade.off = true;
        run (std::vector<StereoFrame> ((std::size_t) (c.offSeconds * rate())));
        engine.modelFade.off = false;
        const auto out = run (std::vector<StereoFrame> ((std::size_t) (1.2 * rate())));
        double peak = 0.0;
        for (const auto& frame : out)
            peak = std::max ({ peak, std::abs (frame.left), std::abs (frame.right) });
        if (c.tonePlaysOn)
            EXPECT_GT (peak, 0.1) << c.what;
        else
            EXPECT_LT (peak, 1e-6) << c.what; // under -120 dBFS
    }
}

TEST_F (SubBlockFixture, LatheInputIsTheInputDelayedByTheModelLatency)
{
    engine.model->fixedPitch = 1.0 / 7000.0; // no look-ahead: the model latency is all
    engine.model->setPickupType (0);
    engine.clearState();
    const auto in = sine (rate(), 0.2, 700.0, 0.4, -0.1);
    const auto out = run (in);
    const auto delay = (std::size_t) engine.model->getLatency();
    for (std::size_t i = delay; i < in.size(); i += 13)
    {
        ASSERT_EQ (out[i].left, in[i - delay].left) << i;
        ASSERT_EQ (out[i].right, in[i - delay].right) << i;
    }
}

// Meters no one reads are skipped: the sound must not notice, and the meters hold still.
TEST (UnreadMeters, PauseWithoutChangingTheSoundAndRunAgainWhenLive)
{
    struct Case
    {
        int pickup;
        bool noise, delta, latheOffBetween;
    };
    for (const Case c : { Case { 0, false, false, false }, Case { 1, false, false, false }, Case { 3, true, false, false },
                          Case { 4, true, true, false }, Case { 3, false, false, true } })
    {
        const auto label = ::testing::Message() << "pickup " << c.pickup << (c.noise ? " noise" : "")
                                                << (c.delta ? " delta" : "") << (c.latheOffBetween ? " lathe off" : "");
        SubBlockRig metered, unmetered;
        for (auto* rig : { &metered, &unmetered })
        {
            auto& model = *rig->engine.model;
            model.setPickupType (c.pickup);
            model.playback.defects.noiseActive = c.noise;
            model.playback.pickupDelta = c.delta;
            rig->engine.clearState();
        }
        unmetered.engine.model->metersLive = false;
        // The middle leg may skip the lathe: the cut then goes on from what the skip left,
        // heard once the model's look-ahead has passed.
        for (const auto& [latheOff, seconds] : { std::pair { false, 0.3 }, { c.latheOffBetween, 0.3 }, { false, 1.2 } })
        {
            const auto in = sine (metered.rate(), seconds, 700.0, 0.5, -0.2);
            metered.engine.modelFade.off = unmetered.engine.modelFade.off = latheOff;
            const auto heard = metered.run (in), unheard = unmetered.run (in);
            ASSERT_EQ (std::memcmp (heard.data(), unheard.data(), heard.size() * sizeof (StereoFrame)), 0) << label;
        }

        const auto& held = *unmetered.engine.model;
        EXPECT_GT (metered.engine.model->inputMeters.getPeakLevels().left, 0.1) << label;
        EXPECT_EQ (held.inputMeters.getPeakLevels().left, 0.0) << label;
        EXPECT_EQ (held.cutMeters.getDistortionRatio(), 0.0) << label;
        EXPECT_EQ (held.playbackMeters.getDistortionRatio(), 0.0) << label;

        unmetered.engine.model->metersLive = true;
        unmetered.run (sine (metered.rate(), 0.1, 700.0, 0.5, -0.2));
        EXPECT_GT (held.inputMeters.getPeakLevels().left, 0.1) << label;
    }
}

// A quality or speed change prepared on a standby model and handed over sounds as the same
// change made in place: every setting given to the playing model reaches the new one.
TEST (EngineStandby, HandOverSoundsAsTheReprepareInPlace)
{
    struct Case
    {
        int mode;
        double rpm;
        int pickup;
        double fixedPitch;
    };
    // A pickup's unevenness runs on from its phase in a model re-prepared in place for a new
    // speed, and starts afresh in a new one as after any prepare: speed changes are heard on
    // the lathe's own monitors here.
    for (const Case c : { Case { 0, 33.333333333333336, 3, 0.0 }, Case { 2, 33.333333333333336, 2, 0.0 },
                          Case { 1, 45.0, 1, 0.0 }, Case { 1, 16.666666666666668, 1, 1e-4 }, Case { 0, 78.0, 0, 0.0 } })
    {
        const auto label = ::testing::Message() << "mode " << c.mode << " rpm " << c.rpm << " pickup " << c.pickup;
        // The settings a processor gives every model it prepares, the standby among them.
        const auto applySettings = [&c] (LatheModel& model) {
            model.manualMode = 0;
            model.setPickupType (c.pickup);
            model.fixedPitch = c.fixedPitch;
            model.playback.pickupDelta = true;
            model.playback.output.riaaDecodeMode = 1;
            model.playback.defects.wear.amount = { -0.3, 0.3 };
            model.pickupFilterBank.tracer.setManualAngle (2.5);
            model.cutterHead.setBreakerMode (CutterHead::BreakerMode::indication);
            model.inputMeters.inputMeterGain = 2.0;
            model.cutInput.excursionScale = 1.5e-5;
            model.playbackMeters.playbackScale = 1.5e-5;
        };
        SubBlockRig inPlace, handedOver;
        for (auto* rig : { &inPlace, &handedOver })
        {
            applySettings (*rig->engine.model);
            rig->engine.clearState();
            rig->run (sine (rig->rate(), 0.2, 700.0, 0.5, -0.2));
        }

        if (c.mode != inPlace.engine.oversamplingMode)
        {
            inPlace.engine.oversamplingMode = c.mode;
            inPlace.engine.prepare (3, hostRate);
            inPlace.engine.clearState();
        }
        auto standby = handedOver.engine.makeStandby (handedOver.engine.makeModel(), c.mode, c.rpm);
        handedOver.engine.prepareStandby (standby);
        applySettings (*standby.model);
        ASSERT_TRUE (handedOver.engine.adopt (standby)) << label;
        ASSERT_NE (standby.model, nullptr) << label; // the model replaced, for the caller to free
        // The new model fades in from silence; its fade aside, it sounds as the re-prepare.
        EXPECT_FALSE (handedOver.engine.handOverFade.off) << label;
        EXPECT_EQ (handedOver.engine.handOverFade.position, 0u) << label;
        handedOver.engine.handOverFade.rearm();
        for (auto* rig : { &inPlace, &handedOver })
            rig->engine.setProjectRange (0, (std::int64_t) hostRate * 600, c.rpm, hostRate);

        EXPECT_EQ (handedOver.engine.oversamplingFactor, inPlace.engine.oversamplingFactor) << label;
        EXPECT_EQ (handedOver.engine.getLatencySamples (true), inPlace.engine.getLatencySamples (true)) << label;
        const auto in = sine (inPlace.rate(), 0.5, 700.0, 0.5, -0.2);
        const auto expected = inPlace.run (in), heard = handedOver.run (in);
        ASSERT_EQ (std::memcmp (heard.data(), expected.data(), heard.size() * sizeof (StereoFrame)), 0) << label;
    }
}

// A prepare in place between making a standby and handing it over makes the standby stale.
TEST (EngineStandby, APrepareMeanwhileRefusesTheHandOver)
{
    SubBlockRig rig;
    const auto* playing = rig.engine.model.get();
    auto standby = rig.engine.makeStandby (rig.engine.makeModel(), 0, 33.333333333333336);
    rig.engine.prepareStandby (standby);
    rig.engine.prepare (3, hostRate);
    EXPECT_FALSE (rig.engine.adopt (standby));
    EXPECT_EQ (rig.engine.model.get(), playing);
    EXPECT_EQ (rig.engine.oversamplingMode, 1);
}
