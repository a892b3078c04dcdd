#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include "support/TempConfigDir.h"
#include "support/WavChunks.h"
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
        ASSERT_EQ (reader->header().frames, frames);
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

namespace
{
using wavchunks::Bytes;

// The frames a reader opened on bytes gives, interleaved; the error when it is refused.
struct Outcome
{
    std::vector<float> frames;
    juce::String error;
};

Outcome readWhole (const juce::File& file, const Bytes& bytes)
{
    EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    Outcome outcome;
    const auto reader = wav::Reader::open (file, outcome.error);
    if (reader == nullptr)
        return outcome;
    const auto& header = reader->header();
    juce::AudioBuffer<float> buffer (header.channels, (int) header.frames);
    if (! reader->read (buffer, 0, (int) header.frames, outcome.error))
        return outcome;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            outcome.frames.push_back (buffer.getSample (ch, i));
    return outcome;
}
} // namespace

// A header may announce up to 65535 channels: the fuzz target found that --inspect then
// asked for a buffer of 65535 channels. A count beyond what WAV files carry is refused
// before anything is allocated for it; libsndfile refuses beyond 1024 with its reason.
TEST (WavReader, RefusesMoreChannelsThanWavFilesCarry)
{
    using namespace wavchunks;
    testsupport::TempConfigDir temp;
    const auto file = temp.root().getChildFile ("in.wav");
    const auto name = file.getFullPathName();
    const struct
    {
        int channels;
        bool extensible;
        juce::String error;
    } cases[] = {
        { wav::mostChannels, false, {} },
        { wav::mostChannels, true, {} },
        { wav::mostChannels + 1, false, name + " has 65 channels; WAV files of up to 64 are read" },
        { 200, true, name + " has 200 channels; WAV files of up to 64 are read" },
        { 32767, false, name + " cannot be read as WAV: Too many channels specified" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.channels) + (c.extensible ? " extensible" : ""));
        // one frame of 8-bit samples
        const auto bytes = riff ({ fmt ({ c.extensible ? 0xfffe : 1, c.channels, 8000, 8, c.channels }),
                                   chunk ("data", samples (std::vector<double> ((size_t) c.channels, 0.5), 8, false)) });
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        expectOpenGives (file, c.error);
    }
}

// Every encoding the tool takes, in RIFF and RF64 files, plain and extensible, gives the
// samples it holds.
TEST (WavReader, ReadsEveryEncodingItTakes)
{
    using namespace wavchunks;
    testsupport::TempConfigDir temp;
    const auto file = temp.root().getChildFile ("in.wav");
    const std::vector<double> values { 0.5, -0.5, 0.25, -0.25, 0.125, -1.0 };
    const auto data = [&values] (int bits, bool floating) { return chunk ("data", samples (values, bits, floating)); };
    const struct
    {
        const char* name;
        Bytes bytes;
        int channels;
    } cases[] = {
        { "8-bit", riff ({ fmt ({ 1, 2, 8000, 8, 2 }), data (8, false) }), 2 },
        { "16-bit", riff ({ fmt ({}), data (16, false) }), 2 },
        { "24-bit mono", riff ({ fmt ({ 1, 1, 44100, 24, 3 }), data (24, false) }), 1 },
        { "32-bit", riff ({ fmt ({ 1, 2, 8000, 32, 8 }), data (32, false) }), 2 },
        { "float", riff ({ fmt ({ 3, 2, 96000, 32, 8 }), data (32, true) }), 2 },
        { "extensible 24-bit", riff ({ fmt ({ 0xfffe, 2, 8000, 24, 6, {}, 1 }), data (24, false) }), 2 },
        { "extensible float", riff ({ fmt ({ 0xfffe, 1, 8000, 32, 4, {}, 3 }), data (32, true) }), 1 },
        { "chunks around the data",
          riff ({ chunk ("JUNK", Bytes (3)), fmt ({}), listInfo(), data (16, false), chunk ("fact", Bytes (4)) }), 2 },
        { "RF64", rf64 ({ ds64 (72, 12, 6), fmt ({ 1, 1, 8000, 16, 2 }), rf64Data (samples (values, 16, false)) }), 1 },
        { "RF64 extensible float",
          rf64 ({ ds64 (100, 24, 3), fmt ({ 0xfffe, 2, 8000, 32, 8, {}, 3 }), rf64Data (samples (values, 32, true)) }), 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto outcome = readWhole (file, c.bytes);
        EXPECT_EQ (outcome.error, juce::String());
        ASSERT_EQ (outcome.frames.size(), values.size());
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ (outcome.frames[i], (float) values[i]) << i;
    }
}

// What libsndfile refuses is refused with its reason; what it reads but the tool does
// not take, with what was found. The damaged files JUCE's reader crashed or looped on,
// or read as uninitialised samples or a wrong length, are refused or read whole.
TEST (WavReader, RefusesWithTheReasonOrReadsWhole)
{
    using namespace wavchunks;
    testsupport::TempConfigDir temp;
    const auto file = temp.root().getChildFile ("in.wav");
    const auto name = file.getFullPathName();
    const auto formats = "; the render reads 8, 16, 24 and 32-bit integer and 32-bit float WAV files";
    const auto eight = samples ({ 0.5, -0.5, 0.25, -0.25 }, 16, false);
    juce::MemoryOutputStream aiff;
    {
        juce::AudioBuffer<float> silence (1, 4);
        silence.clear();
        std::unique_ptr<juce::AudioFormatWriter> writer (
            juce::AiffAudioFormat().createWriterFor (&aiff, 8000.0, 1, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (silence, 0, 4);
        writer->flush();
        writer.release(); // leaves the stream to the test
    }
    auto files = damagedFiles();
    files.push_back ({ "64-bit float", riff ({ fmt ({ 3, 2, 8000, 64, 16 }), chunk ("data", Bytes (64)) }) });
    // 24-bit samples in frames of 4 bytes each, which libsndfile would read as frames of 3
    files.push_back ({ "padded", riff ({ fmt ({ 1, 2, 8000, 24, 8 }), chunk ("data", samples (std::vector<double> (16, 0.25), 32, false)) }) });
    files.push_back ({ "u-law", riff ({ fmt ({ 7, 1, 8000, 8, 1 }), chunk ("data", Bytes (8)) }) });
    files.push_back ({ "AIFF", aiff.getMemoryBlock() });
    files.push_back ({ "cut short", riff ({ fmt ({}), chunk ("data", eight, 80) }) });
    std::vector<Bytes> comments { Bytes ("INFO", 4) };
    for (int i = 0; i < 300; ++i)
        comments.push_back (chunk ("ICMT", Bytes ("a comment", 9)));
    files.push_back ({ "cut short behind a long list", riff ({ fmt ({}), chunk ("LIST", join (comments)), chunk ("data", eight, 80) }) });
    files.push_back ({ "RF64 cut short", rf64 ({ ds64 (100, 80, 20), fmt ({}), rf64Data (eight) }) });
    files.push_back ({ "not a sound file", Bytes ("RIFF\x04\0\0\0WAVE", 12) });
    const auto unread = name + " cannot be read as WAV: ";
    const std::map<juce::String, juce::String> refusals {
        { "rate-of-all-ones", unread + "Error in WAV file. No 'data' chunk marker" },
        { "no-channels", unread + "Channel count is zero" },
        { "rf64-two-ds64-list-in-audio", unread + "Error in RF64 file. No 'data' chunk marker" },
        { "format-chunk-short", unread + "Error in WAV/W64/RF64 file. Short 'fmt ' chunk" },
        { "rf64-negative-data-size", unread + "Internal error : SF_INFO struct incomplete" },
        { "odd-data-without-pad", {} }, // read whole: ten frames and a byte left over
        { "64-bit float", name + " holds 64 bit float samples" + formats },
        { "padded", name + " holds samples in frames of another size than its channels and bits make, laid out in a way "
                    "libsndfile cannot tell" + formats },
        { "u-law", name + " holds U-Law samples" + formats },
        { "AIFF", name + " is no WAV file: it holds AIFF (Apple/SGI)" },
        { "cut short", name + " is cut short: its header announces 20 frames, the file holds 2" },
        // the data chunk's announced size is kept apart from libsndfile's log, which a
        // long list fills
        { "cut short behind a long list", name + " is cut short: its header announces 20 frames, the file holds 2" },
        { "RF64 cut short", name + " is cut short: its header announces 20 frames, the file holds 2" },
        { "not a sound file", unread + "Error in WAV file. No 'data' chunk marker" },
    };
    ASSERT_EQ (refusals.size(), files.size());
    for (const auto& f : files)
    {
        SCOPED_TRACE (f.name);
        const auto outcome = readWhole (file, f.bytes);
        EXPECT_EQ (outcome.error, refusals.at (f.name));
        EXPECT_EQ (outcome.frames.size(), outcome.error.isEmpty() ? 20u : 0u);
    }
}
