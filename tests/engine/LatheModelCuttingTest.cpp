#include "engine/LatheModel.h"

#include "tests/engine/cutting/CutTestSupport.h"
#include "tests/engine/cutting/FakeCoarseSet.h"
#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace enginetest;

namespace
{
constexpr double fs = 48000.0;

// A model cutting a 45 rpm side at 48 kHz, with the microscope recording.
struct CuttingModel
{
    explicit CuttingModel (int manualMode, double fixedPitch = 0.0)
    {
        model.sides.clear();
        model.sides.push_back (fakeCoarseSets (std::make_shared<int>())());
        side().cutSide = side45At48k();
        side().cutSide.fixedPitch = fixedPitch;
        model.rpm = 45.0;
        model.manualMode = manualMode;
        model.fixedPitch = fixedPitch;
        model.applyDiscSpeed (45.0);
        model.prepare (0, fs);
        model.grooveBuffer.setMicroscopeActive (true);
        model.reset();
    }

    FakeCoarseSet& side() { return fakeSide (model.sides[0]); }

    // Cuts the programme in blocks whose lengths cycle through sizes; positions continue.
    // What the model plays is appended to played, when given.
    void cut (const std::vector<StereoFrame>& programme, const std::vector<int>& sizes, bool playing = true,
              std::vector<StereoFrame>* played = nullptr)
    {
        std::size_t next = 0;
        for (std::size_t first = 0; first < programme.size(); ++next)
        {
            const int n = (int) std::min<std::size_t> ((std::size_t) sizes[next % sizes.size()], programme.size() - first);
            StereoFrame block[maxModelBlockFrames];
            std::copy_n (programme.begin() + (std::ptrdiff_t) first, n, block);
            model.processBlock (block, n, hostPosition, playing);
            if (played != nullptr)
                played->insert (played->end(), block, block + n);
            hostPosition += n;
            first += (std::size_t) n;
        }
    }

    // The recorded points, oldest first.
    std::vector<GroovePoint> points()
    {
        const auto& ring = *model.grooveBuffer.recording;
        std::vector<GroovePoint> out;
        const auto size = (std::int64_t) ring.size();
        for (std::int64_t k = ring.count; k > 0; --k)
            out.push_back (ring.points[(std::size_t) ((model.grooveBuffer.writeIndex - k + size) % size)]);
        return out;
    }

    LatheModel model;
    std::int64_t hostPosition = 0;
};

// Input audio for the given drive: the drive is what the lathe makes of it, so any
// seeded programme of a few hundredths of full scale will do.
std::vector<StereoFrame> programme (unsigned seed, int frames)
{
    auto audio = seededDrive (seed, frames, fs);
    for (auto& f : audio)
        f = { f.left * 2000.0, f.right * 2000.0 };
    return audio;
}

bool samePoints (const std::vector<GroovePoint>& a, const std::vector<GroovePoint>& b)
{
    // Empty vectors may hold null data, which memcmp must not be given.
    return a.size() == b.size() && (a.empty() || std::memcmp (a.data(), b.data(), a.size() * sizeof (GroovePoint)) == 0);
}
} // namespace

TEST (LatheModelCutting, StoppedTransportSilencesAndHoldsTheModel)
{
    CuttingModel sync (0);
    sync.cut (programme (1, 4096), { 32 });
    const auto before = sync.points();
    const auto position = sync.model.position.modelPosition;
    const double radius = sync.model.groovePitch.grooveRadius;

    StereoFrame block[32];
    std::fill_n (block, 32, StereoFrame { 0.5, 0.5 });
    sync.model.processBlock (block, 32, 4096, false);
    for (const auto& f : block)
        ASSERT_EQ (f.left, 0.0);
    EXPECT_EQ (sync.model.position.modelPosition, position);
    EXPECT_EQ (sync.model.groovePitch.grooveRadius, radius);
    EXPECT_TRUE (samePoints (sync.points(), before));
}

TEST (LatheModelCutting, SubBlockSizesDoNotChangeTheGroove)
{
    CuttingModel whole (1), ragged (1);
    const auto audio = programme (5, 3 * 64000);
    whole.cut (audio, { 32 });
    ragged.cut (audio, { 1, 33, 7, 32, 17, 2 });

    const auto points = whole.points();
    ASSERT_GT (points.size(), 100000u);
    EXPECT_TRUE (samePoints (points, ragged.points()));
    EXPECT_EQ (whole.model.grooveBuffer.recording->lastPosition, 3 * 64000 - 1);
    // Consecutive points continue one another: the angle advances one sample at a time.
    for (std::size_t i = 1; i < points.size(); ++i)
        ASSERT_NEAR (std::fmod (points[i].revolution - points[i - 1].revolution + 1.0, 1.0), 1.0 / 64000.0, 1e-9) << i;
}

TEST (LatheModelCutting, SameInputGivesBitIdenticalPointsAndMeters)
{
    CuttingModel a (1), b (1);
    const auto audio = programme (9, 100000);
    a.cut (audio, { 32 });
    b.cut (audio, { 32 });
    EXPECT_TRUE (samePoints (a.points(), b.points()));
    const double meters[][2] = {
        { a.model.cutMeters.getDistortionRatio(), b.model.cutMeters.getDistortionRatio() },
        { a.model.cutMeters.getWidth(), b.model.cutMeters.getWidth() },
        { a.model.inputMeters.getCorrelation(), b.model.inputMeters.getCorrelation() },
        { a.model.cutterHead.getHeadTemperature(), b.model.cutterHead.getHeadTemperature() },
        { a.model.cutterHead.getVelocityMeterValues().left, b.model.cutterHead.getVelocityMeterValues().left },
        { a.model.groovePitch.grooveSpacing, b.model.groovePitch.grooveSpacing },
    };
    for (const auto& pair : meters)
        EXPECT_EQ (std::memcmp (&pair[0], &pair[1], sizeof (double)), 0);
}

namespace
{
// Every point differs, so a cell laid from the wrong point or too late shows.
CoarsePoint everyPointDiffers (std::int64_t k)
{
    const double x = static_cast<double> (k);
    CoarsePoint p;
    p.radius = 0.14 - 2e-6 * x - 3e-11 * x * x;
    p.halfWidth = -30e-6 - 1e-6 * std::sin (0.3 * x);
    p.lateralMin = -20e-6 - 1e-6 * std::cos (0.7 * x);
    p.lateralMax = 20e-6 + 1e-6 * std::sin (1.1 * x);
    p.verticalMin = -5e-6 + 2e-7 * std::cos (0.5 * x);
    return p;
}

// Cuts on from where both models stand, laid placing itself over the blocks, whole placed
// beforehand: ragged blocks, and more than a revolution, so that the laying ends inside the
// run; checked part-way, while cells are still being laid, and at the end.
void expectSameCut (CuttingModel& laid, CuttingModel& whole)
{
    for (const int frames : { 3000, 77000 })
    {
        const auto audio = programme ((unsigned) frames, frames);
        laid.cut (audio, { 32, 7, 1, 32, 19 });
        whole.cut (audio, { 32, 7, 1, 32, 19 });
        EXPECT_TRUE (samePoints (laid.points(), whole.points())) << frames;
        const double values[][2] = {
            { laid.model.groovePitch.grooveRadius, whole.model.groovePitch.grooveRadius },
            { laid.model.groovePitch.grooveSpacing, whole.model.groovePitch.grooveSpacing },
            { laid.model.cutMeters.getWidth(), whole.model.cutMeters.getWidth() },
            { laid.model.cutMeters.getDistortionRatio(), whole.model.cutMeters.getDistortionRatio() },
        };
        for (const auto& pair : values)
            EXPECT_EQ (pair[0], pair[1]) << frames;
    }
    ASSERT_GT (laid.points().size(), 40000u);
}
} // namespace

// A host's jump lays the revolution of groove history over the blocks that follow it, each
// cell before the cut reads it: the groove is that of a whole seek. (The sound carries each
// model's own crackle, so the groove and the cut's meters are compared.)
TEST (LatheModelCutting, AJumpLaidOverTheBlocksCutsWhatAWholeSeekCuts)
{
    CuttingModel laid (0), whole (0);
    for (auto* m : { &laid, &whole })
    {
        m->side().pointAt = everyPointDiffers;
        m->cut (programme (3, 4096), { 32 });
    }

    // Five revolutions on (64000 samples each at 45 rpm); the whole seek is made beforehand,
    // so its first block just runs on.
    const std::int64_t target = 5 * 64000 + 17;
    whole.model.seek (target);
    whole.model.position.modelPosition = target;
    laid.hostPosition = whole.hostPosition = target;
    expectSameCut (laid, whole);
}

// The transport starting five revolutions on: the reset it makes lays the groove history
// over the blocks as a jump does.
TEST (LatheModelCutting, ATransportStartLaidOverTheBlocksCutsWhatAWholeResetCuts)
{
    CuttingModel laid (0), whole (0);
    const std::int64_t target = 5 * 64000 + 17;
    for (auto* m : { &laid, &whole })
    {
        m->side().pointAt = everyPointDiffers;
        m->cut (programme (3, 4096), { 32 });
        m->cut (programme (4, 64), { 32 }, false);
        m->hostPosition = target;
    }
    whole.model.position.modelPosition = target;
    whole.model.reset();
    whole.model.position.wasPlaying = true;
    expectSameCut (laid, whole);
}

TEST (LatheModelCutting, FixedPitchGrooveFallsByThePitchPerRevolution)
{
    CuttingModel manual (1, 0.0002);
    manual.cut (programme (2, 4 * 64000), { 32 });
    const auto points = manual.points();
    ASSERT_GT (points.size(), 2u * 64000u);
    for (std::size_t i = points.size() - 64000; i < points.size(); i += 997)
        EXPECT_NEAR (points[i - 64000].centre - points[i].centre, 0.0002, 1e-12);
}

TEST (LatheModelCutting, WarmupAfterAResetRecordsNothing)
{
    CuttingModel manual (1);
    const auto warmup = manual.model.grooveFootprint.getLineLength() + manual.model.groovePitch.lookAheadLength;
    manual.cut (programme (3, (int) warmup), { 32 });
    EXPECT_EQ (manual.model.grooveBuffer.recording->count, 0);
    manual.cut (programme (3, 64), { 32 });
    EXPECT_EQ (manual.model.grooveBuffer.recording->count, 64);
}

// The pitch windows a jump fills, and the look-ahead delays a transport start clears, get
// their values only as the cut reaches each cell: the groove is that of windows filled and
// delays cleared whole, at once.
TEST (LatheModelCutting, WindowsFilledAndDelaysClearedAsTheCutReachesThemCutAsWholeOnes)
{
    const std::int64_t target = 5 * 64000 + 17;
    for (const bool transportStart : { false, true })
    {
        CuttingModel lazy (0), whole (0);
        for (auto* m : { &lazy, &whole })
        {
            m->side().pointAt = everyPointDiffers;
            m->cut (programme (3, 4096), { 32 });
            if (transportStart)
                m->cut (programme (4, 64), { 32 }, false);
            m->hostPosition = target;
        }
        whole.model.position.modelPosition = target;
        if (transportStart)
        {
            whole.model.reset();
            whole.model.position.wasPlaying = true;
            whole.model.groovePitch.lookAheadFrameDelay.clear();
            whole.model.cutAlignment.lookAheadDryDelay.clear();
        }
        else
        {
            whole.model.seek (target);
        }
        auto& h = whole.model.groovePitch;
        const double halfWidth = h.halfWidthMinWindow.root(), spacing = h.spacingMaxWindow.root();
        h.halfWidthMinWindow.fill (halfWidth);
        h.halfWidthAverage.fill (halfWidth);
        h.spacingMaxWindow.fill (spacing);
        h.spacingAverage.fill (spacing);
        SCOPED_TRACE (transportStart ? "transport start" : "jump");
        expectSameCut (lazy, whole);
    }
}

namespace
{
// A steady over-current for the breaker: a 1 kHz tone loud enough that the RMS stylus
// velocity draws more than the limit, but far below the current's peak.
std::vector<StereoFrame> overCurrentTone (int frames)
{
    std::vector<StereoFrame> tone ((std::size_t) frames);
    for (int i = 0; i < frames; ++i)
    {
        const double x = 3.0 * std::sin (2.0 * M_PI * 1000.0 * i / fs);
        tone[(std::size_t) i] = { x, x };
    }
    return tone;
}
} // namespace

TEST (LatheModelCutting, ActionBreakerLiftsTheCutterUntilReset)
{
    CuttingModel manual (1);
    manual.model.cutterHead.setBreakerMode (CutterHead::BreakerMode::action);
    manual.cut (overCurrentTone (4 * (int) fs), { 32 });
    ASSERT_TRUE (manual.model.cutterHead.isCutterLifted());
    const auto count = manual.model.grooveBuffer.recording->count;
    manual.cut (overCurrentTone (4800), { 32 });
    EXPECT_EQ (manual.model.grooveBuffer.recording->count, count) << "a lifted cutter records no groove";

    manual.model.resetCircuitBreaker();
    EXPECT_FALSE (manual.model.cutterHead.isTripped());
    manual.cut (std::vector<StereoFrame> (64000), { 32 });
    EXPECT_GT (manual.model.grooveBuffer.recording->count, 0);
}

TEST (LatheModelCutting, IndicationBreakerKeepsCutting)
{
    CuttingModel manual (1);
    manual.model.cutterHead.setBreakerMode (CutterHead::BreakerMode::indication);
    manual.cut (overCurrentTone (4 * (int) fs), { 32 });
    ASSERT_TRUE (manual.model.cutterHead.isTripped());
    EXPECT_FALSE (manual.model.cutterHead.isCutterLifted());
    const auto last = manual.model.grooveBuffer.recording->lastPosition;
    manual.cut (overCurrentTone (4800), { 32 });
    EXPECT_EQ (manual.model.grooveBuffer.recording->lastPosition, last + 4800);
}

TEST (LatheModelCutting, CuttingAllocatesAndLocksNothing)
{
    for (const int manualMode : { 0, 1 })
    {
        CuttingModel model (manualMode);
        model.side().markerGaps.assign (2 * 195, true);
        const auto audio = programme (4, 64000);
        model.cut (audio, { 32 });
        const std::vector<int> sizes { 32, 5, 33 };
        testsupport::RealtimeGuard guard;
        model.cut (audio, sizes);
        const auto counts = guard.stop();
        EXPECT_TRUE (counts.isClean()) << manualMode << ": " << counts.allocations << " allocations, " << counts.mutexLocks << " locks";
    }
}
