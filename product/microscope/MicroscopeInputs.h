#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include <juce_core/juce_core.h>

#include "product/microscope/MicroscopeLighting.h"

// Everything the OpenGL thread reads of what the message thread sets: the message thread
// writes it under the microscope's lock, and each frame starts by copying it under the
// same lock, so a frame never sees half a change.
struct MicroscopeInputs
{
    // The eased view records, in the order the renderer steps them.
    enum Record
    {
        viewCentreRadius,
        discRotation,
        viewTilt,
        cameraDistance,
        lensZoom,
        lightAzimuth,
        lightHeight,
        recordCount
    };

    // A record's target, and its latest jump: a new serial makes the renderer set the
    // record's current value to jumpValue once instead of gliding there.
    struct Target
    {
        double target = 0.0;
        std::uint64_t jumpSerial = 0;
        double jumpValue = 0.0;
    };

    // One heat-map zone as the disc-model shader takes it: the band edges t0, t1, t3, t4
    // and the three colours as ARGB.
    struct Zone
    {
        std::array<float, 4> thresholds {};
        std::uint32_t cold = 0xffffffff, normal = 0xffffffff, hot = 0xffffffff;
    };

    std::array<Target, recordCount> targets {};
    int width = 0, height = 0; // the component's size in logical pixels
    bool grooveMode = true;
    bool wireframe = false;
    bool dollyMode = false;
    float zoom = 32.0f;
    float magnification = 1.0f;
    int heatMapMode = 0;
    float discRadius = 0.0f;
    std::array<Zone, 4> zones {}; // excursion, groove width, velocity, land

    // The key lights (1 and 2) and the materials the light colours set (0 and 2); a new
    // serial makes the renderer take them over its own copies.
    std::array<LightRecord, 2> keyLights {};
    MaterialRecord lacquer, spindle;
    std::uint64_t lightSerial = 0;

    // Counts the hand-ins of new disc data; a new count makes the frame rebuild the scene
    // meshes with the disc radius published beside it.
    std::uint64_t dataSerial = 0;
};

// The one place the inputs cross between the threads: the message thread publishes a whole
// set, a frame copies the latest whole set, both under the microscope's lock.
class MicroscopeInputChannel
{
public:
    explicit MicroscopeInputChannel (juce::CriticalSection& microscopeLock) : lock (microscopeLock) {}

    void publish (const MicroscopeInputs& inputs)
    {
        {
            const juce::ScopedLock sl (lock);
            shared = inputs;
        }
        {
            const std::lock_guard<std::mutex> guard (signal);
            ++count;
        }
        published.notify_all();
    }

    MicroscopeInputs latest() const
    {
        const juce::ScopedLock sl (lock);
        return shared;
    }

    // How many times inputs were published so far.
    std::uint64_t publications() const
    {
        const std::lock_guard<std::mutex> guard (signal);
        return count;
    }

    // Waits until inputs are published after the first `seen` ones, or until the deadline.
    void waitForPublication (std::uint64_t seen, std::chrono::steady_clock::time_point deadline) const
    {
        std::unique_lock<std::mutex> guard (signal);
        published.wait_until (guard, deadline, [this, seen] { return count != seen; });
    }

private:
    juce::CriticalSection& lock;
    MicroscopeInputs shared;
    mutable std::mutex signal;
    mutable std::condition_variable published;
    std::uint64_t count = 0;
};
