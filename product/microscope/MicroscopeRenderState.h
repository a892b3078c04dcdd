#pragma once

#include "product/microscope/EasedValue.h"
#include "product/microscope/MicroscopeInputs.h"

// What the OpenGL thread owns between frames: the eased current values, the frame's copy of
// the inputs, and the lights and materials it draws with. Only the OpenGL thread touches it.
class MicroscopeRenderState
{
public:
    MicroscopeRenderState();

    // Takes a frame's copy of the inputs: new targets, pending jumps, new light colours.
    void takeInputs (const MicroscopeInputs& copy);

    // The smoothing constants a new context starts with; every record arrives at once.
    void applySmoothingConstants();
    void snapToTargets();

    // The camera follows the zoom: by distance in dolly mode, by lens in zoom mode.
    void setCameraTargets();

    // One smoothing step over elapsedSeconds since the last, with the smoothing clock at
    // clockSeconds (capped at one second).
    void step (double clockSeconds, double elapsedSeconds);

    // Ends each glide whose rest would move the picture by less than a quarter of a pixel
    // of a view widthPixels wide: the record takes its target, and frames can stop. Also
    // measures how far the last step moved the picture.
    void arriveWithin (double widthPixels);

    // The most any record's last step moved the picture, in pixels (as arriveWithin saw it).
    double lastStepPixels() const { return stepPixels; }

    // True once for each new hand-in of disc data, and once after sceneLost.
    bool takeDataChange();
    // A new context starts with empty scene meshes: its first frame builds them even when
    // no new data came with it.
    void sceneLost() { sceneMissing = true; }

    // True when a record still moves or was snapped since the last check; clears the snaps.
    bool checkMotion();

    EasedValue& record (MicroscopeInputs::Record r) { return records[(size_t) r]; }
    const EasedValue& record (MicroscopeInputs::Record r) const { return records[(size_t) r]; }

    MicroscopeInputs inputs;
    std::array<LightRecord, 4> lights {};
    std::array<MaterialRecord, 4> materials {};

private:
    std::array<EasedValue, MicroscopeInputs::recordCount> records {};
    std::array<double, MicroscopeInputs::recordCount> stepStart {};
    double stepPixels = 0.0;
    std::array<std::uint64_t, MicroscopeInputs::recordCount> jumpsSeen {};
    std::uint64_t lightsSeen = 0;
    std::uint64_t dataSeen = 0;
    bool sceneMissing = false;
};
