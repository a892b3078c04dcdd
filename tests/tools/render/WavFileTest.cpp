#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/TempConfigDir.h"
#include "support/WavHeader.h"
#include "tools/render/WavFile.h"

namespace
{
constexpr int frames = 48000;

// The descriptor this process holds open on the file; -1 when none.
int descriptorOf (const juce::File& file)
{
    for (const auto& entry : juce::File ("/proc/self/fd").findChildFiles (juce::File::findFiles, false))
        if (entry.getLinkedTarget() == file)
            return entry.getFileName().getIntValue();
    return -1;
}

// Opens file as the tool does: the error given, none for a file it reads.
void expectOpenGives (const juce::File& file, const juce::String& expected)
{
    juce::String error;
    const auto reader = wav::Reader::open (file, error);
    EXPECT_EQ (error, expected);
    EXPECT_EQ (reader != nullptr, expected.isEmpty());
}

// A second of stereo float WAV, opened as the tool opens it.
class WavReaderTest : public ::testing::Test
{
protected:
    testsupport::TempConfigDir temp;
    juce::File folder = temp.root();
    juce::File file = folder.getChildFile ("in.wav");
    std::unique_ptr<wav::Reader> reader;
    juce::AudioBuffer<float> buffer { 2, frames };

    void SetUp() override
    {
        {
            std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
                file.createOutputStream().release(), 48000.0, 2, 32, {}, 0));
            ASSERT_NE (writer, nullptr);
            buffer.clear();
            ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, frames));
        }
        juce::String error;
        reader = wav::Reader::open (file, error);
        ASSERT_NE (reader, nullptr) << error;
        ASSERT_EQ (reader->header().lengthInSamples, frames);
    }
};
} // namespace

// JUCE's reader makes silence of what it cannot read: a read that fails, or that finds
// the file cut short since it was opened, is an error with the reason instead.
TEST_F (WavReaderTest, AReadThatFailsIsAnErrorNotSilence)
{
    juce::String error;
    ASSERT_TRUE (reader->read (buffer, 0, frames / 2, error)) << error;

    // another program cuts the file short while it is read
    ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), file.getSize() / 2), 0);
    EXPECT_FALSE (reader->read (buffer, frames / 2, frames / 2, error));
    EXPECT_EQ (error, file.getFullPathName() + " was cut short while being read");
}

// The descriptor fails every read from here on, as a disk with a bad sector does: it is
// swapped for a folder's, which the system refuses to read.
TEST_F (WavReaderTest, ADescriptorThatFailsGivesTheSystemsReason)
{
    const int descriptor = descriptorOf (file);
    ASSERT_GE (descriptor, 0);
    const int folderDescriptor = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE (folderDescriptor, 0);
    ASSERT_EQ (::dup2 (folderDescriptor, descriptor), descriptor);
    ::close (folderDescriptor);

    juce::String error;
    EXPECT_FALSE (reader->read (buffer, 0, frames, error));
    EXPECT_EQ (error, file.getFullPathName() + " cannot be read (Is a directory)");
}

// Past the end of the data the reader gives silence, which flushes the plug-in's delay.
TEST_F (WavReaderTest, ReadingPastTheEndIsSilenceNotAFailure)
{
    juce::String error;
    buffer.applyGain (0.0f);
    buffer.setSample (0, 0, 1.0f);
    EXPECT_TRUE (reader->read (buffer, frames, frames, error)) << error;
    EXPECT_EQ (buffer.getMagnitude (0, frames), 0.0f);
}

// A folder, a pipe (which a plain open would wait on for a writer) or a name that leads
// nowhere is refused with what it is, on the one descriptor the file is opened with.
TEST (WavReader, OpensOnlyARegularFileAndSaysWhatElseItFound)
{
    testsupport::TempConfigDir temp;
    const auto folder = temp.root();
    const auto pipe = folder.getChildFile ("pipe.wav");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const struct
    {
        juce::File file;
        juce::String error;
    } cases[] = {
        { folder, folder.getFullPathName() + " is a folder" },
        { pipe, pipe.getFullPathName() + " is not a regular file" },
        { folder.getChildFile ("missing.wav"), "input file not found: " + folder.getFullPathName() + "/missing.wav" },
    };
    for (const auto& c : cases)
        expectOpenGives (c.file, c.error);
}

// A header may announce up to 65535 channels: the fuzz target found that --inspect then
// asked for a buffer of 65535 channels. A count beyond what WAV files carry is refused
// before anything is allocated for it, and before JUCE lays out the channels of an
// extensible format chunk (past 128 it named speaker types that do not exist).
TEST (WavReader, RefusesMoreChannelsThanWavFilesCarry)
{
    testsupport::TempConfigDir temp;
    const auto file = temp.root().getChildFile ("in.wav");
    // one frame of 8-bit samples, so that every count fits the header's frame size
    const auto writeHeader = [&file] (int channels, bool extensible) {
        juce::MemoryOutputStream chunks, out;
        if (extensible)
        {
            chunks.write ("fmt ", 4);
            chunks.writeInt (40);
            chunks.writeShort ((short) 0xfffe);
            chunks.writeShort ((short) channels);
            chunks.writeInt (8000);
            chunks.writeInt (8000 * channels);
            chunks.writeShort ((short) channels);
            chunks.writeShort (8);
            chunks.writeShort (22); // the extension's size
            chunks.writeShort (8);  // valid bits
            chunks.writeInt (0);    // no speaker mask: discrete channels
            const juce::uint8 pcm[16] { 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71 };
            chunks.write (pcm, sizeof (pcm));
        }
        wavheader::write (out, { 1, channels, 8, channels, 8000, 1 }, chunks.getMemoryBlock());
        out.writeRepeatedByte (0x80, (size_t) channels);
        return file.replaceWithData (out.getData(), out.getDataSize());
    };
    const struct
    {
        int channels;
        bool extensible;
        juce::String error;
    } cases[] = {
        { wav::mostChannels, false, {} },
        { wav::mostChannels, true, {} },
        { wav::mostChannels + 1, false, file.getFullPathName() + " has 65 channels; WAV files of up to 64 are read" },
        { 32767, false, file.getFullPathName() + " has 32767 channels; WAV files of up to 64 are read" },
        { 200, true, file.getFullPathName() + " has 200 channels; WAV files of up to 64 are read" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.channels) + (c.extensible ? " extensible" : ""));
        ASSERT_TRUE (writeHeader (c.channels, c.extensible));
        expectOpenGives (file, c.error);
    }
}

// JUCE parses every chunk by the length it announces, those after the samples too (in an
// RF64 file past the data size its ds64 chunk gives), so a chunk that announces more than
// the file holds is refused before JUCE sees it.
TEST (WavReader, RefusesAChunkThatRunsPastTheFilesEnd)
{
    testsupport::TempConfigDir temp;
    const auto file = temp.root().getChildFile ("in.wav");
    const auto write = [&file] (juce::uint32 cueSize, bool cueAfterData, bool rf64) {
        juce::MemoryOutputStream cue, out;
        cue.write ("cue ", 4);
        cue.writeInt ((int) cueSize);
        cue.writeInt (1); // one cue point
        cue.writeRepeatedByte (0, 24);
        const int riffSize = 4 + (rf64 ? 36 : 0) + 24 + 36 + 10;
        out.write (rf64 ? "RF64" : "RIFF", 4);
        out.writeInt (rf64 ? -1 : riffSize);
        out.write ("WAVE", 4);
        if (rf64)
        {
            out.write ("ds64", 4);
            out.writeInt (28);
            out.writeInt64 (riffSize);
            out.writeInt64 (2); // the data size
            out.writeInt64 (1); // the frames
            out.writeInt (0);
        }
        out.write ("fmt ", 4);
        out.writeInt (16);
        out.writeShort (1);
        out.writeShort (1);
        out.writeInt (8000);
        out.writeInt (16000);
        out.writeShort (2);
        out.writeShort (16);
        if (! cueAfterData)
            out << cue.getMemoryBlock();
        out.write ("data", 4);
        out.writeInt (rf64 ? -1 : 2);
        out.writeShort (0);
        if (cueAfterData)
            out << cue.getMemoryBlock();
        return file.replaceWithData (out.getData(), out.getDataSize());
    };
    const auto cutShort = [&file] (juce::uint32 size, int held) {
        return file.getFullPathName() + " is cut short: its \"cue \" chunk announces " + juce::String (size)
               + " bytes, the file holds " + juce::String (held);
    };
    const struct
    {
        juce::uint32 cueSize;
        bool cueAfterData, rf64;
        juce::String error;
    } cases[] = {
        { 28, false, false, {} },
        { 0x421df8ffu, false, false, cutShort (1109260543, 38) },
        { 28, true, false, {} },
        { 1000, true, false, cutShort (1000, 28) },
        { 28, true, true, {} },
        { 1000, true, true, cutShort (1000, 28) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.cueSize) + (c.cueAfterData ? " after the data" : " before the data")
                      + (c.rf64 ? ", RF64" : ""));
        ASSERT_TRUE (write (c.cueSize, c.cueAfterData, c.rf64));
        expectOpenGives (file, c.error);
    }
}
