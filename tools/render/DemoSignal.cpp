/*
 * Makes a stereo test signal, writes it to a WAV file, and measures a WAV file. Programme keeps
 * its frame count, sweep phase and noise generator between calls, so successive blocks join
 * without a break; writeProgramme pulls blocks until it gets 0 and only then commits. inspect
 * reads its file in blocks and prints one line of findings.
 */
#include "DemoSignal.h"

#include "Interruption.h"
#include "StandardOutput.h"
#include "WavFile.h"
#include "WavFileWriter.h"

namespace demo
{
// Rounding up gives at least one frame for a positive length, so fade is not zero. The fade is 50
// ms, capped at a quarter of the programme: at 48 kHz, 10 s gives 2400 frames, while 0.1 s (4800
// frames) gives 1200.
Programme::Programme (double rate, double seconds)
    : sampleRate (rate), duration (seconds), frames ((juce::int64) std::ceil (rate * seconds)),
      fade (juce::jmin (0.05 * rate, (double) frames / 4.0))
{
}

int Programme::next (juce::AudioBuffer<float>& block)
{
    const int count = (int) juce::jmin<juce::int64> (block.getNumSamples(), frames - made);
    for (int n = 0; n < count; ++n, ++made)
    {
        const double t = (double) made / sampleRate;
        // Zero on the first and the last frame, 1 between the fades.
        const double envelope = juce::jmin (1.0, (double) made / fade, (double) (frames - 1 - made) / fade);
        // a sweep from 40 Hz to 12 kHz over the whole programme on the left, chords on the right
        const double sweepHz = 40.0 * std::pow (300.0, t / duration);
        // The frequency changes with each frame, so the phase is summed step by step; the sine of
        // 2 pi * sweepHz * t would run at the wrong pitch.
        sweepPhase += juce::MathConstants<double>::twoPi * sweepHz / sampleRate;
        const double chord = std::sin (juce::MathConstants<double>::twoPi * 220.0 * t)
                             + 0.5 * std::sin (juce::MathConstants<double>::twoPi * 277.18 * t)
                             + 0.25 * std::sin (juce::MathConstants<double>::twoPi * 3520.0 * t);
        const double hiss = noise.nextDouble() * 2.0 - 1.0;
        // Neither side can pass 0.4: 0.35 + 0.05 here, 0.2 * 1.75 + 0.05 on the right.
        block.setSample (0, n, (float) (envelope * (0.35 * std::sin (sweepPhase) + 0.05 * hiss)));
        block.setSample (1, n, (float) (envelope * (0.2 * chord + 0.05 * hiss)));
    }
    return count;
}

bool writeProgramme (const juce::File& file, double sampleRate, double seconds, juce::String& error)
{
    // Written as negated ranges so that a NaN, which fails these comparisons, is refused too.
    if (! (sampleRate >= wav::lowestRate && sampleRate <= wav::highestRate) || ! (seconds > 0.0 && seconds <= 3600.0))
    {
        error = "the programme needs a rate of " + juce::String (wav::lowestRate, 0) + " to "
                + juce::String (wav::highestRate, 0) + " Hz and 0 to 3600 seconds";
        return false;
    }
    Programme programme (sampleRate, seconds);
    juce::AudioBuffer<float> block (2, 65536);
    WavFileWriter writer (file);
    if (! writer.open (sampleRate, 2, programme.length(), error))
        return false;
    for (int frames; (frames = programme.next (block)) > 0;)
        if (Interruption::stop (error) || ! writer.write (block, 0, frames, error))
            return false;
    return writer.commit (error, [&]
                          {
                              return "wrote " + file.getFullPathName()
                                     + juce::String::formatted (": %lld frames, 2 channels, %.0f Hz",
                                                                (long long) programme.length(), sampleRate);
                          });
}

bool inspect (const juce::File& file, juce::String& error)
{
    auto reader = wav::Reader::open (file, error);
    if (reader == nullptr)
        return false;

    const auto& header = reader->header();
    const int channels = header.channels;
    constexpr int block = 8192;
    juce::AudioBuffer<float> buffer (channels, block);
    bool finite = true;
    float peak = 0.0f;
    // The last block may be short: 20000 frames are read as 8192, 8192 and 3616.
    for (juce::int64 pos = 0; pos < header.frames; pos += block)
    {
        const int frames = (int) juce::jmin<juce::int64> (block, header.frames - pos);
        if (Interruption::stop (error) || ! reader->read (buffer, pos, frames, error))
            return false;
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < frames; ++i)
            {
                const float x = buffer.getSample (ch, i);
                finite = finite && std::isfinite (x);
                // Infinities and NaNs are left out, so the peak tells of the finite samples only.
                peak = std::isfinite (x) ? juce::jmax (peak, std::abs (x)) : peak;
            }
    }
    StandardOutput::print (juce::String::formatted ("frames=%lld channels=%d rate=%.0f peak=%.6f finite=",
                                                    (long long) header.frames, channels, header.sampleRate, (double) peak)
                           + (finite ? "yes" : "no"));
    // Non-finite samples show in the printed line but do not make the call fail.
    return true;
}
} // namespace demo
