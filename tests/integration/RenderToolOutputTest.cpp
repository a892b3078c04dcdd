// What the built render tool writes over the built VST3 and LV2: the programme lined up
// with its input, the same render again from a saved state, and nothing under the
// output's name when a write fails.
#include <sys/stat.h>

#include "integration/HostedPlugin.h"
#include "integration/RenderToolRun.h"

namespace integration
{
namespace
{
constexpr int rate = 48000;
// One impulse early and one just before the end, which a delayed output would lose.
constexpr int inputFrames = 2 * rate;
constexpr int impulses[] { rate / 2, inputFrames - rate / 20 };
// The impulse comes out at a third to a half of its height; the rest stays far below.
constexpr float audible = 0.01f;

// Where the largest sample of the first channel lies within a tenth of a second of
// around; -1 when nothing there is audible.
int peakNear (const juce::AudioBuffer<float>& audio, int around)
{
    const int from = juce::jmax (0, around - rate / 10), to = juce::jmin (audio.getNumSamples(), around + rate / 10);
    int peakAt = -1;
    float peak = audible;
    for (int i = from; i < to; ++i)
        if (const float magnitude = std::abs (audio.getSample (0, i)); magnitude > peak)
        {
            peak = magnitude;
            peakAt = i;
        }
    return peakAt;
}

class RenderToolOutput : public RenderTool, public testing::WithParamInterface<PluginFormat>
{
protected:
    juce::File impulseInput = folder.getChildFile ("impulses.wav");
    juce::File output = folder.getChildFile ("out.wav");

    void SetUp() override
    {
        RenderTool::SetUp();
        juce::AudioBuffer<float> audio (2, inputFrames);
        audio.clear();
        for (const int at : impulses)
            for (int ch = 0; ch < 2; ++ch)
                audio.setSample (ch, at, 1.0f);
        ASSERT_TRUE (writeWav (impulseInput, audio));
    }

    ToolRun renderImpulses (const juce::StringArray& options)
    {
        auto arguments = options;
        arguments.addArray ({ GetParam().path, impulseInput.getFullPathName(), output.getFullPathName() });
        return runTool (arguments, juce::ChildProcess::wantStdErr);
    }
};
} // namespace

// As a host with delay compensation plays it: every impulse where it went in, the last
// included, in every monitor and pitch mode. The feedback monitor and the pickups filter
// the input, which moves the peak by up to a sample of fractional delay.
TEST_P (RenderToolOutput, LinesTheWholeProgrammeUpWithItsInput)
{
    const char* monitors[] { "Lathe: Input", "Lathe: Feedbk", "Pickup: Hifi", "Pickup: Club", "Pickup: Midfi" };
    for (const auto* pitchMode : { "Variable Pitch", "Fixed Pitch" })
        for (const auto* monitor : monitors)
        {
            SCOPED_TRACE (juce::String (monitor) + ", " + pitchMode);
            const auto run = renderImpulses ({ "--set", juce::String ("Pickup Type=") + monitor, "--set",
                                               juce::String ("Pitch Mode=") + pitchMode });
            ASSERT_EQ (run.exitCode, 0) << run.output;
            const auto audio = readWav (output);
            ASSERT_EQ (audio.getNumSamples(), inputFrames);
            const int tolerance = monitor == monitors[0] ? 0 : 1;
            for (const int at : impulses)
                EXPECT_NEAR (peakNear (audio, at), at, tolerance) << "impulse at " << at;
        }
}

// --keep-latency: the plug-in's own output, as long as the input, the look-ahead of half a
// revolution at 33 1/3 rpm (0.9 s) and more in it. A pickup plays the groove; an offline
// render that monitors the lathe's input goes around it.
TEST_P (RenderToolOutput, KeepsTheLatencyWhenAsked)
{
    const auto run = renderImpulses ({ "--keep-latency", "--set", "Pickup Type=Pickup: Hifi" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    const auto audio = readWav (output);
    ASSERT_EQ (audio.getNumSamples(), inputFrames);
    const int peakAt = peakNear (audio, impulses[0] + rate);
    ASSERT_GE (peakAt, 0) << "no impulse about a second later";
    EXPECT_GT (peakAt - impulses[0], 0.9 * rate);
}

// Each plug-in draws a new seed for the variations of the disc and the pickup; a saved
// state holds it, and every render from that state comes out as the one that saved it,
// to the bit.
TEST_P (RenderToolOutput, RepeatsARenderFromItsSavedState)
{
    const auto state = folder.getChildFile (juce::String ("state.") + (GetParam().showsParameterTexts ? "bin" : "ttl"));
    const auto first = folder.getChildFile ("first.wav"), again = folder.getChildFile ("again.wav"),
               unsaved = folder.getChildFile ("unsaved.wav");
    const juce::StringArray settings { "--set", "Pickup Type=Pickup: Hifi" };
    auto saving = settings;
    saving.addArray ({ "--save-state", state.getFullPathName() });
    ASSERT_EQ (render (saving, GetParam().path, output).exitCode, 0);
    for (const auto& file : { first, again })
        ASSERT_EQ (render ({ "--load-state", state.getFullPathName() }, GetParam().path, file).exitCode, 0);
    ASSERT_EQ (render (settings, GetParam().path, unsaved).exitCode, 0);

    EXPECT_GT (readWav (first).getRMSLevel (0, 0, 3 * rate), 1.0e-3);
    EXPECT_TRUE (first.hasIdenticalContentTo (again));
    EXPECT_TRUE (first.hasIdenticalContentTo (output));
    EXPECT_FALSE (first.hasIdenticalContentTo (unsaved));
}

// The render runs offline, so that what a setting changes is changed in place before the
// next block: a new quality or disc speed, which the plug-in prepares on a thread of its
// own while a host plays in real time, came in at a block of its own in every run (two
// outputs in twelve runs, some a second short) and left the latency of the old one (the
// LV2 output three samples late). From one state, every run is the same to the bit and
// lined up.
TEST_P (RenderToolOutput, RepeatsAndLinesUpEveryChangeOfQualityAndSpeed)
{
    const auto state = folder.getChildFile ("state");
    ASSERT_EQ (renderImpulses ({ "--set", "Pickup Type=Pickup: Hifi", "--save-state", state.getFullPathName() }).exitCode,
               0);
    for (const auto* change : { "Quality=Eco", "DiscSpeed=45" })
    {
        SCOPED_TRACE (change);
        juce::MemoryBlock first;
        for (int run = 0; run < 3; ++run)
        {
            const auto rendered =
                renderImpulses ({ "--block", "64", "--load-state", state.getFullPathName(), "--set", change });
            ASSERT_EQ (rendered.exitCode, 0) << rendered.output;
            juce::MemoryBlock written; // the file is read onto the end of the block
            ASSERT_TRUE (output.loadFileAsData (written));
            if (run == 0)
                first = written;
            EXPECT_TRUE (written == first) << "run " << run << " differs from the first";
        }
        const auto audio = readWav (output);
        for (const int at : impulses)
            EXPECT_NEAR (peakNear (audio, at), at, 1) << "impulse at " << at;
    }
}

// The plug-in leaves its Quality out of a state it restores, by design: the tool's state
// file keeps the values --set gave beside it, and a render from the file, or from a file
// saved in turn by that render, is the render that saved it.
TEST_P (RenderToolOutput, AStateKeepsTheQualitySetThatThePluginLeavesOut)
{
    const auto state = folder.getChildFile ("state"), passedOn = folder.getChildFile ("passed-on");
    const auto saved = folder.getChildFile ("saved.wav"), loaded = folder.getChildFile ("loaded.wav"),
               loadedAgain = folder.getChildFile ("loaded-again.wav"), precise = folder.getChildFile ("precise.wav");
    const auto saving = render ({ "--set", "Quality=Eco", "--set", "Pickup Type=Pickup: Hifi", "--save-state",
                                  state.getFullPathName() },
                                GetParam().path, saved);
    ASSERT_EQ (saving.exitCode, 0);
    const auto loading = render ({ "--load-state", state.getFullPathName(), "--save-state", passedOn.getFullPathName() },
                                 GetParam().path, loaded);
    ASSERT_EQ (loading.exitCode, 0);
    const auto loadingAgain = render ({ "--load-state", passedOn.getFullPathName() }, GetParam().path, loadedAgain);
    ASSERT_EQ (loadingAgain.exitCode, 0);
    ASSERT_EQ (render ({ "--load-state", state.getFullPathName(), "--set", "Quality=Precise" }, GetParam().path, precise)
                   .exitCode,
               0);

    // What each run said, to tell a render that went another way from one lined up otherwise.
    const auto said = "saving: " + saving.output + "\nloading: " + loading.output + "\nloading again: " + loadingAgain.output;
    EXPECT_TRUE (loaded.hasIdenticalContentTo (saved)) << said;
    EXPECT_TRUE (loadedAgain.hasIdenticalContentTo (saved)) << said;
    EXPECT_FALSE (precise.hasIdenticalContentTo (saved)); // a --set after the state has the last word
    const auto listing = runTool ({ "--load-state", state.getFullPathName(), "--list", GetParam().path },
                                  juce::ChildProcess::wantStdOut);
    EXPECT_TRUE (listing.output.contains ("Quality = Eco")) << listing.output;
}

// A state whose plug-in part is damaged, as a copy cut short leaves it: the plug-in keeps
// its own, with a seed of its own, and the render would not be the saved one.
TEST_P (RenderToolOutput, RefusesAStateThePluginDoesNotTake)
{
    const auto state = folder.getChildFile ("state"), damaged = folder.getChildFile ("damaged");
    ASSERT_EQ (render ({ "--save-state", state.getFullPathName() }, GetParam().path, output).exitCode, 0);
    juce::MemoryBlock saved;
    ASSERT_TRUE (state.loadFileAsData (saved));
    std::string text (static_cast<const char*> (saved.getData()), saved.getSize());
    // JUCE's host format for a VST3, an LV2 state in Turtle for an LV2
    const bool vst3 = GetParam().showsParameterTexts;
    const std::string open = vst3 ? "<IComponent>" : "StateString> \"", close = vst3 ? "</IComponent>" : "\"";
    const auto at = text.find (open);
    ASSERT_NE (at, std::string::npos);
    const auto from = at + open.size();
    // in the host's own encoding, which the host then decodes and hands to the plug-in
    text.replace (from, text.find (close, from) - from, juce::MemoryBlock ("garbage", 7).toBase64Encoding().toStdString());
    if (vst3)
    {
        // the length of the text the host's envelope declares
        const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.size() - 9);
        text.replace (4, 4, reinterpret_cast<const char*> (&length), 4);
    }
    ASSERT_TRUE (damaged.replaceWithData (text.data(), text.size()));

    const auto again = folder.getChildFile ("again.wav");
    const auto run = render ({ "--load-state", damaged.getFullPathName() }, GetParam().path, again);
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_EQ (run.output, "error: the plug-in did not take the state " + damaged.getFullPathName()
                               + ": it is damaged, or of another version\n");
    EXPECT_FALSE (again.exists());
}

INSTANTIATE_TEST_SUITE_P (Built, RenderToolOutput, testing::ValuesIn (builtFormats()), formatName);

// A disk that fills up while the render writes: the tool says so and exits with an error;
// the output's name holds what it held before, and nothing is left beside it. The shell
// caps the size of the files the tool may write and keeps the signal from ending it.
TEST_F (RenderTool, AFailedWriteLeavesNoPartialFile)
{
    const auto output = folder.getChildFile ("out.wav");
    ASSERT_TRUE (output.replaceWithText ("the previous render"));
    const auto run = runCommand ({ "/bin/sh", "-c", "trap '' XFSZ; ulimit -f 400; exec \"$0\" \"$@\"", GRAVORA_RENDER_PATH,
                                   GRAVORA_VST3_PATH, input.getFullPathName(), output.getFullPathName() },
                                 juce::ChildProcess::wantStdErr);

    EXPECT_EQ (run.exitCode, 1);
    EXPECT_TRUE (run.output.startsWith ("error: could not write " + output.getFullPathName() + ": ")) << run.output;
    EXPECT_EQ (output.loadFileAsString(), "the previous render");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

// A device or a pipe (here a pipe of the test's own, which a fault could harm) must not
// have a file renamed over it, nor be deleted to make room.
TEST_F (RenderTool, RefusesAnOutputThatIsNoRegularFile)
{
    const auto pipe = folder.getChildFile ("pipe");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto run = runTool ({ GRAVORA_VST3_PATH, input.getFullPathName(), pipe.getFullPathName() },
                              juce::ChildProcess::wantStdErr);

    EXPECT_EQ (run.exitCode, 1);
    EXPECT_EQ (run.output, "error: cannot write " + pipe.getFullPathName() + ": it is no regular file\n");
    struct stat still {};
    ASSERT_EQ (::stat (pipe.getFullPathName().toRawUTF8(), &still), 0);
    EXPECT_TRUE (S_ISFIFO (still.st_mode));
}
} // namespace integration
