/*
 * Prepares LatheEngine at many host rates and oversampling modes and checks its factors, delays,
 * reported latency, side ranges and speeds. The fixture fills the disc with fake coarse sets that
 * record what they are given and are counted while they live. A helper drives the host-rate chain,
 * the resamplers and the model's dry path by hand, so that the measured delay can be compared with
 * the reported one. Tests that change fields of the model directly call updateLatencyDelays
 * afterwards, or let prepare or setProjectRange bring the delays up to date.
 */
#include "engine/LatheEngine.h"

#include "tests/engine/cutting/FakeCoarseSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using enginetest::fakeCoarseSets;
using enginetest::fakeSide;

namespace
{
// From 8 kHz to 384 kHz, so that both very short filters and rates that need no oversampling come
// up.
constexpr double hostRates[] { 8000.0,  11025.0,  22050.0,  32000.0,  44100.0,  48000.0,
                               88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0 };

struct EngineFixture : public ::testing::Test
{
    // Declared before the engine, because members are built in this order and the engine's
    // initialiser uses the counter.
    std::shared_ptr<int> liveSets = std::make_shared<int> (0);
    LatheEngine engine { fakeCoarseSets (liveSets) };

    // The mode has to be set before prepare, which chooses the factor from it. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void prepareInMode (int mode, double fs)
    {
        engine.oversamplingMode = mode;
        ASSERT_TRUE (engine.prepare (7, fs));
        engine.clearState();
    }
};

// Runs host-rate frames through the engine the way the audio driver does with the lathe
// switched off: the chain's first half, the resamplers around the model's dry path and the
// alignment delay, then Bypass. Returns the left channel.
std::vector<double> runWithModelBypassed (LatheEngine& engine, const std::vector<double>& input)
{
    const int factor = engine.oversamplingFactor;
    std::vector<double> output;
    // One host frame becomes factor oversampled frames, so the buffer holds the largest sub-block
    // times the factor.
    std::vector<StereoFrame> oversampled (static_cast<std::size_t> (factor * maxSubBlockFrames));
    for (std::size_t start = 0; start < input.size(); start += maxSubBlockFrames)
    {
        const int count = static_cast<int> (std::min<std::size_t> (maxSubBlockFrames, input.size() - start));
        StereoFrame x[maxSubBlockFrames];
        // Both channels get the same sample, so the side is zero and reading back the left channel
        // is enough.
        for (int i = 0; i < count; ++i)
            x[i] = { input[start + static_cast<std::size_t> (i)], input[start + static_cast<std::size_t> (i)] };

        engine.chain.processInput (x, count, 1.0, engine.usesPreview());
        // The factor decides, not activeStage: at factor 1 the pointer may still name a stage from
        // an earlier prepare.
        if (factor > 1)
        {
            engine.activeStage->upsampler.process (x, oversampled.data(), count);
            for (int i = 0; i < factor * count; ++i)
            {
                auto& frame = oversampled[static_cast<std::size_t> (i)];
                // Both delays count oversampled samples. They have to run between the two
                // resamplers, where the alignment can make up a fraction of a host sample.
                frame = engine.alignDelay.process (engine.modelDryDelay.process (frame));
            }
            engine.activeStage->downsampler.process (oversampled.data(), x, count);
        }
        else
        {
            // Without oversampling a path is always whole host samples, so there is nothing to
            // align and only the model's dry delay remains.
            engine.modelDryDelay.process (x, count);
        }
        engine.chain.processBypass (x, count);
        for (int i = 0; i < count; ++i)
            output.push_back (x[i].left);
    }
    return output;
}

// Finds the sample of largest magnitude, so a negative peak counts as well; of equal peaks the
// first is taken.
int peakIndex (const std::vector<double>& x)
{
    return static_cast<int> (std::max_element (x.begin(), x.end(), [] (double a, double b) { return std::abs (a) < std::abs (b); })
                             - x.begin());
}
} // namespace

TEST_F (EngineFixture, ConstructionDefaults)
{
    EXPECT_EQ (engine.stages.size(), 6u);
    const int factors[] { 2, 4, 2, 8, 4, 2 };
    const int lengths[] { 173, 345, 51, 689, 101, 23 };
    for (std::size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ (engine.stages[i].factor, factors[i]);
        EXPECT_EQ (engine.stages[i].length, lengths[i]);
    }
    // Before any prepare the engine already points at a valid stage, the one with factor 4 and
    // length 345.
    EXPECT_EQ (engine.activeStage, &engine.stages[1]);
    EXPECT_EQ (engine.oversamplingFactor, 4);
    EXPECT_EQ (engine.disc.sides.size(), 1u);
    EXPECT_EQ (*liveSets, 1);
    EXPECT_EQ (engine.levelHistories.size(), 1u);
    EXPECT_EQ (engine.chain.startupFade.length, 1600u);
    EXPECT_TRUE (engine.chain.startupFade.off);
    EXPECT_EQ (engine.chain.dryDelay.getLength(), 0u);
}

TEST_F (EngineFixture, PrecisePreparationAt44100)
{
    prepareInMode (1, 44100.0);
    EXPECT_EQ (engine.oversamplingFactor, 4);
    EXPECT_EQ (engine.activeStage->length, 345);
    EXPECT_EQ (engine.chain.ellipticalHighPass.fir.getFftSize(), 2304);
    EXPECT_EQ (engine.chain.velocityLowPass.fir.getFftSize(), 64);
    // The sum of the two filters' delays: 3456 for the elliptical stage and 96 for the velocity
    // stage, in each case one and a half times the FFT size, 2304 and 64.
    EXPECT_EQ (engine.chain.getFftLatency(), 3552);
    EXPECT_EQ (engine.chain.preprocessorDryDelay.getLength(), 3552u);
    EXPECT_EQ (engine.chain.ellipticalHighPass.midDelay.getLength(), 3456u);
    EXPECT_EQ (engine.chain.velocityLowPass.dryDelay.getLength(), 96u);
    // Half a millisecond is 22.05 frames, which is cut to 22.
    EXPECT_EQ (engine.chain.startupFade.length, 22u);
    EXPECT_EQ (engine.chain.bypassFade.length, 2205u);
    EXPECT_EQ (engine.modelFade.length, 8820u);
    EXPECT_EQ (engine.outputPeakWindow, 6615);
    EXPECT_EQ (engine.levelHistories[0].slotLength, 132300);
    // The ratio is about 0.79, above half the sample rate, so at this host rate the default cutoff
    // lies outside the band.
    EXPECT_DOUBLE_EQ (engine.chain.velocityLowPass.cutoffRatio, 35000.0 / 44100.0);
    EXPECT_DOUBLE_EQ (engine.model->sampleRate, 4 * 44100.0);
    // 172 is half of 345 - 1, the delay of one resampling filter in oversampled samples. The FFT
    // latency is in host frames and so is multiplied by 4: 172 + 14208 = 14380.
    EXPECT_EQ (engine.model->warmupBase, 172 + 4 * 3552);
    EXPECT_EQ (engine.model->inputStatisticsDelay, engine.model->warmupBase);
}

TEST_F (EngineFixture, UnknownModeKeepsTheFactor)
{
    prepareInMode (2, 44100.0);
    // Mode 5 is not known, so the factor 8 chosen by mode 2 stays in force although the rate
    // changes.
    prepareInMode (5, 96000.0);
    EXPECT_EQ (engine.oversamplingFactor, 8);
    EXPECT_EQ (engine.activeStage, &engine.stages[3]);
    // At 192 kHz this mode needs no oversampling. The factor drops to 1 while activeStage keeps
    // its old value, so code has to look at the factor before it uses the stage.
    prepareInMode (1, 192000.0);
    EXPECT_EQ (engine.oversamplingFactor, 1);
    EXPECT_EQ (engine.activeStage, &engine.stages[3]);
}

TEST_F (EngineFixture, RefusesRatesThatAreNotUsable)
{
    prepareInMode (1, 48000.0);
    // Zero, negative, not a number, infinite and far too large. The call goes to prepare directly,
    // as the helper would insist on success.
    for (const double fs : { 0.0, -44100.0, std::nan (""), std::numeric_limits<double>::infinity(), 1.0e9 })
    {
        EXPECT_FALSE (engine.prepare (1, fs)) << fs;
        // A refusal must come before anything is changed: the earlier rate and filters are still
        // in place.
        EXPECT_DOUBLE_EQ (engine.hostSampleRate, 48000.0);
        EXPECT_EQ (engine.chain.velocityLowPass.fir.getFftSize(), 64);
    }
}

TEST_F (EngineFixture, EveryHostRatePreparesInEveryMode)
{
    for (const int mode : { 0, 1, 2 })
        for (const double fs : hostRates)
        {
            prepareInMode (mode, fs);
            const auto& chain = engine.chain;
            EXPECT_TRUE (chain.ellipticalHighPass.fir.canDesign()) << mode << " " << fs;
            EXPECT_TRUE (chain.velocityLowPass.fir.canDesign()) << mode << " " << fs;
            EXPECT_GE (chain.velocityLowPass.fir.getFftSize(), 2);

            // The alignment pads the oversampled path to whole host samples.
            const int factor = engine.oversamplingFactor;
            // The model's and the resamplers' delays are both in oversampled samples. With factor
            // 4 and a sum that leaves a remainder of 2, the alignment adds 2 more.
            const int path = engine.model->getLatency() + (factor > 1 ? engine.activeStage->getLatency() : 0)
                             + static_cast<int> (engine.alignDelay.getLength());
            EXPECT_EQ (path % factor, 0) << mode << " " << fs;
            // More than factor - 1 samples of padding would be a whole host sample of needless
            // delay.
            EXPECT_LT (static_cast<int> (engine.alignDelay.getLength()), factor);

            // Designs at the rate give finite kernels.
            engine.chain.ellipticalHighPass.design (150.0 / fs, 3);
            // Low rates need a lower cutoff: at 8 kHz it is 3200 Hz, while at 44.1 kHz the 15 kHz
            // limit applies.
            engine.chain.velocityLowPass.design (std::min (15000.0, 0.4 * fs) / fs, 2);
            engine.chain.excursionHighPass.design (30.0 / fs, 2);
            for (auto* fade : { &engine.chain.preprocessorFade, &engine.chain.excursionHighPass.fade,
                                &engine.chain.ellipticalHighPass.fade, &engine.chain.velocityLowPass.fade,
                                &engine.chain.bypassFade })
            {
                // Switches the stages on, so that the kernels just designed are really in the path
                // of the impulse.
                fade->off = false;
                fade->rearm();
            }
            // Long enough for the impulse at 40 to come out again after the full latency.
            std::vector<double> impulse (static_cast<std::size_t> (engine.getLatencySamples (false) + 256));
            impulse[40] = 1.0;
            const auto out = runWithModelBypassed (engine, impulse);
            EXPECT_TRUE (std::all_of (out.begin(), out.end(), [] (double v) { return std::isfinite (v); }));
        }
}

TEST_F (EngineFixture, PreparingTwiceGivesTheSameEngine)
{
    prepareInMode (1, 44100.0);
    engine.chain.ellipticalHighPass.design (100.0 / 44100.0, 2);
    // Keeps the address of the kernel, not its values: a filter that was rebuilt could not be
    // relied on to hold the same storage.
    const double* spectrum = engine.chain.ellipticalHighPass.fir.packedSpectrum();
    // Gathers delays, lengths and latency as doubles, so that the state before and after can be
    // compared in one step.
    const auto snapshot = [this]
    {
        const auto& c = engine.chain;
        return std::vector<double> { (double) c.dryDelay.getLength(), (double) c.previewDelay.getLength(),
                                     (double) c.preprocessorDryDelay.getLength(), (double) c.getFftLatency(),
                                     (double) engine.alignDelay.getLength(), (double) engine.modelDryDelay.getLength(),
                                     (double) engine.modelFade.length, (double) engine.oversamplingFactor,
                                     (double) engine.outputPeakWindow, (double) engine.model->warmupBase,
                                     (double) engine.getLatencySamples (true) };
    };
    const auto first = snapshot();
    // The same rate and mode again. Nothing may add up from one prepare to the next, and the
    // design made above has to survive.
    prepareInMode (1, 44100.0);
    EXPECT_EQ (snapshot(), first);
    // The FFT filters were kept, kernel included.
    EXPECT_EQ (engine.chain.ellipticalHighPass.fir.packedSpectrum(), spectrum);
    EXPECT_FALSE (engine.chain.ellipticalHighPass.fir.isPassThrough());
}

TEST_F (EngineFixture, ReportedLatencyEqualsTheMeasuredDelay)
{
    for (const int mode : { 0, 1, 2 })
        for (const double fs : { 44100.0, 48000.0, 96000.0 })
        {
            prepareInMode (mode, fs);
            // The engine path is switched in, so the impulse passes through the resamplers and not
            // just the dry delay.
            engine.chain.bypassFade.off = false;
            engine.chain.bypassFade.rearm();
            const int latency = engine.getLatencySamples (false);
            std::vector<double> impulse (static_cast<std::size_t> (latency + 400));
            impulse[100] = 1.0;
            const auto out = runWithModelBypassed (engine, impulse);
            // The impulse goes in at 100, so the position of the peak less 100 is the delay. This
            // is what keeps the number told to the host in step with the real path.
            EXPECT_EQ (peakIndex (out) - 100, latency) << "mode " << mode << " at " << fs;
            EXPECT_NEAR (out[static_cast<std::size_t> (100 + latency)], 1.0, 0.1); // band-limited by the resamplers
        }
}

TEST_F (EngineFixture, BypassGivesTheTrimmedInputDelayedByTheLatency)
{
    engine.model->pickupType = 3; // a pickup on a variable-pitch groove: the look-ahead counts
    // Pickup and lathe are set before prepare, so the delays it works out already include the
    // look-ahead.
    engine.modelFade.off = false;
    prepareInMode (1, 48000.0);
    const int latency = engine.getLatencySamples (true);
    // The model counts its look-ahead in oversampled samples; at factor 4 a quarter of it is the
    // host's share.
    EXPECT_EQ (latency - engine.getLatencySamples (false), engine.model->getLookAheadLength() / 4);

    engine.chain.bypassFade.off = true;
    engine.chain.bypassFade.rearm();
    std::vector<double> impulse (static_cast<std::size_t> (latency + 300));
    impulse[50] = 1.0;
    const auto out = runWithModelBypassed (engine, impulse);
    // The dry path avoids the resamplers, so a single sample of exactly 1.0 has to come out, with
    // exact zeros around it.
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ (out[i], i == static_cast<std::size_t> (50 + latency) ? 1.0 : 0.0) << i;
}

TEST_F (EngineFixture, LookAheadDelayFollowsPickupPitchAndSpeed)
{
    prepareInMode (1, 44100.0);
    const struct
    {
        int pickupType;
        double fixedPitch;
        // The last field is the expected result. A pickup needs the look-ahead only while the
        // pitch varies, that is with fixedPitch 0, and only with the lathe on. Reporting it asks
        // for the delay even without a pickup, except when rendering offline.
        bool latheOff, reported, offline, preview;
    } cases[] {
        { 0, 0.0, false, false, false, false }, { 3, 0.0, false, false, false, true },
        { 3, 100e-6, false, false, false, false }, { 2, 0.0, false, false, false, true },
        { 1, 0.0, false, false, false, true }, { 2, 0.0, true, false, false, false },
        { 0, 0.0, false, true, false, true }, { 0, 100e-6, false, true, false, false },
        { 0, 0.0, false, true, true, false }, { 2, 0.0, false, true, true, true },
    };
    for (const auto& c : cases)
    {
        engine.model->pickupType = c.pickupType;
        engine.model->fixedPitch = c.fixedPitch;
        engine.modelFade.off = c.latheOff;
        engine.reportPreviewLatency = c.reported;
        engine.rendersOffline = c.offline;
        // Setting the fields does not resize any delay; this call reads them and does so.
        engine.updateLatencyDelays();
        // Half a revolution at 33 1/3 rpm and 4 x 44.1 kHz is 158760 samples.
        EXPECT_EQ (engine.chain.previewDelay.getLength(), c.preview ? 158760u / 4 : 0u)
            << c.pickupType << " " << c.fixedPitch << " " << c.latheOff << " " << c.reported << " " << c.offline;
    }

    // A new speed re-prepares the model and with it the look-ahead.
    engine.model->pickupType = 3;
    engine.model->fixedPitch = 0.0;
    // No updateLatencyDelays here: the range call has to do it itself. At 45 rpm half a revolution
    // is 117600 oversampled samples, or 29400 host frames.
    ASSERT_TRUE (engine.setProjectRange (0, 441000, 45.0, 44100.0));
    EXPECT_EQ (engine.chain.previewDelay.getLength(), static_cast<std::uint32_t> (std::ceil (0.5 * 60.0 / 45.0 * 176400.0)) / 4);
}

// With the preview reported, the look-ahead told is the longest of the disc's sides' and the
// model's own; the engine's input is held back by what the model's own falls short of it.
TEST_F (EngineFixture, TheLookAheadToldIsTheLongestOfTheSides)
{
    prepareInMode (1, 44100.0);
    // Half a revolution at 4 x 44.1 kHz in host samples: 33 1/3 rpm, 45 rpm.
    constexpr std::uint32_t slow = 158760 / 4, fast = 117600 / 4;
    const struct
    {
        double modelRpm, fixedPitch, slowestSideRpm;
        int pickupType;
        bool latheOff, reported, offline;
        // told is the whole look-ahead and heldBack the part the model does not use itself. For a
        // model at 45 rpm and a side at 33 1/3 rpm that is 39690 told and 39690 - 29400 = 10290
        // held back.
        std::uint32_t told, heldBack;
    } cases[] {
        { 100.0 / 3.0, 0.0, 45.0, 3, false, true, false, slow, 0 },
        { 45.0, 0.0, 100.0 / 3.0, 3, false, true, false, slow, slow - fast },
        { 45.0, 0.0, 100.0 / 3.0, 0, false, true, false, slow, slow - fast },
        { 45.0, 0.0, 100.0 / 3.0, 2, false, true, true, slow, slow - fast },
        { 45.0, 100e-6, 100.0 / 3.0, 3, false, true, false, slow, slow },
        { 45.0, 100e-6, 0.0, 3, false, true, false, 0, 0 },
        { 45.0, 0.0, 100.0 / 3.0, 3, false, false, false, fast, 0 }, // not reported: the model's own
        { 45.0, 0.0, 100.0 / 3.0, 3, true, true, false, 0, 0 },      // lathe off
        { 45.0, 0.0, 100.0 / 3.0, 0, false, true, true, 0, 0 },      // offline around the groove
    };
    for (const auto& c : cases)
    {
        // The range call comes first in each round because it sets the model's speed and works out
        // the delays; the fields set below then need a fresh update.
        ASSERT_TRUE (engine.setProjectRange (0, 441000, c.modelRpm, 44100.0));
        engine.model->pickupType = c.pickupType;
        engine.model->fixedPitch = c.fixedPitch;
        engine.modelFade.off = c.latheOff;
        engine.reportPreviewLatency = c.reported;
        engine.rendersOffline = c.offline;
        // The slower a side turns, the longer its half revolution, so the slowest side sets the
        // longest look-ahead. In the case with 0 here and a fixed pitch, no look-ahead is left.
        engine.slowestSideRpm = c.slowestSideRpm;
        engine.updateLatencyDelays();
        const auto what = testing::Message() << c.modelRpm << " rpm, fixed pitch " << c.fixedPitch << ", sides "
                                             << c.slowestSideRpm << " rpm, pickup " << c.pickupType << ", lathe off "
                                             << c.latheOff << ", reported " << c.reported << ", offline " << c.offline;
        EXPECT_EQ (engine.chain.previewDelay.getLength(), c.told) << what;
        EXPECT_EQ (engine.chain.getSideLookAheadHoldBack(), (int) c.heldBack) << what;
        // The input of the engine waits for the FFT filters and for the held-back part: 3552 +
        // 10290 = 13842 frames in the second case.
        EXPECT_EQ (engine.chain.getEngineInputDelay(), engine.chain.getFftLatency() + (int) c.heldBack) << what;
    }
}

TEST_F (EngineFixture, ClearStateFadesTheOutputInFromSilence)
{
    prepareInMode (1, 44100.0);
    const int ramp = static_cast<int> (engine.chain.startupFade.length);
    StereoFrame x[maxSubBlockFrames];
    std::fill (std::begin (x), std::end (x), StereoFrame { 1.0, 1.0 });
    engine.chain.preprocessorFade.off = false;
    engine.chain.preprocessorFade.rearm();
    // Preprocessors on but no filter switched on: only the dry delays and the start-up fade act.
    for (int block = 0; block * maxSubBlockFrames < engine.chain.getFftLatency() + 2 * maxSubBlockFrames; ++block)
    {
        // Refilled in each round, since processInput has overwritten the block with its output.
        std::fill (std::begin (x), std::end (x), StereoFrame { 1.0, 1.0 });
        engine.chain.processInput (x, maxSubBlockFrames, 1.0, false);
        // Counts frames from the moment the first input leaves the delays, so a negative age means
        // that the delay lines are still giving out silence.
        const int first = block * maxSubBlockFrames - engine.chain.getFftLatency();
        for (int i = 0; i < maxSubBlockFrames; ++i)
        {
            const int age = first + i;
            // The ramp must wait for the latency to pass. Run from frame 0, its 22 frames would be
            // over long before any signal arrived; here age 11 gives 0.5.
            const double expected = age < 0 ? 0.0 : std::min (1.0, static_cast<double> (age) / ramp);
            EXPECT_NEAR (x[i].left, expected, 1e-12) << age;
        }
    }
}

TEST_F (EngineFixture, ProjectRangeGoesToTheSelectedSideAtTheOversampledRate)
{
    prepareInMode (1, 44100.0);
    ASSERT_TRUE (engine.setProjectRange (44100, 441000, 10.0, 44100.0));
    const auto& side = fakeSide (engine.disc.sides[0]);
    // The range is given in samples at the rate passed along with it. One second at 44.1 kHz
    // becomes 176400 samples at the oversampled rate.
    EXPECT_EQ (side.begin, 4 * 44100);
    EXPECT_EQ (side.end, 4 * 441000);
    EXPECT_DOUBLE_EQ (side.rate, 4 * 44100.0);
    EXPECT_DOUBLE_EQ (side.rpm, 10.0); // not floored
    EXPECT_DOUBLE_EQ (engine.model->rpm, 10.0);

    const auto times = engine.getSectionTimes();
    ASSERT_EQ (times.size(), 1u);
    // Times come back in seconds, so the factor cancels: 176400 samples at 176400 per second is
    // 1.0.
    EXPECT_DOUBLE_EQ (times[0].first, 1.0);
    EXPECT_DOUBLE_EQ (times[0].second, 10.0);

    // A refused range changes nothing.
    EXPECT_FALSE (engine.setProjectRange (0, 10, -1.0, 44100.0));
    EXPECT_DOUBLE_EQ (engine.model->rpm, 10.0);
    EXPECT_EQ (side.begin, 4 * 44100);
}

TEST_F (EngineFixture, SideCountKeepsOneSetAndOneHistoryPerSide)
{
    prepareInMode (1, 44100.0);
    ASSERT_TRUE (engine.setProjectRange (44100, 88200, 45.0, 44100.0));
    // The address tells the set itself apart from an equal copy made while the list grows.
    const CoarseSet* first = engine.disc.sides[0].get();

    engine.setSideCount (3);
    ASSERT_EQ (engine.disc.sides.size(), 3u);
    EXPECT_EQ (*liveSets, 3);
    EXPECT_EQ (engine.disc.sides[0].get(), first);
    EXPECT_EQ (fakeSide (engine.disc.sides[0]).begin, 4 * 44100);
    EXPECT_DOUBLE_EQ (fakeSide (engine.disc.sides[0]).rpm, 45.0);
    // New sides start with an empty range and 33 1/3 rpm. They take the current oversampled rate
    // but not the 45 rpm of the first side.
    for (std::size_t i = 1; i < 3; ++i)
    {
        const auto& added = fakeSide (engine.disc.sides[i]);
        EXPECT_EQ (added.begin, 0);
        EXPECT_EQ (added.end, 0);
        EXPECT_DOUBLE_EQ (added.rpm, 33.333333333333336);
        EXPECT_DOUBLE_EQ (added.rate, 4 * 44100.0);
    }
    ASSERT_EQ (engine.levelHistories.size(), 3u);
    // A history added later needs the slot length of the current rate just like the first one; -1
    // is its last index before any use.
    EXPECT_EQ (engine.levelHistories[2].slotLength, 132300);
    EXPECT_EQ (engine.levelHistories[2].lastIndex, -1);

    engine.setSideCount (1);
    EXPECT_EQ (engine.disc.sides.size(), 1u);
    // Dropping sides has to destroy their sets, which the counter shows; the first one stays.
    EXPECT_EQ (*liveSets, 1);
    EXPECT_EQ (engine.disc.sides[0].get(), first);
    EXPECT_EQ (engine.levelHistories.size(), 1u);

    // A disc keeps at least one side, so 0 is taken as 1.
    engine.setSideCount (0);
    EXPECT_EQ (engine.disc.sides.size(), 1u);
}

TEST_F (EngineFixture, NeverRangedSetGetsAnEmptyRange)
{
    // Before any range the set's rate is 0: nothing is divided by it.
    engine.setSideCount (2);
    for (const auto& side : engine.disc.sides)
    {
        EXPECT_EQ (fakeSide (side).begin, 0);
        EXPECT_EQ (fakeSide (side).end, 0);
        EXPECT_DOUBLE_EQ (fakeSide (side).rate, 44100.0);
    }
}

TEST_F (EngineFixture, SideRangesFollowANewOversampledRate)
{
    prepareInMode (1, 44100.0);
    ASSERT_TRUE (engine.setProjectRange (44100, 88200, 33.333333333333336, 44100.0));
    // The range was stored at 4 times the host rate and has to be rescaled, or it would cover half
    // the time at 8 times. Sample 176400 becomes 352800, which is still one second.
    prepareInMode (2, 44100.0); // 8 x now
    engine.setSideCount (1);
    const auto& side = fakeSide (engine.disc.sides[0]);
    EXPECT_EQ (side.begin, 8 * 44100);
    EXPECT_EQ (side.end, 8 * 88200);
    const auto times = engine.getSectionTimes();
    EXPECT_DOUBLE_EQ (times[0].first, 1.0);
    EXPECT_DOUBLE_EQ (times[0].second, 2.0);
}

TEST_F (EngineFixture, SpeedReachesEverySpeedDependentBlock)
{
    prepareInMode (1, 44100.0);
    auto& m = *engine.model;
    // The test prepares these two itself, so that they hold a valid rate before the speed reaches
    // them.
    m.grooveFootprint.prepare (m.sampleRate);
    ASSERT_TRUE (m.grooveBuffer.setSampleRate (m.sampleRate));
    // A position other than zero, so that emptying the recording can be seen.
    m.grooveBuffer.writeIndex = 5;

    ASSERT_TRUE (engine.setProjectRange (0, 44100, 10.0, 44100.0));
    // Floored for the tracers and the footprint only.
    EXPECT_DOUBLE_EQ (m.pickupFilterBank.tracer.getRpm(), 16.666666666666668);
    EXPECT_DOUBLE_EQ (m.grooveFootprint.samplesPerRevolution, 60.0 / 16.666666666666668 * m.sampleRate);
    // These blocks take the speed as it was given. If one were left behind, its events would fall
    // out of step with the groove.
    for (const double rpm : { m.rpm, m.unevenness.rpm, m.crackleL.rpm, m.crackleR.rpm, m.clicksL.rpm, m.clicksR.rpm,
                              m.pickupFilterBank.rpm, m.grooveBuffer.rpm, fakeSide (m.sides[0]).rpm })
        EXPECT_DOUBLE_EQ (rpm, 10.0);
    // A new speed empties the groove recording.
    EXPECT_EQ (m.grooveBuffer.writeIndex, 0);
    EXPECT_EQ (m.grooveBuffer.recording->lastPosition, -1);
    // The recording uses the true speed and not the floor: 6 seconds per revolution at 176400 per
    // second is 1058400 samples.
    EXPECT_DOUBLE_EQ (m.grooveBuffer.samplesPerRevolution, 60.0 / 10.0 * m.sampleRate);

    ASSERT_TRUE (engine.setProjectRange (0, 44100, 45.0, 44100.0));
    // 45 rpm lies above the floor, so here the tracer and the footprint use the speed as given.
    EXPECT_DOUBLE_EQ (m.pickupFilterBank.tracer.getRpm(), 45.0);
    EXPECT_DOUBLE_EQ (m.grooveFootprint.samplesPerRevolution, 60.0 / 45.0 * m.sampleRate);

    // The same speed again moves the range and keeps the recording.
    m.grooveBuffer.writeIndex = 7;
    // Only a change of speed may empty the recording. Moving the range at the same 45 rpm leaves
    // the write position at 7, while the side's start moves to 17640.
    ASSERT_TRUE (engine.setProjectRange (4410, 44100, 45.0, 44100.0));
    EXPECT_EQ (m.grooveBuffer.writeIndex, 7);
    EXPECT_EQ (fakeSide (m.sides[0]).begin, 4 * 4410);
}
