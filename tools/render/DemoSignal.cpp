#include "DemoSignal.h"

#include <cstdio>

#include "WavFile.h"
#include "WavFileWriter.h"

namespace demo
{
juce::AudioBuffer<float> makeProgramme (double sampleRate, double seconds)
{
    const int frames = (int) std::ceil (sampleRate * seconds);
    juce::AudioBuffer<float> buffer (2, frames);
    juce::Random noise (20261212);
    const double fade = juce::jmin (0.05 * sampleRate, frames / 4.0);
    double sweepPhase = 0.0;

    for (int i = 0; i < frames; ++i)
    {
        const double t = i / sampleRate;
        const double envelope = juce::jmin (1.0, i / fade, (frames - 1 - i) / fade);
        // a sweep from 40 Hz to 12 kHz over the whole programme on the left, chords on the right
        const double sweepHz = 40.0 * std::pow (300.0, t / seconds);
        sweepPhase += juce::MathConstants<double>::twoPi * sweepHz / sampleRate;
        const double chord = std::sin (juce::MathConstants<double>::twoPi * 220.0 * t)
                             + 0.5 * std::sin (juce::MathConstants<double>::twoPi * 277.18 * t)
                             + 0.25 * std::sin (juce::MathConstants<double>::twoPi * 3520.0 * t);
        const double hiss = noise.nextDouble() * 2.0 - 1.0;
        buffer.setSample (0, i, (float) (envelope * (0.35 * std::sin (sweepPhase) + 0.05 * hiss)));
        buffer.setSample (1, i, (float) (envelope * (0.2 * chord + 0.05 * hiss)));
    }
    return buffer;
}

bool writeProgramme (const juce::File& file, double sampleRate, double seconds, juce::String& error)
{
    if (! (sampleRate >= wav::lowestRate && sampleRate <= wav::highestRate) || ! (seconds > 0.0 && seconds <= 3600.0))
    {
        error = "the programme needs a rate of " + juce::String (wav::lowestRate, 0) + " to "
                + juce::String (wav::highestRate, 0) + " Hz and 0 to 3600 seconds";
        return false;
    }
    const auto programme = makeProgramme (sampleRate, seconds);
    WavFileWriter writer (file);
    if (! writer.open (sampleRate, 2, error) || ! writer.write (programme, 0, programme.getNumSamples(), error)
        || ! writer.commit (error))
        return false;
    std::printf ("wrote %s: %d frames, 2 channels, %.0f Hz\n", file.getFullPathName().toRawUTF8(),
                 programme.getNumSamples(), sampleRate);
    return true;
}

bool inspect (const juce::File& file, juce::String& error)
{
    auto reader = wav::openForReading (file, error);
    if (reader == nullptr)
        return false;

    const int channels = (int) reader->numChannels;
    constexpr int block = 8192;
    juce::AudioBuffer<float> buffer (channels, block);
    bool finite = true;
    float peak = 0.0f;
    for (juce::int64 pos = 0; pos < reader->lengthInSamples; pos += block)
    {
        const int frames = (int) juce::jmin<juce::int64> (block, reader->lengthInSamples - pos);
        reader->read (&buffer, 0, frames, pos, true, true);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < frames; ++i)
            {
                const float x = buffer.getSample (ch, i);
                finite = finite && std::isfinite (x);
                peak = std::isfinite (x) ? juce::jmax (peak, std::abs (x)) : peak;
            }
    }
    std::printf ("frames=%lld channels=%d rate=%.0f peak=%.6f finite=%s\n", (long long) reader->lengthInSamples,
                 channels, reader->sampleRate, peak, finite ? "yes" : "no");
    return true;
}
} // namespace demo
