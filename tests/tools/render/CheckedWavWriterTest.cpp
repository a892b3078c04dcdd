#include <gtest/gtest.h>

#include <map>
#include <sndfile.h>

#include "support/WavChunks.h"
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
// The chunks of a RIFF or RF64 file, by id.
std::map<juce::String, juce::MemoryBlock> chunksOf (const juce::MemoryBlock& file)
{
    std::map<juce::String, juce::MemoryBlock> chunks;
    juce::MemoryInputStream in (file, false);
    in.skipNextBytes (12);
    while (in.getNumBytesRemaining() >= 8)
    {
        char id[4];
        in.read (id, 4);
        const auto size = (juce::int64) (juce::uint32) in.readInt();
        juce::MemoryBlock payload;
        in.readIntoMemoryBlock (payload, (ssize_t) juce::jmin<juce::int64> (size, in.getNumBytesRemaining()));
        in.skipNextBytes (size & 1);
        chunks[juce::String (id, 4)] = payload;
    }
    return chunks;
}
} // namespace

// Float samples need the format chunk's extension and the frame count (a fact chunk, in
// an RF64 file the ds64 chunk), which libsndfile writes; audio beyond what 32-bit sizes
// tell goes to an RF64 file. Neither carries a peak chunk, whose time of writing would
// make two renders of one state differ.
TEST (CheckedWavWriter, WritesAFloatWavAsLibsndfileWritesIt)
{
    const struct
    {
        const char* name;
        juce::int64 framesAnnounced;
        int container;
        const char* countChunk;
        int countOffset;
    } cases[] = { { "fits in RIFF", frames, SF_FORMAT_WAVEX, "fact", 0 },
                  { "beyond 4 GB", 1LL << 30, SF_FORMAT_RF64, "ds64", 16 } };
    const auto audio = ramp();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CrampedStream stream (1 << 20, true);
        {
            CheckedWavWriter writer (stream, rate, 2, c.framesAnnounced);
            ASSERT_TRUE (writer.opened());
            ASSERT_TRUE (writer.write (audio, 0, 600));
            ASSERT_TRUE (writer.write (audio, 600, frames - 600));
            ASSERT_TRUE (writer.finish());
        }
        juce::TemporaryFile written (".wav");
        ASSERT_TRUE (written.getFile().replaceWithData (stream.getData(), stream.getDataSize()));
        SF_INFO info {};
        auto* file = sf_open (written.getFile().getFullPathName().toRawUTF8(), SFM_READ, &info);
        ASSERT_NE (file, nullptr) << sf_strerror (nullptr);
        std::vector<float> read ((size_t) frames * 2);
        EXPECT_EQ (sf_readf_float (file, read.data(), frames), frames);
        sf_close (file);
        EXPECT_EQ (info.format, c.container | SF_FORMAT_FLOAT);
        EXPECT_EQ (info.frames, frames);
        EXPECT_EQ (info.samplerate, (int) rate);
        EXPECT_EQ (read.back(), audio.getSample (1, frames - 1));

        const auto chunks = chunksOf (stream.getMemoryBlock());
        const auto format = wavchunks::fmt ({ 0xfffe, 2, (juce::uint32) rate, 32, 8, {}, 3 });
        ASSERT_EQ (chunks.count ("fmt "), 1u);
        EXPECT_EQ (chunks.at ("fmt "), juce::MemoryBlock (format.begin() + 8, format.getSize() - 8)); // past id and size
        ASSERT_EQ (chunks.count (c.countChunk), 1u);
        const auto& count = chunks.at (c.countChunk);
        ASSERT_GE (count.getSize(), (size_t) c.countOffset + 4);
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (count.begin() + c.countOffset), (juce::uint32) frames);
        EXPECT_EQ (chunks.count ("PEAK"), 0u);
    }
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
        // libsndfile goes back to the header as it opens the file
        { "no seeking back to the header", 1 << 20, false, false, false },
    };
    const auto audio = ramp();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CrampedStream stream (c.capacity, c.seekable);
        CheckedWavWriter writer (stream, rate, 2, frames);
        EXPECT_EQ (writer.opened(), c.opens);
        const bool written = writer.write (audio, 0, 600) && writer.write (audio, 600, frames - 600);
        EXPECT_EQ (written, c.writes);
        EXPECT_FALSE (writer.finish());
    }
}
