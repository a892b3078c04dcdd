#include "CheckedWavWriter.h"

// Passes everything on to the destination and notes a write or seek that failed. The WAV
// writer owns and deletes it; the destination stays with the caller.
class CheckedWavWriter::FailureWatch final : public juce::OutputStream
{
public:
    FailureWatch (juce::OutputStream& d, bool& f) : destination (d), failed (f) {}

    void flush() override { destination.flush(); }
    bool setPosition (juce::int64 position) override { return note (destination.setPosition (position)); }
    juce::int64 getPosition() override { return destination.getPosition(); }
    bool write (const void* data, size_t bytes) override { return note (destination.write (data, bytes)); }

private:
    juce::OutputStream& destination;
    bool& failed;

    bool note (bool ok)
    {
        failed = failed || ! ok;
        return ok;
    }
};

CheckedWavWriter::CheckedWavWriter (juce::OutputStream& destination, double sampleRate, int channels)
{
    auto watch = std::make_unique<FailureWatch> (destination, failed);
    juce::WavAudioFormat format;
    writer.reset (format.createWriterFor (watch.get(), sampleRate, (unsigned int) channels, 32, {}, 0));
    if (writer != nullptr)
        watch.release(); // the writer owns it now
}

CheckedWavWriter::~CheckedWavWriter() = default;

bool CheckedWavWriter::write (const juce::AudioBuffer<float>& buffer, int start, int frames)
{
    return opened() && writer->writeFromAudioSampleBuffer (buffer, start, frames) && ! failed;
}

bool CheckedWavWriter::finish()
{
    const bool wasOpen = opened();
    // The header gets its length when the writer closes.
    writer.reset();
    return wasOpen && ! failed;
}
