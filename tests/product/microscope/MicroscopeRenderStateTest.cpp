#include <cmath>

#include <gtest/gtest.h>

#include "product/microscope/MicroscopeRenderState.h"

namespace
{
constexpr double pi = 3.14159265358979323846;
using R = MicroscopeInputs;
} // namespace

TEST (MicroscopeSmoothing, StepsShareTheRemainderWithinTheirLimits)
{
    MicroscopeRenderState state;
    state.applySmoothingConstants();

    // The first step of the clock covers the whole way (at most maxStep).
    auto& centre = state.record (R::viewCentreRadius);
    centre.target = 0.001;
    state.step (0.0);
    EXPECT_DOUBLE_EQ (centre.current, 0.001);

    // From one second on, a frame covers 15.16 % of a 1 mm step; a tilt at most 0.07 rad.
    centre.current = 0.0;
    auto& tilt = state.record (R::viewTilt);
    tilt.target = 1.0;
    state.step (5.0); // capped at one second
    EXPECT_NEAR (centre.current, 0.001 * 0.15164, 1e-7);
    EXPECT_DOUBLE_EQ (tilt.current, 0.07);

    // A rotation 350 degrees away turns by -10 degrees, keeping its unwrapped value.
    auto& rotation = state.record (R::discRotation);
    rotation.current = 0.0;
    rotation.target = 350.0 * pi / 180.0;
    EXPECT_NEAR (rotation.remaining(), -10.0 * pi / 180.0, 1e-12);
    state.step (0.0);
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
        state.step (1.0);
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
