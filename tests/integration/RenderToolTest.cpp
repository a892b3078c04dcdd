// The built render tool run as a user runs it, over the built VST3 and LV2: arguments
// it cannot carry out are refused with a message that says what would do, before any
// output is written, and nothing is left behind; values it accepts reach the plug-in.
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "integration/HostedPlugin.h"
#include "integration/RenderToolRun.h"
#include "support/WavHeader.h"

namespace integration
{
namespace
{
struct BadArguments
{
    const char* name;
    std::vector<const char*> options; // "{folder}" stands for the test's folder
    const char* plugin;
    const char* output; // relative to the folder
    juce::String message;
};

void PrintTo (const BadArguments& bad, std::ostream* os) { *os << bad.name; }

const juce::String pickupTypes = "one of Lathe: Input | Lathe: Feedbk | Pickup: Hifi | Pickup: Club | Pickup: Midfi\n";

const BadArguments badArguments[] = {
    { "UnknownValueText", { "--set", "Pickup Type=Hifi" }, GRAVORA_VST3_PATH, "out.wav",
      "error: Pickup Type cannot be \"Hifi\": it takes " + pickupTypes },
    { "UnknownValueTextLv2", { "--set", "Pickup Type=Hifi" }, GRAVORA_LV2_PATH, "out.wav",
      "error: Pickup Type cannot be \"Hifi\": it takes " + pickupTypes },
    { "NotANumber", { "--set", "Input Trim=abc" }, GRAVORA_VST3_PATH, "out.wav",
      "error: Input Trim cannot be \"abc\": it takes a number from -24.0 to 0.0 dB\n" },
    { "NumberAboveTheRange", { "--set", "Input Trim=3" }, GRAVORA_VST3_PATH, "out.wav",
      "error: Input Trim cannot be \"3\": it takes a number from -24.0 to 0.0 dB\n" },
    { "NumberBelowTheRangeLv2", { "--set", "Input Trim=-30" }, GRAVORA_LV2_PATH, "out.wav",
      "error: Input Trim cannot be \"-30\": it takes a number from -24 to 0\n" },
    { "NumberWithAnotherUnit", { "--set", "Input Trim=-6 Hz" }, GRAVORA_VST3_PATH, "out.wav",
      "error: Input Trim cannot be \"-6 Hz\": it takes a number from -24.0 to 0.0 dB\n" },
    // refused after a good assignment: nothing of it is rendered
    { "SecondAssignmentBad", { "--set", "Input Trim=-6", "--set", "Quality=Best" }, GRAVORA_VST3_PATH, "out.wav",
      "error: Quality cannot be \"Best\": it takes one of Eco | Precise\n" },
    { "UnknownParameter", { "--set", "Loudness=3" }, GRAVORA_VST3_PATH, "out.wav", "error: unknown parameter: \"Loudness\"\n" },
    { "OutputFolderMissing", {}, GRAVORA_VST3_PATH, "missing/out.wav",
      "error: cannot write {folder}/missing/out.wav: its folder does not exist\n" },
    { "OutputIsAFolder", {}, GRAVORA_VST3_PATH, "",
      "error: cannot write {folder}: it is a folder\n" },
    // the state is saved after rendering, so its place is checked before
    { "StateFolderMissing", { "--save-state", "{folder}/missing/state.bin" }, GRAVORA_VST3_PATH, "out.wav",
      "error: cannot write {folder}/missing/state.bin: its folder does not exist\n" },
    // written after the output, it would replace the render or the recording
    { "StateIsTheOutput", { "--save-state", "{folder}/out.wav" }, GRAVORA_VST3_PATH, "out.wav",
      "error: cannot save the state in {folder}/out.wav: the render's output goes there\n" },
    { "StateIsTheInput", { "--save-state", "{folder}/in.wav" }, GRAVORA_VST3_PATH, "out.wav",
      "error: cannot save the state in {folder}/in.wav: it is the input\n" },
    { "BlockSizeZero", { "--block", "0" }, GRAVORA_VST3_PATH, "out.wav",
      "error: --block takes a whole number of frames from 1 to 65536, not \"0\"\n" },
    // JUCE's getIntValue read both as 1
    { "BlockSizeWithAnExponent", { "--block", "1e9" }, GRAVORA_VST3_PATH, "out.wav",
      "error: --block takes a whole number of frames from 1 to 65536, not \"1e9\"\n" },
    { "BlockSizeAFraction", { "--block", "1.5" }, GRAVORA_VST3_PATH, "out.wav",
      "error: --block takes a whole number of frames from 1 to 65536, not \"1.5\"\n" },
    // read to its end, it would never end
    { "StateIsADevice", { "--load-state", "/dev/zero" }, GRAVORA_VST3_PATH, "out.wav",
      "error: cannot read the state /dev/zero: it is no regular file\n" },
    { "StateIsAFolder", { "--load-state", "{folder}" }, GRAVORA_VST3_PATH, "out.wav",
      "error: cannot read the state {folder}: it is a folder\n" },
    { "StateMissing", { "--load-state", "{folder}/state.bin" }, GRAVORA_VST3_PATH, "out.wav",
      "error: cannot read the state {folder}/state.bin: it does not exist\n" },
    // a file of another kind, which the plug-in would ignore
    { "StateNotOfThePlugin", { "--load-state", "{folder}/in.wav" }, GRAVORA_VST3_PATH, "out.wav",
      "error: {folder}/in.wav is no state of this plug-in's VST3 (--save-state writes one): it does not begin as "
      "JUCE's host state does\n" },
    { "StateNotOfThePluginLv2", { "--load-state", "{folder}/in.wav" }, GRAVORA_LV2_PATH, "out.wav",
      "error: {folder}/in.wav is no state of this plug-in's LV2 (--save-state writes one): it holds a zero byte\n" },
};

class RenderToolRefuses : public RenderTool, public ::testing::WithParamInterface<BadArguments>
{
};

// A stereo WAV of 4800 frames in the encoding given, its samples all zero.
juce::MemoryBlock wavOf (int encoding, int bits, int frameBytes, int rate = 48000)
{
    constexpr int frames = 4800;
    juce::MemoryOutputStream wav;
    wavheader::write (wav, { encoding, 2, bits, frameBytes, rate, frames });
    wav.writeRepeatedByte (0, (size_t) (frames * frameBytes));
    return wav.getMemoryBlock();
}

// JUCE's binary XML, as its VST3 hosting writes a state: "VC2!", the length the text
// declares, the text and a 0 byte.
juce::MemoryBlock envelopeOf (const juce::String& text, juce::int64 declared)
{
    juce::MemoryOutputStream envelope;
    envelope.write ("VC2!", 4);
    envelope.writeInt ((int) (juce::uint32) declared);
    envelope.writeString (text);
    return envelope.getMemoryBlock();
}

// Tells when a file is renamed into a folder, as the tool puts its output in place.
class RenameWatch
{
public:
    explicit RenameWatch (const juce::File& folder) : fd (::inotify_init1 (IN_CLOEXEC))
    {
        ::inotify_add_watch (fd, folder.getFullPathName().toRawUTF8(), IN_MOVED_TO);
    }

    ~RenameWatch() { ::close (fd); }

    // Waits for a file to take the name given; false when none has within a minute.
    bool waitFor (const juce::String& name) const
    {
        alignas (inotify_event) char events[4096];
        for (pollfd ready { fd, POLLIN, 0 }; ::poll (&ready, 1, 60000) == 1;)
        {
            const auto length = ::read (fd, events, sizeof (events));
            for (auto* at = events; at < events + juce::jmax<ssize_t> (0, length);)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (at);
                if (event->len > 0 && name == event->name)
                    return true;
                at += sizeof (inotify_event) + event->len;
            }
        }
        return false;
    }

private:
    int fd;

    JUCE_DECLARE_NON_COPYABLE (RenameWatch)
};

// A stdout the tool waits at: a pipe filled to the brim that nobody drains, or a terminal
// stopped as Ctrl-S stops it. unblock() lets the tool's writes through; written() is what
// came through once the tool has ended.
class BlockedStdout
{
public:
    enum class Kind
    {
        pipe,
        stoppedTerminal
    };

    BlockedStdout (Kind kind, const juce::File& folder) : terminal (kind == Kind::stoppedTerminal)
    {
        if (terminal)
        {
            fd = ::posix_openpt (O_RDWR | O_NOCTTY | O_NONBLOCK);
            if (fd < 0 || ::grantpt (fd) != 0 || ::unlockpt (fd) != 0)
                return;
            path = juce::File (::ptsname (fd));
            other = ::open (::ptsname (fd), O_RDWR | O_NOCTTY);
            ::tcflow (other, TCOOFF);
            return;
        }
        path = folder.getChildFile ("stdout.fifo");
        // Both ends held here: opening it for writing does not wait for a reader.
        if (::mkfifo (path.getFullPathName().toRawUTF8(), 0600) != 0)
            return;
        fd = ::open (path.getFullPathName().toRawUTF8(), O_RDWR | O_NONBLOCK);
        const std::vector<char> page (4096, 'x');
        while (::write (fd, page.data(), page.size()) > 0)
            filled += page.size();
    }

    ~BlockedStdout()
    {
        for (const int open : { fd, other })
            if (open >= 0)
                ::close (open);
        if (! terminal)
            path.deleteFile();
    }

    // What the tool is given as its stdout.
    const juce::File& name() const { return path; }

    void unblock()
    {
        if (terminal)
            ::tcflow (other, TCOON);
        std::vector<char> filler (4096);
        for (size_t drained = 0; drained < filled;)
        {
            pollfd ready { fd, POLLIN, 0 };
            if (::poll (&ready, 1, 60000) != 1)
                return;
            drained += (size_t) juce::jmax<ssize_t> (0, ::read (fd, filler.data(), juce::jmin (filler.size(), filled - drained)));
        }
    }

    juce::String written() const
    {
        std::string text;
        char bytes[4096];
        for (ssize_t got; (got = ::read (fd, bytes, sizeof (bytes))) > 0;)
            text.append (bytes, (size_t) got);
        return juce::String::fromUTF8 (text.data(), (int) text.size());
    }

private:
    bool terminal;
    juce::File path;
    int fd = -1, other = -1;
    size_t filled = 0;

    JUCE_DECLARE_NON_COPYABLE (BlockedStdout)
};
} // namespace

TEST_P (RenderToolRefuses, WithAMessageAndWritesNoOutput)
{
    const auto& bad = GetParam();
    const auto withFolder = [this] (const juce::String& text)
    { return text.replace ("{folder}", folder.getFullPathName()); };
    juce::StringArray options;
    for (const auto* option : bad.options)
        options.add (withFolder (option));
    const auto output = folder.getChildFile (bad.output);

    const auto run = render (options, bad.plugin, output);

    EXPECT_EQ (run.exitCode, 1);
    EXPECT_TRUE (run.output.startsWith (withFolder (bad.message))) << run.output;
    EXPECT_FALSE (output.existsAsFile());
    EXPECT_EQ (leftInTemporaryFolder(), juce::StringArray());
}

INSTANTIATE_TEST_SUITE_P (RenderTool, RenderToolRefuses, ::testing::ValuesIn (badArguments),
                          [] (const auto& info) { return std::string (info.param.name); });

// Input that would come out altered without a word (padded with silence, channels lost,
// nothing at all, samples in frames of a size libsndfile reads as noise, encodings the tool does not
// take) is refused with what was found.
TEST_F (RenderTool, RefusesInputItCannotRenderWhole)
{
    const auto truncated = folder.getChildFile ("truncated.wav"), empty = folder.getChildFile ("empty.wav"),
               sixChannels = folder.getChildFile ("six.wav");
    juce::MemoryBlock programme;
    ASSERT_TRUE (input.loadFileAsData (programme));
    // the generated programme's 144000 stereo float frames end the file: half of them go
    ASSERT_TRUE (truncated.replaceWithData (programme.getData(), programme.getSize() - 72000 * 8));
    ASSERT_TRUE (writeWav (empty, juce::AudioBuffer<float> (2, 0)));
    juce::AudioBuffer<float> six (6, 4800);
    six.clear();
    ASSERT_TRUE (writeWav (sixChannels, six));

    const auto encoded = [this] (const char* name, int encoding, int bits, int frameBytes, int rate = 48000)
    {
        const auto file = folder.getChildFile (name);
        const auto wav = wavOf (encoding, bits, frameBytes, rate);
        EXPECT_TRUE (file.replaceWithData (wav.getData(), wav.getSize()));
        return file;
    };

    const auto pipe = folder.getChildFile ("pipe.wav");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    const juce::String formats = "; the render reads 8, 16, 24 and 32-bit integer and 32-bit float WAV files\n";
    const struct
    {
        juce::File file;
        juce::String found;
    } cases[] = {
        { truncated, " is cut short: its header announces 144000 frames, the file holds 72000\n" },
        { empty, " holds no audio: 0 frames\n" },
        { sixChannels, " has 6 channels; the render takes 1 or 2\n" },
        { encoded ("64bit.wav", 3, 64, 16), " holds 64 bit float samples" + formats },
        // 24-bit samples in frames of 8 bytes, which libsndfile would read as 6 bytes
        { encoded ("padded.wav", 1, 24, 8),
          " holds samples in frames of another size than its channels and bits make, laid out in a way "
          "libsndfile cannot tell" + formats },
        // opened, it would wait for a writer
        { pipe, " is not a regular file\n" },
        { folder, " is a folder\n" },
        // ADPCM whose format chunk lacks the coder's fields, which libsndfile refuses
        { encoded ("adpcm.wav", 2, 4, 2), " cannot be read as WAV: Error in WAV/W64/RF64 file. Malformed 'fmt ' chunk\n" },
        { encoded ("ulaw.wav", 7, 8, 2), " holds U-Law samples" + formats },
        // a damaged header's rate, which the plug-in would be prepared at
        { encoded ("1hz.wav", 1, 16, 4, 1), " has a sample rate of 1 Hz; the render takes 8000 to 384000 Hz\n" },
        { encoded ("2ghz.wav", 1, 16, 4, 2000000000),
          " has a sample rate of 2000000000 Hz; the render takes 8000 to 384000 Hz\n" },
    };
    const auto output = folder.getChildFile ("out.wav");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        const auto run = runTool ({ GRAVORA_VST3_PATH, c.file.getFullPathName(), output.getFullPathName() },
                                  juce::ChildProcess::wantStdErr);
        EXPECT_EQ (run.exitCode, 1);
        EXPECT_EQ (run.output, "error: " + c.file.getFullPathName() + c.found);
        EXPECT_FALSE (output.exists());
    }
}

// A value text in any case and a number with its unit are taken, and they change the
// output; a render whose stderr is no terminal shows no progress there.
TEST_F (RenderTool, AcceptedValuesReachThePlugin)
{
    const struct
    {
        const char* assignment;
        juce::File output;
    } renders[] = {
        { "Input Trim=0", folder.getChildFile ("full.wav") },
        { "Input Trim=-24 dB", folder.getChildFile ("trimmed.wav") },
        { "Pickup Type=pickup: hifi", folder.getChildFile ("hifi.wav") },
    };
    for (const auto& r : renders)
    {
        SCOPED_TRACE (r.assignment);
        const auto run = render ({ "--set", "Input Trim=0", "--set", r.assignment }, GRAVORA_VST3_PATH, r.output);
        EXPECT_EQ (run.exitCode, 0);
        EXPECT_EQ (run.output, "");
    }
    const auto rmsOf = [] (const juce::File& file)
    {
        const auto audio = readWav (file);
        return audio.getNumChannels() > 0 ? audio.getRMSLevel (0, 0, audio.getNumSamples()) : -1.0f;
    };
    const double full = rmsOf (renders[0].output), trimmed = rmsOf (renders[1].output), hifi = rmsOf (renders[2].output);
    ASSERT_GT (full, 1.0e-3);
    // read as -24 dB, not as the -6 dB before it nor as 0 dB
    EXPECT_LT (trimmed, full / 8.0);
    EXPECT_GT (std::abs (hifi / full - 1.0), 1.0e-3);
}

TEST_F (RenderTool, ListShowsWhatEachParameterTakesBesideItsValue)
{
    const auto run = runTool ({ "--list", GRAVORA_VST3_PATH }, juce::ChildProcess::wantStdOut);
    EXPECT_EQ (run.exitCode, 0);
    for (const auto* line : { ": Pickup Type = Lathe: Input  (one of Lathe: Input | Lathe: Feedbk | Pickup: Hifi | "
                              "Pickup: Club | Pickup: Midfi)\n",
                              ": Input Trim = -6.0 dB  (a number from -24.0 to 0.0 dB)\n",
                              ": Excursion Threshold = 100.0 \xce\xbcm  (a number from 0.0 to 200.0 \xce\xbcm)\n" })
        EXPECT_TRUE (run.output.contains (juce::CharPointer_UTF8 (line))) << line;
}

// "Report Preview Latency" off leaves the lathe's look-ahead out of the latency the plug-in
// tells, not out of its output: a render lines the output up whatever the option says (the
// file it writes from one state is the one it writes with the option on), and the state
// saved after it keeps the option off, whether --set or the state loaded made it so.
// --list with a state lists the state's values.
TEST_F (RenderTool, LinesTheOutputUpWhateverReportPreviewLatencySays)
{
    for (const auto* plugin : { GRAVORA_VST3_PATH, GRAVORA_LV2_PATH })
    {
        SCOPED_TRACE (plugin);
        const auto state = folder.getChildFile ("state"), stateOff = folder.getChildFile ("state-off");
        const auto on = folder.getChildFile ("on.wav"), off = folder.getChildFile ("off.wav");
        ASSERT_EQ (render ({ "--set", "Input Trim=-24", "--set", "Pickup Type=Pickup: Hifi", "--set",
                             "Report Preview Latency=On", "--save-state", state.getFullPathName() },
                           plugin, folder.getChildFile ("first.wav"))
                       .exitCode,
                   0);
        ASSERT_EQ (render ({ "--load-state", state.getFullPathName() }, plugin, on).exitCode, 0);
        const auto offRun = runTool ({ "--load-state", state.getFullPathName(), "--set", "Report Preview Latency=Off",
                                       "--save-state", stateOff.getFullPathName(), plugin, input.getFullPathName(),
                                       off.getFullPathName() },
                                     juce::ChildProcess::wantStdOut);
        ASSERT_EQ (offRun.exitCode, 0);
        EXPECT_TRUE (offRun.output.contains ("(rendered with Report Preview Latency on, which tells the whole delay; "
                                             "Off again after)"))
            << offRun.output;
        const auto renderedOn = readWav (on), renderedOff = readWav (off);
        ASSERT_EQ (renderedOff.getNumSamples(), renderedOn.getNumSamples());
        for (int ch = 0; ch < renderedOn.getNumChannels(); ++ch)
            for (int i = 0; i < renderedOn.getNumSamples(); ++i)
                ASSERT_EQ (renderedOff.getSample (ch, i), renderedOn.getSample (ch, i)) << "channel " << ch << " frame " << i;

        // an off the state gives, not --set, stays off too, and renders the same file
        const auto stateAgain = folder.getChildFile ("state-again"), again = folder.getChildFile ("again.wav");
        ASSERT_EQ (render ({ "--load-state", stateOff.getFullPathName(), "--save-state", stateAgain.getFullPathName() },
                           plugin, again)
                       .exitCode,
                   0);
        EXPECT_TRUE (again.hasIdenticalContentTo (on));

        const struct
        {
            juce::File state;
            const char* report;
        } lists[] = { { state, ": Report Preview Latency = On" },
                      { stateOff, ": Report Preview Latency = Off" },
                      { stateAgain, ": Report Preview Latency = Off" } };
        for (const auto& l : lists)
        {
            const auto listed = runTool ({ "--load-state", l.state.getFullPathName(), "--list", plugin },
                                         juce::ChildProcess::wantStdOut);
            EXPECT_EQ (listed.exitCode, 0);
            for (const auto* line : { l.report, ": Input Trim = -24", ": Pickup Type = Pickup: Hifi" })
                EXPECT_TRUE (listed.output.contains (line)) << line << " in\n" << listed.output;
        }
    }
}

// An LV2 state saved is Turtle any reader takes: its prefixes declared, the file its own
// subject, as serd's own command-line reader reads it (where it is installed).
TEST_F (RenderTool, SavesAnLv2StateAnyTurtleReaderTakes)
{
    const juce::File sordi ("/usr/bin/sordi");
    if (! sordi.existsAsFile())
        GTEST_SKIP() << "needs sordi (Debian's sordi)";
    const auto state = folder.getChildFile ("state.ttl");
    ASSERT_EQ (render ({ "--set", "Input Trim=-24", "--save-state", state.getFullPathName() }, GRAVORA_LV2_PATH,
                       folder.getChildFile ("out.wav"))
                   .exitCode,
               0);
    const auto read = runCommand ({ sordi.getFullPathName(), "-i", "turtle", "-o", "ntriples", state.getFullPathName() },
                                  juce::ChildProcess::wantStdOut);
    EXPECT_EQ (read.exitCode, 0);
    const auto subject = "<" + juce::URL (state).toString (false) + ">";
    for (const auto* triple : { " <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://lv2plug.in/ns/ext/presets#Preset> .",
                                " <http://lv2plug.in/ns/lv2core#appliesTo> <urn:veltmoor:vmr-gravora-ref> ." })
        EXPECT_TRUE (read.output.contains (subject + triple)) << subject + triple << " in\n" << read.output.substring (0, 2000);
}

// The latency dropped is the one every setting makes, read once the plug-in has them all:
// a Pickup Type set on a program that monitors the lathe's input adds the pickup's delay,
// which JUCE's VST3 hosting hears of only through two message queues. The LV2, whose
// hosting reads the latency after every block, tells the one the settings make.
TEST_F (RenderTool, DropsTheLatencyEverySettingMakes)
{
    const auto dropped = [this] (const juce::StringArray& options, const char* plugin)
    {
        auto arguments = options;
        arguments.addArray ({ plugin, input.getFullPathName(), folder.getChildFile ("out.wav").getFullPathName() });
        const auto run = runTool (arguments, juce::ChildProcess::wantStdOut);
        EXPECT_EQ (run.exitCode, 0) << run.output;
        return run.output.fromFirstOccurrenceOf ("lined up with the input, ", false, false)
            .upToFirstOccurrenceOf (" frames of latency dropped", false, false)
            .getIntValue();
    };
    const juce::StringArray program { "--program", "5" };
    auto settings = program;
    settings.addArray ({ "--set", "Quality=Eco", "--set", "Pickup Type=Pickup: Hifi", "--set", "Noise Active=On" });
    const int monitor = dropped (program, GRAVORA_LV2_PATH), made = dropped (settings, GRAVORA_LV2_PATH);
    ASSERT_GT (made, monitor + 24000);
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ (dropped (settings, GRAVORA_VST3_PATH), made) << "run " << run;
}

// JUCE's LV2 hosting lists the bundle's presets in an order of its own: both formats list
// the plug-in's programs in its order (the LV2 bundle's presets are the factory programs
// only), and a number selects the program listed under it.
TEST_F (RenderTool, ProgramsAreNumberedAsThePluginNumbersThem)
{
    const auto programsOf = [] (const char* plugin)
    {
        const auto run = runTool ({ "--list", plugin }, juce::ChildProcess::wantStdOut);
        EXPECT_EQ (run.exitCode, 0);
        return run.output.fromFirstOccurrenceOf ("\nprogram ", true, false);
    };
    const juce::String second = "02 Hot 12\" 33rpm Maxi <14min";
    const auto programs = programsOf (GRAVORA_VST3_PATH);
    ASSERT_TRUE (programs.contains ("\nprogram 2: " + second + "\n")) << programs;
    ASSERT_TRUE (programs.contains ("\nprogram 8: USER001\n")) << programs;
    EXPECT_EQ (programsOf (GRAVORA_LV2_PATH), programs.upToFirstOccurrenceOf ("program 8: ", false, false));

    // from one state, so that the disc's seed is the same
    const auto state = folder.getChildFile ("state.ttl").getFullPathName();
    const auto first = folder.getChildFile ("first.wav"), byNumber = folder.getChildFile ("number.wav"),
               byName = folder.getChildFile ("name.wav");
    ASSERT_EQ (render ({ "--save-state", state }, GRAVORA_LV2_PATH, first).exitCode, 0);
    ASSERT_EQ (render ({ "--load-state", state, "--program", "2" }, GRAVORA_LV2_PATH, byNumber).exitCode, 0);
    ASSERT_EQ (render ({ "--load-state", state, "--program", second }, GRAVORA_LV2_PATH, byName).exitCode, 0);
    EXPECT_TRUE (byNumber.hasIdenticalContentTo (byName));
}

// --list with a program lists the values a render starts from: those of the state such a
// render saves (which leaves the program out), in both formats (the plug-in tells a VST3
// host a program's values only from its editor).
TEST_F (RenderTool, ListWithAProgramShowsWhatARenderStartsFrom)
{
    const auto parametersIn = [] (const juce::String& list)
    {
        juce::StringArray lines;
        lines.addLines (list);
        juce::StringArray parameters;
        for (const auto& line : lines)
            if (line.startsWith ("parameter ") && ! line.contains (": Program = "))
                parameters.add (line);
        return parameters;
    };
    for (const auto* plugin : { GRAVORA_VST3_PATH, GRAVORA_LV2_PATH })
    {
        SCOPED_TRACE (plugin);
        const auto state = folder.getChildFile ("program-3");
        ASSERT_EQ (render ({ "--program", "3", "--save-state", state.getFullPathName() }, plugin,
                           folder.getChildFile ("out.wav"))
                       .exitCode,
                   0);
        const auto listed = runTool ({ "--program", "3", "--list", plugin }, juce::ChildProcess::wantStdOut);
        const auto saved = runTool ({ "--load-state", state.getFullPathName(), "--list", plugin },
                                    juce::ChildProcess::wantStdOut);
        ASSERT_EQ (listed.exitCode, 0);
        ASSERT_EQ (saved.exitCode, 0);
        EXPECT_TRUE (listed.output.contains (": Pickup Type = Pickup: Hifi")) << listed.output;
        EXPECT_EQ (parametersIn (listed.output), parametersIn (saved.output));
    }
}

// A bundle whose manifest gives two presets one label: which of the host's programs is
// the plug-in's which is unknown, so a number or that label is refused with the reason,
// and --list says so; any other name still renders.
TEST_F (RenderTool, ProgramsOfAnLv2WithoutOneLabelEachAreTakenByNameOnly)
{
    const auto bundle = folder.getChildFile ("bundle").getChildFile (juce::File (GRAVORA_LV2_PATH).getFileName());
    ASSERT_TRUE (juce::File (GRAVORA_LV2_PATH).copyDirectoryTo (bundle));
    const auto manifest = bundle.getChildFile ("manifest.ttl");
    const auto labels = manifest.loadFileAsString();
    const juce::String fifth = "rdfs:label \"05 Pop 12\\\" LP 33rpm <20min\"",
                       sixth = "rdfs:label \"06 Super HiFi 12\\\" 45rpm <14min\"";
    ASSERT_TRUE (labels.contains (fifth) && labels.contains (sixth));
    ASSERT_TRUE (manifest.replaceWithText (labels.replace (fifth, "rdfs:label \"Twin\"").replace (sixth, "rdfs:label \"Twin\"")));
    const auto path = bundle.getFullPathName();
    const auto* plugin = path.toRawUTF8();
    const juce::String why = "its manifest labels several presets \"Twin\"";

    const auto list = runTool ({ "--list", plugin }, juce::ChildProcess::wantStdOut).output;
    EXPECT_TRUE (list.contains ("\nprograms by name only, their numbers are unknown: " + why + "\nprogram: ")) << list;
    EXPECT_FALSE (list.contains ("\nprogram 0")) << list;

    const auto output = folder.getChildFile ("out.wav");
    const struct
    {
        const char* program;
        juce::String error;
    } refused[] = {
        { "2", "error: program 2 cannot be told by its number in this LV2 bundle: " + why
                   + "; give its name (--list shows them)\n" },
        { "Twin", "error: several programs are named \"Twin\", and which is which is unknown: " + why + "\n" },
    };
    for (const auto& r : refused)
    {
        const auto run = render ({ "--program", r.program }, plugin, output);
        EXPECT_EQ (run.exitCode, 1);
        EXPECT_EQ (run.output, r.error);
        EXPECT_FALSE (output.exists());
    }
    EXPECT_EQ (render ({ "--program", "Default" }, plugin, output).exitCode, 0);
}

// JUCE's LV2 hosting reads only the bundle named: no other bundle where LV2 hosts look
// (~/.lv2) or beside it is read (lilv reports a manifest that is no Turtle on stderr), and
// no other copy of the plug-in stands in for it (one without its library would not load).
TEST_F (RenderTool, ReadsOnlyTheLv2BundleNamed)
{
    const juce::File built (GRAVORA_LV2_PATH);
    const auto beside = folder.getChildFile ("bundles");
    const auto named = beside.getChildFile (built.getFileName());
    ASSERT_TRUE (beside.createDirectory() && built.copyDirectoryTo (named));
    for (const auto& place : { config.home().getChildFile (".lv2"), beside })
    {
        const auto copy = place.getChildFile ("Copy.lv2"), broken = place.getChildFile ("Broken.lv2");
        ASSERT_TRUE (built.copyDirectoryTo (copy));
        for (const auto& library : copy.findChildFiles (juce::File::findFiles, false, "*.so"))
            ASSERT_TRUE (library.deleteFile());
        ASSERT_TRUE (broken.createDirectory() && broken.getChildFile ("manifest.ttl").replaceWithText ("no Turtle"));
    }
    const auto output = folder.getChildFile ("out.wav");
    for (const auto& bundle : { named, built })
    {
        SCOPED_TRACE (bundle.getFullPathName());
        const auto run = render ({}, bundle.getFullPathName().toRawUTF8(), output);
        EXPECT_EQ (run.exitCode, 0);
        EXPECT_EQ (run.output, "");
        EXPECT_TRUE (output.deleteFile());
    }
    EXPECT_EQ (leftInTemporaryFolder(), juce::StringArray());
}

// JUCE's LV2 hosting is shown the bundle through a folder of links, on a search path that
// JUCE splits at ';' and lilv at ':', and it loads bundles of its own from a folder lilv
// cannot read where white space is in its path: where $TMPDIR's path would not reach lilv
// whole, the tool works in /tmp. So it does where the path is so long (4,042 characters)
// that the paths lilv reads below it would pass the system's 4,096: lilv said "File name
// too long" some 70 times, then the tool that the bundle held no plug-in. (That its folder
// of links goes when it ends is checked where the folder is the test's own: /tmp is shared
// with every other render running.)
TEST_F (RenderTool, RendersAnLv2WhateverTheTemporaryFolderIsCalled)
{
    const auto output = folder.getChildFile ("out.wav");
    // 4,042 characters in all, in names of up to 251
    auto longPath = config.root().getFullPathName();
    while (longPath.length() < 4042 - 252)
        longPath += "/" + juce::String::repeatedString ("d", 250);
    longPath += "/" + juce::String::repeatedString ("e", 4042 - longPath.length() - 1);
    for (const juce::String name : { "a:b", "a;b", "a\nb", "a\tb", " ab", "a\"b", "a$HOME", longPath.toRawUTF8() })
    {
        SCOPED_TRACE (name.length() > 100 ? "a path of " + juce::String (name.length()) + " characters" : name.quoted());
        const auto odd = config.root().getChildFile (name);
        ASSERT_TRUE (odd.createDirectory());
        setenv ("TMPDIR", odd.getFullPathName().toRawUTF8(), 1);
        const auto run = render ({}, GRAVORA_LV2_PATH, output);
        setenv ("TMPDIR", temporaryFolder.getFullPathName().toRawUTF8(), 1);
        EXPECT_EQ (run.exitCode, 0);
        EXPECT_EQ (run.output, "");
        EXPECT_TRUE (output.deleteFile());
        EXPECT_EQ (odd.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
}

// JUCE's LV2 hosting adds a "Bypass" of its own for the host's bypass port, listed before
// the plug-in's: the name still means the plug-in's, whose output has no seed in it, so
// both formats render the same file, and not the one they render without it.
TEST_F (RenderTool, ANameMeansThePluginsOwnParameterInBothFormats)
{
    const auto vst3 = folder.getChildFile ("vst3.wav"), lv2 = folder.getChildFile ("lv2.wav"),
               unbypassed = folder.getChildFile ("unbypassed.wav");
    ASSERT_EQ (render ({ "--set", "Bypass=On" }, GRAVORA_VST3_PATH, vst3).exitCode, 0);
    ASSERT_EQ (render ({ "--set", "Bypass=On" }, GRAVORA_LV2_PATH, lv2).exitCode, 0);
    ASSERT_EQ (render ({}, GRAVORA_LV2_PATH, unbypassed).exitCode, 0);
    EXPECT_TRUE (lv2.hasIdenticalContentTo (vst3));
    EXPECT_FALSE (lv2.hasIdenticalContentTo (unbypassed));

    // --list tells the two apart; the VST3 has one Bypass, which is the plug-in's
    const auto lv2List = runTool ({ "--list", GRAVORA_LV2_PATH }, juce::ChildProcess::wantStdOut).output;
    EXPECT_TRUE (lv2List.contains ("\nparameter 0: Bypass = Off  (one of Off | On)  [the host's bypass port; "
                                   "--set Bypass takes parameter 3]\n"))
        << lv2List;
    EXPECT_TRUE (lv2List.contains ("\nparameter 3: Bypass = Off  (one of Off | On)\n")) << lv2List;
    const auto vst3List = runTool ({ "--list", GRAVORA_VST3_PATH }, juce::ChildProcess::wantStdOut).output;
    EXPECT_FALSE (vst3List.contains ("host's bypass port")) << vst3List;
}
// A render written over its own input would leave no recording: refused under any name
// that leads there (a link, a second hard name, the folder through a link to it), as is
// an output that is the state to load. Both stay as they were.
TEST_F (RenderTool, RefusesAnOutputThatIsTheInputUnderAnyName)
{
    juce::MemoryBlock recording;
    ASSERT_TRUE (input.loadFileAsData (recording));
    const auto link = folder.getChildFile ("link.wav"), hard = folder.getChildFile ("hard.wav"),
               folderLink = config.root().getChildFile ("alias");
    ASSERT_TRUE (input.createSymbolicLink (link, true));
    ASSERT_EQ (::link (input.getFullPathName().toRawUTF8(), hard.getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (folder.createSymbolicLink (folderLink, true));
    for (const auto& output : { input, link, hard, folderLink.getChildFile ("in.wav") })
    {
        SCOPED_TRACE (output.getFullPathName());
        const auto run = runTool ({ GRAVORA_VST3_PATH, input.getFullPathName(), output.getFullPathName() },
                                  juce::ChildProcess::wantStdErr);
        EXPECT_EQ (run.exitCode, 1);
        EXPECT_EQ (run.output, "error: cannot write " + output.getFullPathName() + ": it is the input\n");
    }
    juce::MemoryBlock after;
    ASSERT_TRUE (input.loadFileAsData (after));
    EXPECT_TRUE (after == recording);
    EXPECT_TRUE (link.isSymbolicLink());

    const auto state = folder.getChildFile ("state.bin");
    ASSERT_EQ (render ({ "--save-state", state.getFullPathName() }, GRAVORA_VST3_PATH, folder.getChildFile ("first.wav"))
                   .exitCode,
               0);
    juce::MemoryBlock saved, kept;
    ASSERT_TRUE (state.loadFileAsData (saved));
    const auto run = render ({ "--load-state", state.getFullPathName() }, GRAVORA_VST3_PATH, state);
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_EQ (run.output, "error: cannot write " + state.getFullPathName() + ": it is the state to load\n");
    ASSERT_TRUE (state.loadFileAsData (kept));
    EXPECT_TRUE (kept == saved);
}

// An output that is a link (a take filed under a second name) stays a link: the render
// goes to the file it names, staged beside that file, and makes it when it is not there.
TEST_F (RenderTool, WritesThroughAnOutputThatIsALink)
{
    const auto takes = folder.getChildFile ("takes");
    const auto take = takes.getChildFile ("take.wav"), next = takes.getChildFile ("next.wav");
    const auto link = folder.getChildFile ("out.wav"), ahead = folder.getChildFile ("ahead.wav");
    ASSERT_TRUE (takes.createDirectory());
    ASSERT_TRUE (take.replaceWithText ("the previous render"));
    ASSERT_TRUE (take.createSymbolicLink (link, true));
    ASSERT_TRUE (next.createSymbolicLink (ahead, true));

    for (const auto& name : { link, ahead })
    {
        const auto run = render ({}, GRAVORA_LV2_PATH, name);
        EXPECT_EQ (run.exitCode, 0) << run.output;
        EXPECT_TRUE (name.isSymbolicLink());
    }
    EXPECT_EQ (readWav (take).getNumSamples(), 3 * 48000);
    EXPECT_EQ (readWav (next).getNumSamples(), 3 * 48000);
    EXPECT_EQ (takes.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
    EXPECT_EQ (leftInTemporaryFolder(), juce::StringArray());
}

// An input the tool cannot read: a file only its owner may read, opened by another user
// (nobody, where the test runs as root, who reads any file), and /proc/self/mem, whose
// reads fail with an I/O error. Rendering and --inspect say so; the output stays.
TEST_F (RenderTool, SaysWhatCouldNotBeReadAndLeavesTheOutput)
{
    const auto locked = folder.getChildFile ("locked.wav"), output = folder.getChildFile ("out.wav");
    ASSERT_TRUE (input.copyFileTo (locked));
    ASSERT_TRUE (output.replaceWithText ("the previous render"));
    // the other user reaches the folder and may write there, and the output
    ASSERT_EQ (::chmod (config.root().getFullPathName().toRawUTF8(), 0711), 0);
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0777), 0);
    ASSERT_EQ (::chmod (output.getFullPathName().toRawUTF8(), 0666), 0);
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0), 0);
    const auto anotherUser = ::geteuid() == 0
                                 ? juce::StringArray { "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups" }
                                 : juce::StringArray();
    const struct
    {
        juce::StringArray as;
        juce::File file;
        const char* reason;
    } cases[] = {
        { anotherUser, locked, "Permission denied" },
        { {}, juce::File ("/proc/self/mem"), "Input/output error" },
    };
    for (const auto& c : cases)
        for (const auto& arguments : { juce::StringArray { GRAVORA_VST3_PATH, c.file.getFullPathName(), output.getFullPathName() },
                                       juce::StringArray { "--inspect", c.file.getFullPathName() } })
        {
            SCOPED_TRACE (arguments.joinIntoString (" "));
            auto command = c.as;
            command.add (GRAVORA_RENDER_PATH);
            command.addArray (arguments);
            const auto run = runCommand (command, juce::ChildProcess::wantStdErr);
            EXPECT_EQ (run.exitCode, 1);
            EXPECT_EQ (run.output, "error: " + c.file.getFullPathName() + " cannot be read (" + c.reason + ")\n");
        }
    EXPECT_EQ (output.loadFileAsString(), "the previous render");
}

// States made to crash or hold up JUCE's XML parser, JUCE's hosting or lilv: nested
// 30,000 deep, entities declared and referred to 100,000 times, 3,000,000,000 bytes
// declared in a small file and in a file that size, a base64 size JUCE would allocate,
// and 100,000 nested blank nodes in Turtle. Each is refused with the reason before
// either reads it; nothing is written and nothing left behind.
TEST_F (RenderTool, RefusesHostileStatesBeforeJuceOrLilvReadThem)
{
    const auto savedLv2 = folder.getChildFile ("saved.ttl");
    ASSERT_EQ (render ({ "--save-state", savedLv2.getFullPathName() }, GRAVORA_LV2_PATH, folder.getChildFile ("first.wav"))
                   .exitCode,
               0);
    const auto turtle = savedLv2.loadFileAsString();
    ASSERT_TRUE (turtle.contains ("pset:value 1.0") && turtle.contains ("StateString> \""));

    const auto repeated = juce::String::repeatedString;
    const juce::String head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
    const auto xml = [&head] (const juce::String& inside) { return head + "<VST3PluginState>" + inside + "</VST3PluginState>"; };
    const auto envelope = [] (const juce::String& text) { return envelopeOf (text, text.getNumBytesAsUTF8()); };
    const auto entities = head + "<!DOCTYPE VST3PluginState [<!ENTITY e \"" + repeated ("x", 1000) + "\">]>"
                          + "<VST3PluginState><IComponent>" + repeated ("&e;", 100000) + "</IComponent></VST3PluginState>";
    const auto nested = repeated ("[ pset:value ", 100000) + "0.0" + repeated (" ]", 100000);
    const juce::String hugeBase64 = "3000000000.VMjLgn2G";
    const struct
    {
        const char* name;
        const char* plugin;
        juce::MemoryBlock state;
        juce::int64 fileSize; // beyond the state, sparse; 0: as long as the state
        juce::String why;
    } cases[] = {
        { "deep", GRAVORA_VST3_PATH, envelope (xml (repeated ("<a>", 30000) + repeated ("</a>", 30000))), 0,
          "its text is nested too deeply" },
        { "entities", GRAVORA_VST3_PATH, envelope (entities), 0,
          "its text contains a document type or entity declaration" },
        { "declared", GRAVORA_VST3_PATH, envelopeOf (xml ({}), 3000000000), 0,
          "it declares 3000000000 bytes of state and holds 75" },
        { "base64", GRAVORA_VST3_PATH, envelope (xml ("<IComponent>" + hugeBase64 + "</IComponent>")), 0,
          "its state is too large: 3000000000 bytes, where the plug-in reads at most 134217737" },
        { "nested", GRAVORA_LV2_PATH, juce::MemoryBlock (), 0, "it opens more blank nodes or collections than a state has ports, and one more (51)" },
        { "base64Lv2", GRAVORA_LV2_PATH, juce::MemoryBlock (), 0,
          "its state is too large: 3000000000 bytes, where the plug-in reads at most 134217737" },
    };
    const auto output = folder.getChildFile ("out.wav");
    const auto check = [&] (const char* plugin, const juce::File& state, const juce::String& error)
    {
        const auto run = render ({ "--load-state", state.getFullPathName() }, plugin, output);
        EXPECT_EQ (run.exitCode, 1);
        EXPECT_EQ (run.output, "error: " + error + "\n");
        EXPECT_FALSE (output.exists());
        EXPECT_EQ (leftInTemporaryFolder(), juce::StringArray());
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto state = folder.getChildFile (c.name);
        const bool lv2 = juce::String (c.plugin) == GRAVORA_LV2_PATH;
        const auto text = juce::String (c.name) == "nested"
                              ? turtle.replace ("pset:value 1.0", "pset:value " + nested)
                              : turtle.replace ("StateString> \"", "StateString> \"" + hugeBase64 + "x");
        ASSERT_TRUE (lv2 ? state.replaceWithText (text) : state.replaceWithData (c.state.getData(), c.state.getSize()));
        check (c.plugin, state,
               state.getFullPathName() + " is no state of this plug-in's " + (lv2 ? "LV2" : "VST3")
                   + " (--save-state writes one): " + c.why);
    }

    // a file of 3 GB, which would be read whole
    const auto large = folder.getChildFile ("large");
    const auto start = envelopeOf (xml ({}), 3000000000);
    ASSERT_TRUE (large.replaceWithData (start.getData(), start.getSize()));
    ASSERT_EQ (::truncate (large.getFullPathName().toRawUTF8(), 3000000009), 0);
    check (GRAVORA_VST3_PATH, large,
           "cannot read the state " + large.getFullPathName() + ": it is too large: more than any state of the plug-in (171 MB)");
}

// SIGINT, SIGTERM, SIGHUP (the terminal closed), SIGQUIT or SIGPIPE while the render
// writes: the tool stops between blocks with the exit status a shell gives the signal,
// and leaves no staged output, no folder of JUCE's LV2 hosting and the previous output
// as it was.
TEST_F (RenderTool, ASignalStopsTheRenderAndLeavesNothingBehind)
{
    const auto programme = longProgramme(), output = folder.getChildFile ("out.wav"),
               errors = config.root().getChildFile ("errors.txt");
    const auto staged = [this] { return outputStaged(); };
    const struct
    {
        int number;
        const char* name;
        const char* plugin;
    } cases[] = { { SIGINT, "SIGINT", GRAVORA_VST3_PATH },   { SIGTERM, "SIGTERM", GRAVORA_LV2_PATH },
                  { SIGHUP, "SIGHUP", GRAVORA_VST3_PATH },   { SIGQUIT, "SIGQUIT", GRAVORA_LV2_PATH },
                  { SIGPIPE, "SIGPIPE", GRAVORA_VST3_PATH } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (output.replaceWithText ("the previous render"));
        // blocks of one frame: the render takes longer than a test runs
        StartedTool tool ({ "--block", "1", c.plugin, programme.getFullPathName(), output.getFullPathName() }, errors);
        ASSERT_TRUE (tool.started());
        ASSERT_TRUE (waitFor (staged)) << errors.loadFileAsString();
        tool.signal (c.number);
        EXPECT_EQ (tool.wait().exitCode, 128 + c.number);
        EXPECT_EQ (errors.loadFileAsString(), juce::String ("error: interrupted by ") + c.name + "\n");
        EXPECT_EQ (output.loadFileAsString(), "the previous render");
        EXPECT_FALSE (staged());
        EXPECT_EQ (leftInTemporaryFolder(), juce::StringArray());
    }
}

// An output put in place is told of before anything else can happen: two signals just
// after the rename (the first asks the tool to stop, the second ends it at once) replaced
// the output without a word, the "wrote" line lost in the buffer that stdout to a file or
// a pipe keeps until the exit.
TEST_F (RenderTool, AnOutputPutInPlaceIsAlwaysToldOf)
{
    const auto output = folder.getChildFile ("out.wav"), said = config.root().getChildFile ("said.txt"),
               errors = config.root().getChildFile ("errors.txt");
    const juce::StringArray runs[] { { GRAVORA_VST3_PATH, input.getFullPathName(), output.getFullPathName() },
                                     { GRAVORA_LV2_PATH, input.getFullPathName(), output.getFullPathName() },
                                     { "--generate", output.getFullPathName(), "3" } };
    for (const auto& arguments : runs)
        for (int run = 0; run < 5; ++run)
        {
            SCOPED_TRACE (arguments.joinIntoString (" ") + ", run " + juce::String (run));
            ASSERT_TRUE (output.replaceWithText ("the previous render"));
            const RenameWatch watch (folder);
            StartedTool tool (arguments, errors, {}, said);
            ASSERT_TRUE (watch.waitFor (output.getFileName())) << errors.loadFileAsString();
            tool.signal (SIGTERM);
            // a moment for the first to be taken, so that the two do not arrive as one
            juce::Thread::sleep (1);
            tool.signal (SIGTERM);
            tool.wait();
            EXPECT_NE (output.loadFileAsString(), "the previous render");
            EXPECT_TRUE (said.loadFileAsString().startsWith ("wrote " + output.getFullPathName() + ": "))
                << said.loadFileAsString();
        }
}

// While the line that tells of an output put in place waits for stdout (a pipe nobody
// drains, a terminal stopped with Ctrl-S), a second signal ends the tool at once: the
// output is in place, and the line, which stdout would not take, is on stderr. A single
// signal is told after the line once stdout takes it, with the signal's exit status.
// Signals held across that write kept them waiting for it: the tool never ended, or ended
// with 0 and no word of the signal.
TEST_F (RenderTool, ASignalWhileStdoutMakesTheToolWaitIsTaken)
{
#if defined(__SANITIZE_THREAD__)
    // The sanitizer's runtime takes the signal for the tool and lets the kernel restart the
    // write that stdout blocks without running the tool's handler: the tool, alone in that
    // write with no signal held or pending, never learns of it.
    GTEST_SKIP() << "ThreadSanitizer does not hand a signal to a write that stdout blocks";
#endif
    using Kind = BlockedStdout::Kind;
    const auto output = folder.getChildFile ("out.wav"), errors = config.root().getChildFile ("errors.txt");
    const struct
    {
        Kind kind;
        int signals;
    } cases[] = { { Kind::pipe, 2 }, { Kind::stoppedTerminal, 2 }, { Kind::pipe, 1 }, { Kind::stoppedTerminal, 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.kind == Kind::pipe ? "a pipe nobody drains" : "a stopped terminal") + ", "
                      + juce::String (c.signals) + " signal(s)");
        ASSERT_TRUE (output.replaceWithText ("the previous render"));
        BlockedStdout blocked (c.kind, folder);
        ASSERT_TRUE (blocked.name().exists());
        const RenameWatch watch (folder);
        StartedTool tool ({ "--generate", output.getFullPathName(), "1" }, errors, {}, blocked.name());
        ASSERT_TRUE (watch.waitFor (output.getFileName())) << errors.loadFileAsString();
        tool.signal (SIGTERM);
        if (c.signals == 1)
            blocked.unblock();
        // Signals that come while the tool holds them (as it puts the file in place) make one:
        // a second is sent until one is taken.
        ASSERT_TRUE (waitFor (
            [&]
            {
                if (c.signals == 2)
                    tool.signal (SIGTERM);
                return ! tool.running();
            }))
            << "the tool still waits";
        EXPECT_EQ (tool.wait().exitCode, 128 + SIGTERM);
        EXPECT_EQ (readWav (output).getNumSamples(), 48000);
        const auto line = "wrote " + output.getFullPathName() + ": 48000 frames";
        if (c.signals == 2)
            EXPECT_TRUE (errors.loadFileAsString().startsWith (line)) << errors.loadFileAsString();
        else
        {
            EXPECT_TRUE (blocked.written().startsWith (line)) << blocked.written();
            EXPECT_EQ (errors.loadFileAsString(), "error: interrupted by SIGTERM\n");
        }
    }
}

// A second signal while the tool removes what a killed run left ends it at once: the rest
// of the leftover stays for a later run. Signals held across that walk kept the tool at it
// (seconds for 300,000 files) and the two signals made one, which only stopped the run
// after it.
TEST_F (RenderTool, ASecondSignalEndsTheCleanupOfALeftoverAtOnce)
{
    const auto leftover = temporaryFolder.getChildFile ("gravora-render-Left01"), errors = config.root().getChildFile ("errors.txt");
    // 200,000 files: far more than the tool removes while the signals come on a loaded machine
    constexpr int folders = 200;
    for (int i = 0; i < folders; ++i)
    {
        const auto files = leftover.getChildFile ("d" + juce::String (i));
        ASSERT_TRUE (files.createDirectory());
        for (int j = 0; j < 1000; ++j)
            ASSERT_EQ (::close (::open (files.getChildFile (juce::String (j)).getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT, 0600)), 0);
    }
    const auto foldersLeft = [&leftover] { return leftover.getNumberOfChildFiles (juce::File::findDirectories); };
    StartedTool tool ({ "--inspect", input.getFullPathName() }, errors);
    ASSERT_TRUE (waitFor ([&] { return foldersLeft() < folders; }));
    tool.signal (SIGINT);
    // a second until the tool ends
    ASSERT_TRUE (waitFor (
        [&tool]
        {
            tool.signal (SIGINT);
            return ! tool.running();
        }));
    EXPECT_EQ (tool.wait().exitCode, 128 + SIGINT);
    EXPECT_GT (foldersLeft(), 0);

    EXPECT_EQ (runTool ({ "--inspect", input.getFullPathName() }, juce::ChildProcess::wantStdOut).exitCode, 0);
    EXPECT_EQ (leftInTemporaryFolder(), juce::StringArray());
}

// A line stdout did not take (a full disk, stdout closed) fails the run, with the reason
// on stderr: the output is whole and kept. The run ended with 0 and nothing said. A file
// the tool opens never takes a closed stdout's place.
TEST_F (RenderTool, AStdoutThatLosesALineFailsTheRun)
{
    const auto output = folder.getChildFile ("out.wav");
    const juce::StringArray generate { "--generate", output.getFullPathName(), "1" },
        render { GRAVORA_VST3_PATH, input.getFullPathName(), output.getFullPathName() },
        inspect { "--inspect", input.getFullPathName() };
    const struct
    {
        const char* redirection;
        juce::StringArray arguments;
        int frames; // of the output; 0: none written
        const char* reason;
    } cases[] = {
        { "> /dev/full", generate, 48000, "No space left on device" },
        { ">&-", generate, 48000, "Bad file descriptor" },
        { ">&-", render, 3 * 48000, "Bad file descriptor" },
        { "> /dev/full", inspect, 0, "No space left on device" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" ") + " " + c.redirection);
        output.deleteFile();
        juce::StringArray command { "sh", "-c", juce::String ("exec \"$0\" \"$@\" ") + c.redirection, GRAVORA_RENDER_PATH };
        command.addArray (c.arguments);
        const auto run = runCommand (command, juce::ChildProcess::wantStdErr);
        EXPECT_EQ (run.exitCode, 1);
        EXPECT_EQ (run.output, juce::String ("error: could not write to stdout: ") + c.reason + "\n");
        EXPECT_EQ (readWav (output).getNumSamples(), c.frames);
    }
}

// A name of a megabyte kept in a state is quoted cut, with its size: it made an error line
// of a megabyte.
TEST_F (RenderTool, QuotesALongNameKeptInAStateCut)
{
    const auto state = folder.getChildFile ("state.ttl");
    ASSERT_EQ (render ({ "--set", "Quality=Eco", "--save-state", state.getFullPathName() }, GRAVORA_LV2_PATH,
                       folder.getChildFile ("first.wav"))
                   .exitCode,
               0);
    const auto turtle = state.loadFileAsString();
    ASSERT_TRUE (turtle.contains ("\"Quality="));
    const auto x = juce::String::repeatedString ("x", 1000000);
    ASSERT_TRUE (state.replaceWithText (turtle.replace ("\"Quality=", "\"" + x + "=")));
    const auto run = render ({ "--load-state", state.getFullPathName() }, GRAVORA_LV2_PATH, folder.getChildFile ("out.wav"));
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_EQ (run.output, "error: " + state.getFullPathName() + " keeps a value of \"" + x.substring (0, 64)
                               + "...\" (1000000 bytes), which the plug-in does not have\n");
}

// A second signal ends the tool at once, as the signal ends any program, once the files it
// made for the while are gone: the staged output and its temporary folder, with the links
// to the LV2 bundle and JUCE's folder of LV2 bundles in it, for either format, while it
// starts as well as while it renders.
TEST_F (RenderTool, ASecondSignalEndsTheToolAtOnceAndLeavesNothingOfItsOwn)
{
    const auto programme = longProgramme(), output = folder.getChildFile ("out.wav"),
               errors = config.root().getChildFile ("errors.txt");
    const auto staged = [this] { return outputStaged(); };
    const struct
    {
        const char* plugin;
        int first, second;
        bool whileStarting;
    } cases[] = { { GRAVORA_LV2_PATH, SIGINT, SIGTERM, false }, { GRAVORA_VST3_PATH, SIGHUP, SIGQUIT, false },
                  { GRAVORA_LV2_PATH, SIGINT, SIGINT, true },   { GRAVORA_VST3_PATH, SIGTERM, SIGTERM, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.plugin) + (c.whileStarting ? " while starting" : " while rendering"));
        ASSERT_TRUE (output.replaceWithText ("the previous render"));
        StartedTool tool ({ "--block", "1", c.plugin, programme.getFullPathName(), output.getFullPathName() }, errors);
        ASSERT_TRUE (tool.started());
        if (c.whileStarting)
            juce::Thread::sleep (40);
        else
            ASSERT_TRUE (waitFor (staged)) << errors.loadFileAsString();
        tool.signal (c.first);
        tool.signal (c.second);
        // ended by the signal, or by the first one where it was done before the second came
        const auto exitCode = tool.wait().exitCode;
        EXPECT_TRUE (exitCode == 128 + c.second || exitCode == 128 + c.first) << exitCode;
        EXPECT_EQ (output.loadFileAsString(), "the previous render");
        EXPECT_FALSE (staged());
        EXPECT_EQ (leftInTemporaryFolder(), juce::StringArray());
    }
}

// A run that nothing lets clean up (SIGKILL) leaves its temporary folder; the next run
// removes it, as no process holds it any more.
TEST_F (RenderTool, ALaterRunRemovesWhatAKilledRunLeft)
{
    const auto programme = longProgramme(), errors = config.root().getChildFile ("errors.txt");
    const auto staged = [this] { return outputStaged(); };
    StartedTool tool ({ "--block", "1", GRAVORA_LV2_PATH, programme.getFullPathName(),
                        folder.getChildFile ("out.wav").getFullPathName() },
                      errors);
    ASSERT_TRUE (tool.started());
    ASSERT_TRUE (waitFor (staged)) << errors.loadFileAsString();
    tool.signal (SIGKILL);
    EXPECT_EQ (tool.wait().exitCode, 128 + SIGKILL);
    const auto left = leftInTemporaryFolder();
    ASSERT_EQ (left.size(), 1);
    EXPECT_TRUE (left[0].startsWith ("gravora-render-")) << left[0];

    EXPECT_EQ (runTool ({ "--inspect", input.getFullPathName() }, juce::ChildProcess::wantStdOut).exitCode, 0);
    EXPECT_EQ (leftInTemporaryFolder(), juce::StringArray());
}

// Another user's file that anyone may write, in a folder such as /tmp whose sticky bit
// keeps it for its owner: the rename over it would fail, so it is refused before anything
// is rendered. Needs a second user to own the file and a third to run the tool as.
TEST_F (RenderTool, RefusesAnotherUsersFileInAStickyFolderBeforeRendering)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the file and the tool other users";
    const auto shared = config.root().getChildFile ("shared");
    const auto theirs = shared.getChildFile ("theirs.wav");
    ASSERT_TRUE (shared.createDirectory() && theirs.replaceWithText ("their render"));
    ASSERT_EQ (::chmod (config.root().getFullPathName().toRawUTF8(), 0711), 0);
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);
    ASSERT_EQ (::chmod (input.getFullPathName().toRawUTF8(), 0644), 0);
    ASSERT_EQ (::chmod (shared.getFullPathName().toRawUTF8(), 01777), 0);
    ASSERT_EQ (::chown (theirs.getFullPathName().toRawUTF8(), 65533, 65533), 0);
    ASSERT_EQ (::chmod (theirs.getFullPathName().toRawUTF8(), 0666), 0);
    const auto run = runCommand ({ "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", GRAVORA_RENDER_PATH,
                                   GRAVORA_VST3_PATH, input.getFullPathName(), theirs.getFullPathName() },
                                 juce::ChildProcess::wantStdErr);
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_EQ (run.output, "error: cannot write " + theirs.getFullPathName()
                               + ": it is another user's, in a sticky folder where only they may replace it\n");
    EXPECT_EQ (theirs.loadFileAsString(), "their render");
    EXPECT_EQ (shared.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

// A signal while libsndfile loops over a damaged header (an INFO chunk of a huge size in an
// RF64 file) stops the tool at once with the signal's status, not once the header's five
// seconds of CPU time are over.
TEST_F (RenderTool, ASignalStopsTheWaitForAHeaderAtOnce)
{
    juce::MemoryOutputStream looping;
    looping.write ("RF64\xff\xff\xff\xffWAVEINFO4", 17);
    looping.writeRepeatedByte ((char) 0xff, 15);
    looping.writeByte ((char) 0xf7);
    looping.writeRepeatedByte ((char) 0xff, 52);
    looping.write ("\x2c\x00\x00", 3);
    const auto damaged = folder.getChildFile ("looping.wav"), errors = config.root().getChildFile ("errors.txt");
    ASSERT_TRUE (damaged.replaceWithData (looping.getData(), looping.getDataSize()));
    StartedTool tool ({ "--inspect", damaged.getFullPathName() }, errors);
    ASSERT_TRUE (tool.started());
    // the header's reading spins by now, and the tool waits for it
    ASSERT_TRUE (waitFor ([&tool] { return tool.cpuSeconds() > 0.5; }));
    tool.signal (SIGTERM);
    EXPECT_EQ (tool.wait().exitCode, 128 + SIGTERM);
    EXPECT_EQ (errors.loadFileAsString(), "error: interrupted by SIGTERM\n");
}

// --generate writes the programme a block at a time: two minutes take no more memory
// than a second would (an hour at 384 kHz took 10.8 GB).
TEST_F (RenderTool, GeneratesTheProgrammeInBlocks)
{
#if defined(__SANITIZE_THREAD__)
    // The sanitizer's own event history grows with the run up to its cap (15 MB more for
    // two minutes than for a second at history_size=7, the same for eight minutes).
    GTEST_SKIP() << "ThreadSanitizer's memory hides the tool's";
#endif
    const auto peakOf = [this] (const char* seconds)
    {
        StartedTool tool ({ "--generate", folder.getChildFile ("programme.wav").getFullPathName(), seconds, "48000" },
                          config.root().getChildFile ("errors.txt"));
        const auto ended = tool.wait();
        EXPECT_EQ (ended.exitCode, 0);
        return ended.peakKilobytes;
    };
    const auto oneSecond = peakOf ("1"), twoMinutes = peakOf ("120");
    // two minutes of stereo float samples are 45,000 KB
    EXPECT_LT (twoMinutes - oneSecond, 8 * 1024);
}
} // namespace integration
