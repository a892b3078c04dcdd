// The built render tool run as a user runs it, over the built VST3 and LV2: arguments
// it cannot carry out are refused with a message that says what would do, before any
// output is written; values it accepts reach the plug-in.
#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include "integration/HostedPlugin.h"
#include "support/TempConfigDir.h"

namespace integration
{
namespace
{
struct ToolRun
{
    int exitCode = -1;
    juce::String output;
};

// Runs the tool with the given stream (stdout or stderr) read into output; the other
// stream is discarded.
ToolRun runTool (const juce::StringArray& arguments, int stream)
{
    juce::ChildProcess child;
    juce::StringArray command { GRAVORA_RENDER_PATH };
    command.addArray (arguments);
    if (! child.start (command, stream))
        return {};
    ToolRun run;
    run.output = child.readAllProcessOutput();
    if (child.waitForProcessToFinish (60000))
        run.exitCode = (int) child.getExitCode();
    return run;
}

double rmsOf (const juce::File& file)
{
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return -1.0;
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return buffer.getRMSLevel (0, 0, buffer.getNumSamples());
}

// A folder of its own with a short generated programme in it; the plug-in's settings go
// to the temporary configuration folder the tool inherits.
class RenderTool : public ::testing::Test
{
protected:
    testsupport::TempConfigDir config;
    juce::File folder = config.root().getChildFile ("render");
    juce::File input = folder.getChildFile ("in.wav");

    void SetUp() override
    {
        ASSERT_TRUE (folder.createDirectory());
        // long enough for the signal to come through the plug-in's delay
        ASSERT_EQ (runTool ({ "--generate", input.getFullPathName(), "3", "48000" }, juce::ChildProcess::wantStdOut)
                       .exitCode,
                   0);
    }

    ToolRun render (const juce::StringArray& options, const char* plugin, const juce::File& output)
    {
        auto arguments = options;
        arguments.addArray ({ plugin, input.getFullPathName(), output.getFullPathName() });
        return runTool (arguments, juce::ChildProcess::wantStdErr);
    }
};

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
    { "UnknownParameter", { "--set", "Loudness=3" }, GRAVORA_VST3_PATH, "out.wav", "error: unknown parameter: Loudness\n" },
    { "OutputFolderMissing", {}, GRAVORA_VST3_PATH, "missing/out.wav",
      "error: cannot write {folder}/missing/out.wav: its folder does not exist\n" },
    { "OutputIsAFolder", {}, GRAVORA_VST3_PATH, "",
      "error: cannot write {folder}: it is a folder\n" },
    // the state is saved after rendering, so its place is checked before
    { "StateFolderMissing", { "--save-state", "{folder}/missing/state.bin" }, GRAVORA_VST3_PATH, "out.wav",
      "error: cannot write {folder}/missing/state.bin: its folder does not exist\n" },
    { "BlockSizeZero", { "--block", "0" }, GRAVORA_VST3_PATH, "out.wav", "error: block size must be 1 to 65536\n" },
};

class RenderToolRefuses : public RenderTool, public ::testing::WithParamInterface<BadArguments>
{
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
}

INSTANTIATE_TEST_SUITE_P (RenderTool, RenderToolRefuses, ::testing::ValuesIn (badArguments),
                          [] (const auto& info) { return std::string (info.param.name); });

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
} // namespace integration
