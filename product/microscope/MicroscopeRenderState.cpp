/*
 * Turns each frame's copy of the inputs into eased values for the camera, disc and lights, and
 * tells the render loop how far they moved and whether they still move. takeInputs sets targets
 * and jumps, while the two camera targets are derived from the zoom. In a frame, step must come
 * before arriveWithin, which compares each record with its value from before the step. checkMotion
 * comes last, as it clears the snap flags.
 */
#include "product/microscope/MicroscopeRenderState.h"

#include <algorithm>

MicroscopeRenderState::MicroscopeRenderState()
{
    auto& tilt = record (MicroscopeInputs::viewTilt);
    tilt.maxStep = 0.07;
    tilt.rate = 3.3624551761665384;
    record (MicroscopeInputs::cameraDistance).target = 0.4;
    record (MicroscopeInputs::lensZoom).target = 32.0;
    record (MicroscopeInputs::lightAzimuth).target = 40.0;
    record (MicroscopeInputs::lightHeight).target = 0.46;
}

void MicroscopeRenderState::takeInputs (const MicroscopeInputs& copy)
{
    inputs = copy;
    for (size_t i = 0; i < records.size(); ++i)
    {
        const auto& in = copy.targets[i];
        // These two targets belong to setCameraTargets; copying them here would overwrite what it
        // derived from the zoom.
        if (i != MicroscopeInputs::cameraDistance && i != MicroscopeInputs::lensZoom)
            records[i].target = in.target;
        // The serial makes a jump count once, however often the same inputs are taken; the target
        // stays apart, so a record can jump and then glide on.
        if (in.jumpSerial != jumpsSeen[i])
        {
            jumpsSeen[i] = in.jumpSerial;
            records[i].current = in.jumpValue;
            records[i].snapped = true;
        }
    }
    // Lights 2 and 3 and materials 1 and 3 are left alone, as initialise fills them.
    if (copy.lightSerial != lightsSeen)
    {
        lightsSeen = copy.lightSerial;
        lights[0] = copy.keyLights[0];
        lights[1] = copy.keyLights[1];
        materials[0] = copy.lacquer;
        materials[2] = copy.spindle;
    }
}

void MicroscopeRenderState::applySmoothingConstants()
{
    using R = MicroscopeInputs;
    record (R::viewCentreRadius).setSmoothing (10000.0, 1e-8, false, 2.7212309915205672);
    record (R::discRotation).setSmoothing (120.0, 1e-8, true, 3.688491422748549);
    record (R::viewTilt).setSmoothing (0.07, 1e-5, false, 3.3624551761665384);
    record (R::cameraDistance).setSmoothing (100000.0, 1e-8, false, 2.7212309915205672);
    record (R::lensZoom).setSmoothing (1000000.0, 1e-8, false, 2.7212309915205672);
    record (R::lightAzimuth).setSmoothing (10.0, 1e-5, false, 3.040061868900999);
    record (R::lightHeight).setSmoothing (0.2, 1e-5, false, 3.040061868900999);
}

void MicroscopeRenderState::snapToTargets()
{
    for (auto& r : records)
    {
        r.current = r.target;
        r.snapped = true;
    }
}

void MicroscopeRenderState::setCameraTargets()
{
    const auto zoom = (double) inputs.zoom;
    // Both modes give the same picture scale, lens over distance: at zoom 32, dolly gives 16 / 0.2
    // = 80 and lens zoom 32 / 0.4 = 80.
    record (MicroscopeInputs::cameraDistance).target = inputs.dollyMode ? 6.4 / zoom : 0.4;
    record (MicroscopeInputs::lensZoom).target = inputs.dollyMode ? 16.0 : zoom;
}

void MicroscopeRenderState::step (double clockSeconds, double elapsedSeconds)
{
    const auto t = std::clamp (clockSeconds, 0.0, 1.0);
    for (size_t i = 0; i < records.size(); ++i)
    {
        stepStart[i] = records[i].current;
        records[i].glide (t, elapsedSeconds);
    }
}

void MicroscopeRenderState::arriveWithin (double widthPixels)
{
    using R = MicroscopeInputs;
    const auto w = std::max (widthPixels, 1.0);
    const auto distance = std::max (record (R::cameraDistance).current, 1e-6);
    const auto lens = std::max (record (R::lensZoom).current, 1e-6);
    const auto centre = std::abs (record (R::viewCentreRadius).current);
    // Pixels per metre at the point looked at, and the farthest disc radius in view.
    const auto pixelsPerMetre = 0.1 * lens * w / distance;
    // With lens 32, distance 0.4 and 1000 pixels, a metre spans 8000 pixels and half the view
    // 0.0625 m; a centre at 0.1 then reaches 0.1625, cut to the disc's radius if that is smaller.
    auto reach = centre + 0.5 * w / pixelsPerMetre;
    if (inputs.discRadius > 0.0f)
        reach = std::min (reach, std::max ((double) inputs.discRadius, centre));

    // The change of each record that moves the picture by one pixel; the lights by a turn
    // too small to see.
    std::array<double, R::recordCount> pixel {};
    pixel[R::viewCentreRadius] = 1.0 / pixelsPerMetre;
    // A turn moves a point by radius times angle, so the farthest visible point sets the limit.
    pixel[R::discRotation] = 1.0 / (pixelsPerMetre * std::max (reach, 1e-6));
    pixel[R::viewTilt] = 1.0 / (0.1 * lens * w);
    pixel[R::cameraDistance] = distance / (0.5 * w);
    pixel[R::lensZoom] = lens / (0.5 * w);
    pixel[R::lightAzimuth] = 0.2;
    pixel[R::lightHeight] = 0.004;
    stepPixels = 0.0;
    for (size_t i = 0; i < records.size(); ++i)
    {
        // Measured before arrive, so that the final snap does not count as glide speed.
        stepPixels = std::max (stepPixels, std::abs (records[i].current - stepStart[i]) / pixel[i]);
        if (std::abs (records[i].remaining()) < 0.25 * pixel[i])
            records[i].arrive();
    }
}

bool MicroscopeRenderState::takeDataChange()
{
    const auto changed = sceneMissing || inputs.dataSerial != dataSeen;
    dataSeen = inputs.dataSerial;
    sceneMissing = false;
    return changed;
}

bool MicroscopeRenderState::checkMotion()
{
    bool moving = false;
    for (auto& r : records)
    {
        // No early exit: every record's snap flag must be cleared.
        moving = r.isMoving() || moving;
        r.snapped = false;
    }
    return moving;
}
