#include <cmath>

#include <gtest/gtest.h>

#include "product/microscope/MicroscopeRenderState.h"

namespace
{
constexpr double pi = 3.14159265358979323846;
using R = MicroscopeInputs;
constexpr double frame60 = 1.0 / 60.0;

// A view of the page's size at 100 %, at rest at the default zoom 32 over a 12" disc.
MicroscopeRenderState viewAtRest()
{
    MicroscopeRenderState state;
    MicroscopeInputs inputs;
    inputs.width = 600;
    inputs.discRadius = 0.15f;
    state.takeInputs (inputs);
    state.applySmoothingConstants();
    state.setCameraTargets();
    state.record (R::viewCentreRadius).target = 0.1;
    state.snapToTargets();
    state.checkMotion();
    return state;
}

// Frames at fps until the state rests (at most ten seconds of them): their count and the
// share of a 1 mm focus glide covered after a fifth of a second.
std::pair<int, double> glideFocus (double fps)
{
    auto state = viewAtRest();
    auto& centre = state.record (R::viewCentreRadius);
    centre.target = 0.101; // 1 mm
    int frames = 0;
    double shareAtFifth = 0.0;
    while (frames < 10 * (int) fps)
    {
        state.step (1.0, 1.0 / fps);
        state.arriveWithin (600.0);
        ++frames;
        if (frames == (int) (fps / 5.0))
            shareAtFifth = (centre.current - 0.1) / 0.001;
        if (! state.checkMotion())
            break;
    }
    return { frames, shareAtFifth };
}
} // namespace

TEST (MicroscopeSmoothing, StepsShareTheRemainderWithinTheirLimits)
{
    MicroscopeRenderState state;
    state.applySmoothingConstants();

    // The first step of the clock covers the whole way (at most maxStep).
    auto& centre = state.record (R::viewCentreRadius);
    centre.target = 0.001;
    state.step (0.0, frame60);
    EXPECT_DOUBLE_EQ (centre.current, 0.001);

    // From one second on, a frame covers 15.16 % of a 1 mm step; a tilt at most 0.07 rad.
    centre.current = 0.0;
    auto& tilt = state.record (R::viewTilt);
    tilt.target = 1.0;
    state.step (5.0, frame60); // capped at one second
    EXPECT_NEAR (centre.current, 0.001 * 0.15164, 1e-7);
    EXPECT_DOUBLE_EQ (tilt.current, 0.07);

    // A rotation 350 degrees away turns by -10 degrees, keeping its unwrapped value.
    auto& rotation = state.record (R::discRotation);
    rotation.current = 0.0;
    rotation.target = 350.0 * pi / 180.0;
    EXPECT_NEAR (rotation.remaining(), -10.0 * pi / 180.0, 1e-12);
    state.step (0.0, frame60);
    EXPECT_NEAR (rotation.current, -10.0 * pi / 180.0, 1e-12);
}

TEST (MicroscopeSmoothing, MotionLastsUntilEveryRecordArrivesAndSnapsCountOnce)
{
    MicroscopeRenderState state;
    state.applySmoothingConstants();
    state.snapToTargets();
    EXPECT_TRUE (state.checkMotion()); // snapped since the last check
    EXPECT_FALSE (state.checkMotion());

    state.record (R::lightAzimuth).target = 95.0;
    EXPECT_TRUE (state.checkMotion());
    for (int frame = 0; frame < 400 && state.checkMotion(); ++frame)
        state.step (1.0, frame60);
    EXPECT_FALSE (state.checkMotion());
    EXPECT_NEAR (state.record (R::lightAzimuth).current, 95.0, 1e-5);
}

TEST (MicroscopeSmoothing, CameraModesMeetAtZoom16)
{
    struct Case
    {
        bool dolly;
        float zoom;
        double distance, lens;
    };
    for (const auto& c : { Case { false, 16.0f, 0.4, 16.0 }, Case { true, 16.0f, 0.4, 16.0 }, Case { false, 64.0f, 0.4, 64.0 },
                           Case { true, 64.0f, 0.1, 16.0 } })
    {
        MicroscopeRenderState state;
        MicroscopeInputs inputs;
        inputs.dollyMode = c.dolly;
        inputs.zoom = c.zoom;
        state.takeInputs (inputs);
        state.setCameraTargets();
        EXPECT_DOUBLE_EQ (state.record (R::cameraDistance).target, c.distance) << c.dolly << " " << c.zoom;
        EXPECT_DOUBLE_EQ (state.record (R::lensZoom).target, c.lens);
    }
}

// The same glide takes the same time at 15 and at 60 frames per second, and frames stop
// once the rest is under a quarter of a pixel (1 mm is 4.8 pixels at zoom 32 on 600).
TEST (MicroscopeSmoothing, GlidesTakeTheirTimeAtAnyFrameRateAndStopBelowAPixel)
{
    const auto [frames15, share15] = glideFocus (15.0);
    const auto [frames60, share60] = glideFocus (60.0);
    EXPECT_NEAR (share15, share60, 1e-9);
    EXPECT_GT (share60, 0.8);
    EXPECT_LT (frames60, 40);
    EXPECT_NEAR (frames15 * 4.0, (double) frames60, 8.0);

    auto state = viewAtRest();
    auto& centre = state.record (R::viewCentreRadius);
    centre.target = 0.1 + 0.2 / 4800.0; // a fifth of a pixel
    state.arriveWithin (600.0);
    EXPECT_DOUBLE_EQ (centre.current, centre.target);
    EXPECT_FALSE (state.checkMotion());
    centre.target = centre.current + 0.3 / 4800.0; // three tenths glide
    state.arriveWithin (600.0);
    EXPECT_TRUE (state.checkMotion());

    // An angle arrives with its turns kept.
    auto& rotation = state.record (R::discRotation);
    rotation.current = 4.0 * pi;
    rotation.target = 1e-7;
    state.arriveWithin (600.0);
    EXPECT_NEAR (rotation.current, 4.0 * pi + 1e-7, 1e-12);
}

// The pixels a step moved pace a glide's next frame: a focus step at 4800 px per metre, and
// a turn of the disc by its arc at the farthest radius in view; a step that arrives counts
// what it moved too.
TEST (MicroscopeSmoothing, AStepKnowsHowManyPixelsItMoved)
{
    auto state = viewAtRest();
    auto& centre = state.record (R::viewCentreRadius);
    centre.target = 0.101;
    state.step (1.0, frame60);
    const auto moved = centre.current - 0.1;
    state.arriveWithin (600.0);
    EXPECT_NEAR (state.lastStepPixels(), moved * 4800.0, 1e-9);
    EXPECT_GT (state.lastStepPixels(), 0.5);

    auto& rotation = state.record (R::discRotation);
    centre.arrive();
    rotation.target = 0.001;
    state.step (1.0, 10.0); // a long stall: the whole way at once
    state.arriveWithin (600.0);
    EXPECT_NEAR (state.lastStepPixels(), 0.001 * 4800.0 * 0.15, 1e-6); // the arc at the disc's rim, the farthest in view
}
