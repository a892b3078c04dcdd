#include "CheckedWavWriter.h"

#include <sndfile.h>

// libsndfile's output: passes everything on to the destination and notes a write or a
// seek that failed, which libsndfile does not report when it rewrites the header on closing.
class CheckedWavWriter::Output
{
public:
    explicit Output (juce::OutputStream& d) : destination (d) {}

    bool failed() const { return failure; }

    SNDFILE* open (SF_INFO& info)
    {
        static SF_VIRTUAL_IO calls { length, seek, read, write, tell };
        return sf_open_virtual (&calls, SFM_WRITE, &info, this);
    }

private:
    juce::OutputStream& destination;
    sf_count_t end = 0; // the furthest byte written
    bool failure = false;

    static Output& of (void* self) { return *static_cast<Output*> (self); }

    bool note (bool ok)
    {
        failure = failure || ! ok;
        return ok;
    }

    static sf_count_t length (void* self) { return of (self).end; }
    static sf_count_t tell (void* self) { return of (self).destination.getPosition(); }
    static sf_count_t read (void*, sf_count_t, void*) { return 0; }

    static sf_count_t seek (sf_count_t offset, int whence, void* self)
    {
        auto& output = of (self);
        const auto base = whence == SEEK_CUR ? output.destination.getPosition() : whence == SEEK_END ? output.end : 0;
        return output.note (output.destination.setPosition (base + offset)) ? output.destination.getPosition() : -1;
    }

    static sf_count_t write (const void* data, sf_count_t bytes, void* self)
    {
        auto& output = of (self);
        if (! output.note (output.destination.write (data, (size_t) bytes)))
            return 0;
        output.end = juce::jmax (output.end, (sf_count_t) output.destination.getPosition());
        return bytes;
    }
};

namespace
{
// The largest data chunk a RIFF file's 32-bit sizes can tell, with room for the header.
constexpr juce::int64 riffDataBytes = 0xffffffffLL - 4096;
} // namespace

CheckedWavWriter::CheckedWavWriter (juce::OutputStream& destination, double sampleRate, int channelCount,
                                    juce::int64 frames)
    : output (std::make_unique<Output> (destination)), channels (channelCount)
{
    const bool large = frames * channels * (juce::int64) sizeof (float) > riffDataBytes;
    SF_INFO info {};
    info.samplerate = juce::roundToInt (sampleRate);
    info.channels = channels;
    info.format = (large ? SF_FORMAT_RF64 : SF_FORMAT_WAVEX) | SF_FORMAT_FLOAT;
    file = output->open (info);
    // A peak chunk carries the time of writing, and two renders of one state would differ.
    // libsndfile adds one to a float WAV unless told not to; to an RF64 file only when
    // asked, and 1.2.0 takes the request to leave it out as one to add it.
    if (file != nullptr && ! large)
        sf_command (file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

CheckedWavWriter::~CheckedWavWriter()
{
    if (file != nullptr)
        sf_close (file);
}

bool CheckedWavWriter::opened() const { return file != nullptr && ! output->failed(); }

bool CheckedWavWriter::write (const juce::AudioBuffer<float>& buffer, int start, int frames)
{
    if (! opened())
        return false;
    interleaved.resize ((size_t) frames * (size_t) channels);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < frames; ++i)
            interleaved[(size_t) i * (size_t) channels + (size_t) ch] = buffer.getSample (ch, start + i);
    return sf_writef_float (file, interleaved.data(), frames) == frames && ! output->failed();
}

bool CheckedWavWriter::finish()
{
    const bool wasOpen = opened();
    // The header gets its length when the file closes.
    const bool closed = file != nullptr && sf_close (file) == 0;
    file = nullptr;
    return wasOpen && closed && ! output->failed();
}
