#include "WavFile.h"

#include <cstring>

#include "platform/FileStatus.h"

namespace wav
{
namespace
{
bool hasId (const char (&id)[4], const char* expected) { return std::memcmp (id, expected, 4) == 0; }

// What a RIFF or RF64 stream's header says of its samples, from every chunk JUCE's reader
// walks: those before the data chunk and those after it.
struct Layout
{
    int encoding = 0; // 1 integer, 3 float; WAVE_FORMAT_EXTENSIBLE resolved to its sub-format
    int channels = 0, bits = 0, frameBytes = 0;
    juce::int64 dataStart = -1; // none: -1
    juce::int64 rf64DataBytes = 0; // the data size an RF64 file gives in its ds64 chunk
    juce::String damage; // why JUCE must not parse the chunks; empty when it may
};

juce::String tooManyChannels (int channels)
{
    return "has " + juce::String (channels) + " channels; WAV files of up to " + juce::String (mostChannels) + " are read";
}

void readFormat (juce::InputStream& stream, juce::uint32 size, Layout& layout)
{
    layout.encoding = (juce::uint16) stream.readShort();
    layout.channels = (juce::uint16) stream.readShort();
    stream.skipNextBytes (8); // the rate and the bytes per second
    layout.frameBytes = (juce::uint16) stream.readShort();
    layout.bits = (juce::uint16) stream.readShort();
    if (layout.encoding == 0xfffe && size >= 40)
    {
        // the extension's size, the valid bits and the channel mask; the sub-format's
        // GUID starts with its encoding
        stream.skipNextBytes (8);
        layout.encoding = (juce::uint16) stream.readShort();
    }
}

Layout readLayout (juce::InputStream& stream)
{
    Layout layout;
    char id[4];
    if (stream.read (id, 4) != 4 || ! (hasId (id, "RIFF") || hasId (id, "RF64")))
        return layout;
    const bool rf64 = hasId (id, "RF64");
    stream.skipNextBytes (8); // the size and "WAVE"
    while (stream.read (id, 4) == 4)
    {
        const auto size = (juce::uint32) stream.readInt();
        const auto held = stream.getTotalLength() - stream.getPosition();
        if (hasId (id, "data"))
        {
            // JUCE goes on after the data, which an RF64 file sizes in its ds64 chunk; data
            // beyond the file's end is told as frames missing, and leaves no chunk after it.
            layout.dataStart = stream.getPosition();
            const juce::int64 bytes = rf64 && layout.rf64DataBytes > 0 ? layout.rf64DataBytes : size;
            if (bytes > held)
                break;
            stream.setPosition (layout.dataStart + bytes + (bytes & 1));
            continue;
        }
        // JUCE sizes its work on a chunk by the length the chunk announces: a cue chunk
        // announcing a gigabyte in a small file costs a gigabyte and minutes to parse.
        if ((juce::int64) size > held)
        {
            layout.damage = "is cut short: its \"" + juce::String (id, 4) + "\" chunk announces "
                            + juce::String (size) + " bytes, the file holds " + juce::String (held);
            break;
        }
        const auto next = stream.getPosition() + (juce::int64) size + (size & 1);
        if (hasId (id, "fmt ") && size >= 16)
            readFormat (stream, size, layout);
        // JUCE lays out every format chunk's channels, and past 128 channels it names
        // speaker types that do not exist.
        if (layout.channels > mostChannels)
        {
            layout.damage = tooManyChannels (layout.channels);
            break;
        }
        if (hasId (id, "ds64") && size >= 28)
        {
            stream.skipNextBytes (8); // the RIFF size
            layout.rf64DataBytes = stream.readInt64();
        }
        stream.setPosition (next);
    }
    return layout;
}

// JUCE reads 8 to 32-bit integer and 32-bit float samples in frames of exactly their size,
// and reads any other sample size with a frame size of its own: a file of 20-bit samples
// in 3 bytes, say, would come out longer and as noise. Empty when JUCE reads the samples.
juce::String describeUnreadableSamples (const Layout& layout)
{
    const bool integer = layout.encoding == 1, floating = layout.encoding == 3;
    if (! integer && ! floating)
        return "holds samples of WAV encoding " + juce::String (layout.encoding) + ", neither integer nor float";
    const auto kind = juce::String (layout.bits) + "-bit " + (integer ? "integer" : "float");
    if (integer ? (layout.bits != 8 && layout.bits != 16 && layout.bits != 24 && layout.bits != 32) : layout.bits != 32)
        return "holds " + kind + " samples";
    if (layout.frameBytes != layout.channels * layout.bits / 8)
        return "holds " + juce::String (layout.channels) + " channels of " + kind + " samples in frames of "
               + juce::String (layout.frameBytes) + " bytes";
    return {};
}
} // namespace

// The file, noting a read that fails or comes up short before the length the file had
// when it was opened.
class Reader::CheckedInput final : public juce::InputStream
{
public:
    explicit CheckedInput (std::unique_ptr<platform::RegularFileStream> source) : file (std::move (source)) {}

    // Why the last read did not get what the file held; empty while all did.
    juce::String failure() const
    {
        return file->readFailed() ? file->describeFailure() : cutShort ? "was cut short while being read" : juce::String();
    }

    juce::int64 getTotalLength() override { return file->getTotalLength(); }
    bool isExhausted() override { return file->isExhausted(); }
    juce::int64 getPosition() override { return file->getPosition(); }
    bool setPosition (juce::int64 position) override { return file->setPosition (position); }

    int read (void* destination, int bytes) override
    {
        const auto end = file->getPosition() + bytes;
        int done = 0;
        for (int count = 1; done < bytes && count > 0; done += count)
            count = file->read (static_cast<char*> (destination) + done, bytes - done);
        cutShort = cutShort || (done < bytes && end <= file->getTotalLength());
        return done;
    }

private:
    std::unique_ptr<platform::RegularFileStream> file;
    bool cutShort = false;
};

std::unique_ptr<Reader> Reader::open (const juce::File& file, juce::String& error)
{
    auto stream = std::make_unique<platform::RegularFileStream> (file);
    const auto name = file.getFullPathName();
    using Outcome = platform::RegularFileStream::Outcome;
    if (stream->getOutcome() == Outcome::missing)
        error = "input file not found: " + name;
    else if (! stream->openedOk())
    {
        // Only for the words: what was opened is judged on its descriptor.
        const bool folder = platform::fileStatus (file).kind == platform::FileStatus::Kind::folder;
        error = name + " " + (folder ? juce::String ("is a folder") : stream->describeFailure());
    }
    return error.isEmpty() ? open (std::move (stream), name, error) : nullptr;
}

std::unique_ptr<Reader> Reader::open (std::unique_ptr<platform::RegularFileStream> file, const juce::String& name,
                                      juce::String& error)
{
    auto input = std::make_unique<CheckedInput> (std::move (file));
    const auto layout = readLayout (*input);
    if (input->failure().isEmpty() && layout.damage.isNotEmpty())
    {
        error = name + " " + layout.damage;
        return nullptr;
    }
    if (input->failure().isEmpty() && layout.dataStart >= 0 && layout.channels > 0)
        if (const auto unreadable = describeUnreadableSamples (layout); unreadable.isNotEmpty())
        {
            error = name + " " + unreadable
                    + "; the render reads 8, 16, 24 and 32-bit integer and 32-bit float WAV files";
            return nullptr;
        }
    auto* checked = input.get();
    const auto fileBytes = checked->getTotalLength();
    std::unique_ptr<juce::AudioFormatReader> format;
    if (checked->failure().isEmpty() && checked->setPosition (0))
        format.reset (juce::WavAudioFormat().createReaderFor (checked, false));
    if (format != nullptr)
        input.release(); // the reader owns it now
    if (checked->failure().isNotEmpty())
    {
        error = name + " " + checked->failure();
        return nullptr;
    }
    if (format == nullptr || format->numChannels < 1 || format->sampleRate <= 0.0 || format->bitsPerSample < 8)
    {
        error = "not a readable WAV file: " + name;
        return nullptr;
    }
    // A format chunk JUCE reads and the walk above does not (one shorter than 16 bytes).
    if (format->numChannels > (unsigned int) mostChannels)
    {
        error = name + " " + tooManyChannels ((int) format->numChannels);
        return nullptr;
    }
    const auto frameBytes = (juce::int64) format->numChannels * (format->bitsPerSample / 8);
    const auto framesHeld =
        layout.dataStart < 0 ? 0 : juce::jmax<juce::int64> (0, fileBytes - layout.dataStart) / frameBytes;
    if (framesHeld < format->lengthInSamples)
    {
        error = name + " is cut short: its header announces " + juce::String (format->lengthInSamples)
                + " frames, the file holds " + juce::String (framesHeld);
        return nullptr;
    }
    return std::unique_ptr<Reader> (new Reader (std::move (format), *checked, name));
}

Reader::Reader (std::unique_ptr<juce::AudioFormatReader> formatReader, const CheckedInput& checked,
                const juce::String& fileName)
    : format (std::move (formatReader)), input (checked), name (fileName)
{
}

bool Reader::read (juce::AudioBuffer<float>& buffer, juce::int64 start, int frames, juce::String& error)
{
    // Past the end the reader gives silence, which the render takes to flush the plug-in's delay.
    format->read (&buffer, 0, frames, start, true, true);
    error = input.failure().isEmpty() ? juce::String() : name + " " + input.failure();
    return error.isEmpty();
}
} // namespace wav
