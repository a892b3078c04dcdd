#pragma once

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

// The samples of a WAV file; no channels when it cannot be read.
juce::AudioBuffer<float> readWav (const juce::File& file);

// Writes a 32-bit float WAV at 48 kHz; false when it cannot.
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio);

// A folder of its own with a short generated programme in it; the plug-in's settings go
// to the temporary configuration folder the tool inherits.
class RenderTool : public ::testing::Test
{
protected:
    testsupport::TempConfigDir config;
    juce::File folder = config.root().getChildFile ("render");
    juce::File input = folder.getChildFile ("in.wav");

    void SetUp() override;

    // Renders input through the plug-in into output, reading the tool's stderr.
    ToolRun render (const juce::StringArray& options, const char* plugin, const juce::File& output);
};
} // namespace integration
