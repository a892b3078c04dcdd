#include "WavFile.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sndfile.h>
#include <string_view>
#include <vector>

#include "CpuLimitedTask.h"
#include "Interruption.h"
#include "platform/FileStatus.h"

namespace wav
{
namespace
{
// libsndfile's own name of a format or sample encoding ("AIFF (Apple/SGI)", "64 bit float").
juce::String formatName (int format)
{
    SF_FORMAT_INFO info {};
    info.format = format;
    const bool known = sf_command (nullptr, SFC_GET_FORMAT_INFO, &info, sizeof (info)) == 0 && info.name != nullptr;
    return known ? juce::String (info.name) : "format 0x" + juce::String::toHexString (format);
}

// The bytes a sample takes in the encodings the tool reads; 0 for any other.
int sampleBytes (int format)
{
    switch (format & SF_FORMAT_SUBMASK)
    {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8: return 1;
        case SF_FORMAT_PCM_16: return 2;
        case SF_FORMAT_PCM_24: return 3;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT: return 4;
        default: return 0;
    }
}

// What libsndfile noted while it read the header: only there does it tell a frame
// layout it could not make out, and of an RF64 file a ds64 frame count that differs from
// the frames the file holds. Its log keeps about 2 KB: a header that logs more (a long
// list of texts) hides what comes after, and the file is read as libsndfile reads it.
std::string logOf (SNDFILE* file)
{
    std::vector<char> log (8192, 0);
    sf_command (file, SFC_GET_LOG_INFO, log.data(), (int) log.size() - 1);
    return log.data();
}

// The frames the header announces, where it announces more than the file holds. libsndfile
// reads the frames the file holds and tells a header that announces more only beside
// them: a RIFF file's data chunk keeps its announced size in the chunk list; of an RF64
// file, whose data size the ds64 chunk gives, the log says that its frame count differs.
std::optional<juce::int64> framesAnnounced (SNDFILE* file, const SF_INFO& info, std::string_view log)
{
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RF64)
    {
        // The last such line: libsndfile logs it after the chunks, whose texts (a LIST
        // chunk's) it logs before and which may hold the same words.
        const std::string_view said ("*** Calculated frame count ");
        const std::string_view ds64 (" does not match value from 'ds64' chunk of ");
        const auto at = log.rfind (said);
        const auto value = at == std::string_view::npos ? at : log.find (ds64, at);
        if (value == std::string_view::npos || log.find ('\n', at) < value)
            return std::nullopt;
        return (juce::int64) std::strtoll (log.data() + value + ds64.size(), nullptr, 10);
    }
    SF_CHUNK_INFO data {};
    std::memcpy (data.id, "data", 4);
    data.id_size = 4;
    auto* chunk = sf_get_chunk_iterator (file, &data);
    if (chunk == nullptr || sf_get_chunk_size (chunk, &data) != SF_ERR_NO_ERROR)
        return std::nullopt;
    return (juce::int64) data.datalen / ((juce::int64) info.channels * sampleBytes (info.format));
}

const char* const formatsRead = "; the render reads 8, 16, 24 and 32-bit integer and 32-bit float WAV files";

// Why the tool does not read what libsndfile opened; empty when it does.
juce::String describeRefusal (SNDFILE* file, const SF_INFO& info)
{
    const int container = info.format & SF_FORMAT_TYPEMASK;
    if (container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX && container != SF_FORMAT_RF64)
        return "is no WAV file: it holds " + formatName (container);
    if (info.channels > mostChannels)
        return "has " + juce::String (info.channels) + " channels; WAV files of up to " + juce::String (mostChannels)
               + " are read";
    if (sampleBytes (info.format) == 0)
        return "holds " + formatName (info.format & SF_FORMAT_SUBMASK) + " samples" + formatsRead;
    const auto log = logOf (file);
    // A format chunk whose frame size does not fit its channels and bits (24-bit samples
    // in frames of 4 bytes each): libsndfile then guesses, and reads noise when it cannot tell.
    if (log.find ("detection failed") != std::string::npos)
        return "holds samples in frames of another size than its channels and bits make, laid out in a way "
               "libsndfile cannot tell" + juce::String (formatsRead);
    const auto announced = framesAnnounced (file, info, log);
    if (announced.has_value() && *announced > info.frames)
        return "is cut short: its header announces " + juce::String (*announced) + " frames, the file holds "
               + juce::String (info.frames);
    return {};
}

// libsndfile's reasons end with a full stop, which the tool's one-line errors do not.
juce::String openFailure()
{
    return juce::String (sf_strerror (nullptr)).trimCharactersAtEnd (".");
}
} // namespace

// libsndfile's input: the file opened once, noting a read that fails or comes up short
// before the length the file had when it was opened.
class Reader::Input
{
public:
    explicit Input (std::unique_ptr<platform::RegularFileStream> source) : file (std::move (source)) {}

    // Why the last read did not get what the file held; empty while all did.
    juce::String failure() const
    {
        return file->readFailed() ? file->describeFailure() : cutShort ? "was cut short while being read" : juce::String();
    }

    SNDFILE* open (SF_INFO& info)
    {
        static SF_VIRTUAL_IO calls { length, seek, read, write, tell };
        return sf_open_virtual (&calls, SFM_READ, &info, this);
    }

    // libsndfile can loop for ever over a damaged chunk of a header (an INFO chunk of a
    // huge size), calling nothing of ours meanwhile. The header is read on a thread of its
    // own, refused once that thread has used headerSeconds of CPU time (time spent waiting
    // for the disk counts for nothing), and left at once when a signal asks the tool to
    // stop. Either way the thread keeps the input, which it may read until the process ends.
    static CpuLimitedTask::Outcome openWithin (std::unique_ptr<Input>& input, SF_INFO& info, SNDFILE*& opened)
    {
        struct Opening
        {
            SF_INFO info {};
            SNDFILE* file = nullptr;
        };
        const auto opening = std::make_shared<Opening>();
        const auto outcome = CpuLimitedTask::run ([opening, reader = input.get()] { opening->file = reader->open (opening->info); },
                                                  headerSeconds, [] { return Interruption::signal() != 0; });
        if (outcome != CpuLimitedTask::Outcome::finished)
        {
            input.release(); // still read by the thread
            return outcome;
        }
        info = opening->info;
        opened = opening->file;
        return outcome;
    }

    static constexpr int headerSeconds = 5;

private:
    std::unique_ptr<platform::RegularFileStream> file;
    bool cutShort = false;

    static Input& of (void* self) { return *static_cast<Input*> (self); }

    static sf_count_t length (void* self) { return of (self).file->getTotalLength(); }
    static sf_count_t tell (void* self) { return of (self).file->getPosition(); }
    static sf_count_t write (const void*, sf_count_t, void*) { return 0; }

    // libsndfile seeks by offsets it read from the file: one beyond the 64-bit range fails.
    static sf_count_t seek (sf_count_t offset, int whence, void* self)
    {
        auto& stream = *of (self).file;
        const auto base = whence == SEEK_CUR ? stream.getPosition() : whence == SEEK_END ? stream.getTotalLength() : 0;
        sf_count_t target = 0;
        if (__builtin_add_overflow (base, offset, &target))
            return -1;
        return stream.setPosition (target) ? stream.getPosition() : -1;
    }

    static sf_count_t read (void* destination, sf_count_t bytes, void* self)
    {
        auto& input = of (self);
        auto& stream = *input.file;
        const auto held = stream.getTotalLength() - stream.getPosition();
        sf_count_t done = 0;
        for (int count = 1; done < bytes && count > 0; done += count)
            count = stream.read (static_cast<char*> (destination) + done, (int) juce::jmin<sf_count_t> (bytes - done, 1 << 30));
        input.cutShort = input.cutShort || (done < bytes && bytes <= held);
        return done;
    }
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
    if (error.isNotEmpty())
        return nullptr;

    auto input = std::make_unique<Input> (std::move (stream));
    SF_INFO info {};
    SNDFILE* opened = nullptr;
    switch (Input::openWithin (input, info, opened))
    {
        case CpuLimitedTask::Outcome::finished: break;
        case CpuLimitedTask::Outcome::stopped: Interruption::stop (error); return nullptr;
        case CpuLimitedTask::Outcome::cpuLimitReached:
            error = name + " cannot be read as WAV: libsndfile did not finish reading its header within "
                    + juce::String (Input::headerSeconds) + " s of CPU time (a damaged chunk can hold it there for ever)";
            return nullptr;
    }
    if (input->failure().isNotEmpty())
        error = name + " " + input->failure();
    else if (opened == nullptr)
        error = name + " cannot be read as WAV: " + openFailure();
    else if (const auto refusal = describeRefusal (opened, info); refusal.isNotEmpty())
        error = name + " " + refusal;
    if (error.isEmpty())
        return std::unique_ptr<Reader> (
            new Reader (std::move (input), opened, { info.frames, info.channels, (double) info.samplerate }, name));
    if (opened != nullptr)
        sf_close (opened);
    return nullptr;
}

Reader::Reader (std::unique_ptr<Input> source, SNDFILE* opened, const Header& header, const juce::String& fileName)
    : input (std::move (source)), file (opened), head (header), name (fileName)
{
}

Reader::~Reader() { sf_close (file); }

bool Reader::read (juce::AudioBuffer<float>& buffer, juce::int64 start, int frames, juce::String& error)
{
    // Past the end the reader gives silence, which the render takes to flush the plug-in's delay.
    const int held = (int) juce::jlimit<juce::int64> (0, frames, head.frames - start);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, held, frames - held);
    if (held == 0)
        return true;
    const bool placed = start == position || sf_seek (file, (sf_count_t) start, SEEK_SET) == (sf_count_t) start;
    interleaved.resize ((size_t) held * (size_t) head.channels);
    const auto got = placed ? (juce::int64) sf_readf_float (file, interleaved.data(), held) : 0;
    position = placed ? start + got : -1;
    if (input->failure().isNotEmpty() || got != held)
    {
        const auto failure = input->failure();
        error = name + " " + (failure.isNotEmpty() ? failure : juce::String ("was cut short while being read"));
        return false;
    }
    for (int ch = 0; ch < juce::jmin (head.channels, buffer.getNumChannels()); ++ch)
        for (int i = 0; i < held; ++i)
            buffer.setSample (ch, i, interleaved[(size_t) i * (size_t) head.channels + (size_t) ch]);
    return true;
}
} // namespace wav
