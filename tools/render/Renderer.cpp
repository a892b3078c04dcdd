#include "Renderer.h"

#include <cstdio>
#include <unistd.h>

#include "ParameterDomain.h"
#include "PluginLoader.h"
#include "RenderProgress.h"
#include "RollingPlayHead.h"
#include "WavFile.h"

namespace
{
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* param : plugin.getParameters())
        if (param->getName (1024) == name)
            return param;
    for (auto* param : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (param))
            if (hosted->getParameterID() == name)
                return param;
    return nullptr;
}

// Checked before anything is rendered, so that a render is not lost for want of a place to keep it.
bool canWrite (const juce::File& file, juce::String& error)
{
    if (file.isDirectory())
        error = "cannot write " + file.getFullPathName() + ": it is a folder";
    else if (! file.getParentDirectory().isDirectory())
        error = "cannot write " + file.getFullPathName() + ": its folder does not exist";
    else if (! (file.exists() ? file : file.getParentDirectory()).hasWriteAccess())
        error = "cannot write " + file.getFullPathName() + ": permission denied";
    return error.isEmpty();
}

// Copies a block of the file into the plug-in's channels; a mono file feeds every channel.
void spreadInput (const juce::AudioBuffer<float>& fileBlock, juce::AudioBuffer<float>& pluginBlock, int frames)
{
    for (int ch = 0; ch < pluginBlock.getNumChannels(); ++ch)
        pluginBlock.copyFrom (ch, 0, fileBlock, juce::jmin (ch, fileBlock.getNumChannels() - 1), 0, frames);
}
} // namespace

bool Renderer::run (const RenderOptions& options, juce::String& error)
{
    if (! options.listOnly
        && (! canWrite (options.output, error)
            || (options.stateOutput != juce::File() && ! canWrite (options.stateOutput, error))))
        return false;
    auto reader = wav::openForReading (options.input, error);
    if (reader == nullptr && ! options.listOnly)
        return false;
    const double sampleRate = reader != nullptr ? reader->sampleRate : 48000.0;

    PluginLoader loader;
    auto plugin = loader.load (options.plugin, sampleRate, options.blockSize, error);
    if (plugin == nullptr)
        return false;
    plugin->enableAllBuses();

    if (options.listOnly)
    {
        list (*plugin);
        return true;
    }
    if (! applyProgram (*plugin, options.program, error) || ! applyParameters (*plugin, options, error))
        return false;
    if (! render (*plugin, *reader, options, error))
        return false;
    return options.stateOutput == juce::File() || saveState (*plugin, options.stateOutput, error);
}

bool Renderer::applyProgram (juce::AudioPluginInstance& plugin, const juce::String& program, juce::String& error)
{
    if (program.isEmpty())
        return true;
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
    {
        if (plugin.getProgramName (i) == program)
        {
            plugin.setCurrentProgram (i);
            return true;
        }
    }
    if (program.containsOnly ("0123456789") && program.getIntValue() < plugin.getNumPrograms())
    {
        plugin.setCurrentProgram (program.getIntValue());
        return true;
    }
    error = "unknown program: " + program;
    return false;
}

bool Renderer::applyParameters (juce::AudioPluginInstance& plugin, const RenderOptions& options, juce::String& error)
{
    for (const auto& [name, text] : options.parameters)
    {
        auto* param = findParameter (plugin, name);
        if (param == nullptr)
        {
            error = "unknown parameter: " + name;
            return false;
        }
        const auto domain = ParameterDomain::of (*param);
        const auto value = domain.read (text, error);
        if (! value.has_value())
            return false;
        const float normalised =
            value->step >= 0 ? domain.positionOfStep (value->step) : param->getValueForText (value->number);
        if (! std::isfinite (normalised) || normalised < 0.0f || normalised > 1.0f)
        {
            error = "the plug-in did not read \"" + text + "\" for " + name;
            return false;
        }
        param->setValueNotifyingHost (normalised);
    }
    return true;
}

// Saved after rendering: an LV2 plug-in receives parameter changes only while it processes.
// For an LV2 bundle the host's state is an LV2 state in Turtle, for a VST3 JUCE's own format.
bool Renderer::saveState (juce::AudioPluginInstance& plugin, const juce::File& file, juce::String& error)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    if (state.isEmpty() || ! file.replaceWithData (state.getData(), state.getSize()))
    {
        error = "could not save the plug-in's state to " + file.getFullPathName();
        return false;
    }
    return true;
}

void Renderer::list (juce::AudioPluginInstance& plugin)
{
    std::printf ("%s (%s)\n", plugin.getName().toRawUTF8(), plugin.getPluginDescription().pluginFormatName.toRawUTF8());
    for (auto* param : plugin.getParameters())
        std::printf ("parameter %d: %s = %s  (%s)\n", param->getParameterIndex(), param->getName (1024).toRawUTF8(),
                     (param->getCurrentValueAsText() + " " + param->getLabel()).trim().toRawUTF8(),
                     ParameterDomain::of (*param).describe().toRawUTF8());
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        std::printf ("program %d: %s\n", i, plugin.getProgramName (i).toRawUTF8());
}

bool Renderer::render (juce::AudioPluginInstance& plugin, juce::AudioFormatReader& reader, const RenderOptions& options,
                       juce::String& error)
{
    const int channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    const int outputs = plugin.getTotalNumOutputChannels();
    if (outputs < 1)
    {
        error = "the plug-in has no output channels";
        return false;
    }
    auto writer = wav::openForWriting (options.output, reader.sampleRate, outputs, error);
    if (writer == nullptr)
        return false;

    const int block = options.blockSize;
    juce::AudioBuffer<float> fileBlock ((int) reader.numChannels, block), pluginBlock (channels, block);
    juce::MidiBuffer midi;
    RollingPlayHead playHead (reader.sampleRate);
    plugin.setPlayHead (&playHead);
    plugin.prepareToPlay (reader.sampleRate, block);

    const auto total = reader.lengthInSamples;
    RenderProgress progress (STDERR_FILENO);
    const auto started = juce::Time::getMillisecondCounterHiRes();

    for (juce::int64 done = 0; done < total;)
    {
        const int frames = (int) juce::jmin<juce::int64> (block, total - done);
        reader.read (&fileBlock, 0, frames, done, true, true);
        pluginBlock.setSize (channels, frames, false, false, true);
        spreadInput (fileBlock, pluginBlock, frames);
        plugin.processBlock (pluginBlock, midi);
        playHead.advance (frames);
        writer->writeFromAudioSampleBuffer (pluginBlock, 0, frames);
        done += frames;
        progress.update ((double) done / (double) total, (double) done / reader.sampleRate,
                         (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0);
    }
    progress.finish();
    plugin.releaseResources();
    plugin.setPlayHead (nullptr);
    writer.reset();

    const double wallSeconds = juce::jmax (1.0e-6, (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0);
    const double audioSeconds = (double) total / reader.sampleRate;
    std::printf ("wrote %s: %lld frames, %d channels, %.0f Hz, %.2f s of audio in %.2f s (%.1fx real time)\n",
                 options.output.getFullPathName().toRawUTF8(), (long long) total, outputs, reader.sampleRate,
                 audioSeconds, wallSeconds, audioSeconds / wallSeconds);
    return true;
}
