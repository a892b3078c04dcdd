#pragma once

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include "support/TempConfigDir.h"

namespace integration
{
struct ToolRun
{
    int exitCode = -1;
    juce::String output;
};

// Runs a command with the given stream (stdout or stderr) read into output; the other
// stream is discarded.
ToolRun runCommand (const juce::StringArray& command, int stream);

// Runs the built render tool so.
ToolRun runTool (const juce::StringArray& arguments, int stream);

// Waits for what a background tool does, with a bound no healthy run comes near.
bool waitFor (const std::function<bool()>& happened);

// The built render tool started in the background, with its stderr going to a file, for
// a test that signals it or measures it. Killed, if it still runs, when dropped.
class StartedTool
{
public:
    // Its stdout goes to output, or nowhere; its environment is the test's, with each
    // "NAME=value" of environment set and each "NAME" alone removed.
    StartedTool (const juce::StringArray& arguments, const juce::File& errors, const juce::StringArray& environment = {},
                 const juce::File& output = {});
    ~StartedTool();

    bool started() const { return pid > 0; }
    // Whether it has not ended yet; wait() still tells how it ended.
    bool running() const;
    void signal (int number) const;

    // Whether the tool has stopped (SIGSTOP) and waits for a SIGCONT; whether it has ended.
    // Either stays so until it changes, however late it is asked: no moment is missed.
    bool hasStopped() const;
    bool hasEnded() const;

    // The CPU time the tool has used so far, all its threads together; 0 once it has ended.
    double cpuSeconds() const;

    // Waits for the tool to end: its exit status as a shell tells it (128 and the
    // signal's number when a signal ended it), and the most memory it held.
    struct Ended
    {
        int exitCode = -1;
        long peakKilobytes = 0;
    };
    Ended wait();

private:
    int pid = -1;
};

// The samples of a WAV file; no channels when it cannot be read.
juce::AudioBuffer<float> readWav (const juce::File& file);

// Writes a 32-bit float WAV at 48 kHz; false when it cannot.
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio);

// A folder of its own with a short generated programme in it; the plug-in's settings go
// to the temporary configuration folder the tool inherits, and its temporary files to a
// temporary folder of its own.
class RenderTool : public ::testing::Test
{
protected:
    testsupport::TempConfigDir config;
    juce::File folder = config.root().getChildFile ("render");
    juce::File input = folder.getChildFile ("in.wav");
    juce::File temporaryFolder = config.root().getChildFile ("tmp");

    void SetUp() override;
    void TearDown() override;

    // What the tool left in its temporary folder: JUCE's LV2 hosting makes a folder there.
    juce::StringArray leftInTemporaryFolder() const;

    // A generated programme of 30 s in the folder: a render of it in one-frame blocks lasts
    // beyond any test, so that it can be stopped midway.
    juce::File longProgramme();
    // Whether a render into the folder has its staged output there, not yet whole.
    bool outputStaged() const;

    // Renders input through the plug-in into output, reading the tool's stderr.
    ToolRun render (const juce::StringArray& options, const char* plugin, const juce::File& output);

private:
    std::optional<std::string> previousTemporaryFolder;
};
} // namespace integration
