#include "integration/RenderToolRun.h"

namespace integration
{
ToolRun runCommand (const juce::StringArray& command, int stream)
{
    juce::ChildProcess child;
    if (! child.start (command, stream))
        return {};
    ToolRun run;
    run.output = child.readAllProcessOutput();
    if (child.waitForProcessToFinish (60000))
        run.exitCode = (int) child.getExitCode();
    return run;
}

ToolRun runTool (const juce::StringArray& arguments, int stream)
{
    juce::StringArray command { GRAVORA_RENDER_PATH };
    command.addArray (arguments);
    return runCommand (command, stream);
}

juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return buffer;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    juce::WavAudioFormat format;
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), 48000.0, (unsigned int) audio.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

void RenderTool::SetUp()
{
    ASSERT_TRUE (folder.createDirectory());
    // long enough for the signal to come through the plug-in's delay
    ASSERT_EQ (runTool ({ "--generate", input.getFullPathName(), "3", "48000" }, juce::ChildProcess::wantStdOut).exitCode,
               0);
}

ToolRun RenderTool::render (const juce::StringArray& options, const char* plugin, const juce::File& output)
{
    auto arguments = options;
    arguments.addArray ({ plugin, input.getFullPathName(), output.getFullPathName() });
    return runTool (arguments, juce::ChildProcess::wantStdErr);
}
} // namespace integration
