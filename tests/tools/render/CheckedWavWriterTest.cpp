#include <gtest/gtest.h>

#include "tools/render/CheckedWavWriter.h"

namespace
{
constexpr double rate = 48000.0;
constexpr int frames = 1000;

// A stream on a disk that fills up after a number of bytes, or on which nothing can seek
// back (a pipe): a write past the end is cut short and fails, as a file system's is.
class CrampedStream final : public juce::MemoryOutputStream
{
public:
    CrampedStream (size_t capacityBytes, bool seekable) : capacity (capacityBytes), canSeek (seekable) {}

    bool write (const void* data, size_t bytes) override
    {
        const auto room = capacity - juce::jmin (capacity, (size_t) getPosition());
        juce::MemoryOutputStream::write (data, juce::jmin (bytes, room));
        return bytes <= room;
    }

    bool setPosition (juce::int64 position) override
    {
        return (canSeek || position == getPosition()) && juce::MemoryOutputStream::setPosition (position);
    }

private:
    size_t capacity;
    bool canSeek;
};

juce::AudioBuffer<float> ramp()
{
    juce::AudioBuffer<float> buffer (2, frames);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (ch, i, (float) i / frames);
    return buffer;
}
} // namespace

TEST (CheckedWavWriter, WritesAFloatWavThatReadsBackWhole)
{
    CrampedStream stream (1 << 20, true);
    const auto audio = ramp();
    {
        CheckedWavWriter writer (stream, rate, 2);
        ASSERT_TRUE (writer.opened());
        ASSERT_TRUE (writer.write (audio, 0, 600));
        ASSERT_TRUE (writer.write (audio, 600, frames - 600));
        ASSERT_TRUE (writer.finish());
    }
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::MemoryInputStream (stream.getMemoryBlock(), true), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, frames);
    EXPECT_TRUE (reader->usesFloatingPointData);
    juce::AudioBuffer<float> read (2, frames);
    reader->read (&read, 0, frames, 0, true, true);
    EXPECT_EQ (read.getSample (1, frames - 1), audio.getSample (1, frames - 1));
}

// Every failing write shows, the one in the header that closing writes included.
TEST (CheckedWavWriter, ReportsEveryWriteThatFails)
{
    const struct
    {
        const char* name;
        size_t capacity;
        bool seekable;
        bool opens, writes;
    } cases[] = {
        { "no room for the header", 10, true, false, false },
        { "full in the second block", 100 + 8 * 800, true, true, false },
        { "no seeking back to the header", 1 << 20, false, true, true },
    };
    const auto audio = ramp();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CrampedStream stream (c.capacity, c.seekable);
        CheckedWavWriter writer (stream, rate, 2);
        EXPECT_EQ (writer.opened(), c.opens);
        const bool written = writer.write (audio, 0, 600) && writer.write (audio, 600, frames - 600);
        EXPECT_EQ (written, c.writes);
        EXPECT_FALSE (writer.finish());
    }
}
