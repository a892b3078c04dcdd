#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <juce_audio_processors/juce_audio_processors.h>

#include "support/FakePlayHead.h"
#include "support/HostRender.h"

namespace editorbench
{
// The audio thread renders 256-frame blocks of noise at 48 kHz pace, as a host playing a
// programme does, with its transport rolling, and keeps its slowest block.
class PacedAudio
{
public:
    explicit PacedAudio (juce::AudioProcessor& p) : processor (p)
    {
        processor.prepareToPlay (48000.0, 256);
        processor.setPlayHead (&playHead);
        thread = std::thread ([this] { run(); });
    }

    ~PacedAudio()
    {
        running = false;
        thread.join();
        processor.setPlayHead (nullptr);
    }

    void resetWorst() { worstMicros = 0; }
    double worstMs() const { return worstMicros.load() / 1000.0; }

private:
    using Clock = std::chrono::steady_clock;

    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (4);
        const auto period = std::chrono::microseconds (5333);
        auto next = Clock::now();

        while (running)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (c, i, (random.nextFloat() - 0.5f) * 0.5f);

            const auto start = Clock::now();
            testsupport::renderAsHost (processor, buffer, midi);
            playHead.seconds += 256.0 / 48000.0;
            const auto micros = std::chrono::duration_cast<std::chrono::microseconds> (Clock::now() - start).count();
            worstMicros = std::max<long> (worstMicros.load(), (long) micros);
            next += period;
            std::this_thread::sleep_until (next);
        }
    }

    juce::AudioProcessor& processor;
    testsupport::FakePlayHead playHead; // read and moved on the audio thread only
    std::atomic<bool> running { true };
    std::atomic<long> worstMicros { 0 };
    std::thread thread;
};
} // namespace editorbench
