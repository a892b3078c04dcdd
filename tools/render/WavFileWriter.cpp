/*
 * Frames pass through the CheckedWavWriter into the StagedFile's stream. The order is open, write,
 * commit, since the latter two use the writer a successful open creates.
 */
#include "WavFileWriter.h"

bool WavFileWriter::open (double sampleRate, int channels, juce::int64 frames, juce::String& error)
{
    if (! file.open (error))
        return false;
    wav = std::make_unique<CheckedWavWriter> (file.stream(), sampleRate, channels, frames);
    if (! wav->opened())
        error = file.describeFailure();
    return wav->opened();
}

bool WavFileWriter::write (const juce::AudioBuffer<float>& buffer, int start, int frames, juce::String& error)
{
    if (wav->write (buffer, start, frames))
        return true;
    error = file.describeFailure();
    return false;
}

bool WavFileWriter::commit (juce::String& error, const std::function<juce::String()>& placedLine)
{
    // The writer finishes first; where that fails, the staged file is not committed.
    if (wav->finish())
        return file.commit (error, placedLine);
    error = file.describeFailure();
    return false;
}
