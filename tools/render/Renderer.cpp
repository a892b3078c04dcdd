#include "Renderer.h"

#include <unistd.h>

#include "FilePlace.h"
#include "Interruption.h"
#include "ParameterDomain.h"
#include "PluginLatency.h"
#include "PluginLoader.h"
#include "ProgramOrder.h"
#include "QuotedText.h"
#include "RenderProgress.h"
#include "RollingPlayHead.h"
#include "SavedState.h"
#include "StandardOutput.h"
#include "StateTaken.h"
#include "WavFileWriter.h"

namespace
{
// The plug-in takes parameter changes over the blocks it processes, one at a time: this
// long with the transport stopped lets it take them all before the programme starts.
constexpr double standStillSeconds = 1.0;

const char* const reportOptionName = "Report Preview Latency";

// JUCE's LV2 hosting adds a parameter of its own for the host's bypass port, also named
// "Bypass": a name is the plug-in's own parameter before that one.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    juce::AudioProcessorParameter* hostBypass = nullptr;
    for (auto* param : plugin.getParameters())
        if (param->getName (1024) == name)
        {
            if (param != plugin.getBypassParameter())
                return param;
            hostBypass = param;
        }
    if (hostBypass != nullptr)
        return hostBypass;
    for (auto* param : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (param))
            if (hosted->getParameterID() == name)
                return param;
    return nullptr;
}

// The plug-in takes mono or stereo, at a rate a file can mean.
std::unique_ptr<wav::Reader> openInput (const juce::File& file, juce::String& error)
{
    auto reader = wav::Reader::open (file, error);
    if (reader == nullptr)
        return nullptr;
    const auto name = file.getFullPathName();
    const auto& header = reader->header();
    if (header.frames < 1)
        error = name + " holds no audio: 0 frames";
    else if (header.channels > 2)
        error = name + " has " + juce::String (header.channels) + " channels; the render takes 1 or 2";
    else if (header.sampleRate < wav::lowestRate || header.sampleRate > wav::highestRate)
        error = name + " has a sample rate of " + juce::String ((juce::int64) header.sampleRate)
                + " Hz; the render takes " + juce::String (wav::lowestRate, 0) + " to "
                + juce::String (wav::highestRate, 0) + " Hz";
    return error.isEmpty() ? std::move (reader) : nullptr;
}

bool isLv2 (const juce::AudioPluginInstance& plugin) { return plugin.getPluginDescription().pluginFormatName == "LV2"; }

// The plug-in's programs in its own order, which an LV2 bundle's manifest keeps.
ProgramOrder programsOf (juce::AudioPluginInstance& plugin, const juce::File& pluginFile)
{
    juce::StringArray hostNames;
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        hostNames.add (plugin.getProgramName (i));
    if (! isLv2 (plugin))
        return { hostNames, std::nullopt };
    return { hostNames, ProgramOrder::presetLabels (pluginFile.getChildFile ("manifest.ttl").loadFileAsString()) };
}

// The output is written over whatever file it names, and the state after it: over the
// input either would leave no recording, over the state to load no state, and the state
// over the output no render. Links and second names of one file count as that file.
bool outputsHaveAPlaceOfTheirOwn (const RenderOptions& options, juce::String& error)
{
    const auto output = options.output.getFullPathName(), state = options.stateOutput.getFullPathName();
    const bool savesState = options.stateOutput != juce::File();
    if (FilePlace::same (options.output, options.input))
        error = "cannot write " + output + ": it is the input";
    else if (options.stateInput != juce::File() && FilePlace::same (options.output, options.stateInput))
        error = "cannot write " + output + ": it is the state to load";
    else if (savesState && FilePlace::same (options.stateOutput, options.output))
        error = "cannot save the state in " + state + ": the render's output goes there";
    else if (savesState && FilePlace::same (options.stateOutput, options.input))
        error = "cannot save the state in " + state + ": it is the input";
    return error.isEmpty();
}

// Copies a block of the file into the plug-in's channels; a mono file feeds every channel.
void spreadInput (const juce::AudioBuffer<float>& fileBlock, juce::AudioBuffer<float>& pluginBlock, int frames)
{
    for (int ch = 0; ch < pluginBlock.getNumChannels(); ++ch)
        pluginBlock.copyFrom (ch, 0, fileBlock, juce::jmin (ch, fileBlock.getNumChannels() - 1), 0, frames);
}

// Blocks of silence with the transport stopped, in which the plug-in takes the parameters
// and tells its latency at once.
void standStill (juce::AudioPluginInstance& plugin, RollingPlayHead& playHead, juce::AudioBuffer<float>& buffer,
                 double rate)
{
    playHead.setPlaying (false);
    juce::MidiBuffer midi;
    for (int done = 0; done < (int) (standStillSeconds * rate) && Interruption::signal() == 0; done += buffer.getNumSamples())
    {
        buffer.clear();
        plugin.processBlock (buffer, midi);
    }
}

// Runs the message loop until what probe reads has held still for a while (or long
// enough that it never will): JUCE's VST3 hosting learns values when the plug-in's
// requests have passed through the message queue, some messages after it made them.
template <typename Probe>
auto settled (Probe probe)
{
    constexpr int sliceMs = 10, stillSlices = 10, mostSlices = 500;
    auto value = probe();
    for (int still = 0, slice = 0; still < stillSlices && slice < mostSlices && Interruption::signal() == 0; ++slice)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (sliceMs);
        auto now = probe();
        still = now == value ? still + 1 : 0;
        value = std::move (now);
    }
    return value;
}

// The values the host shows, once the plug-in has told it those it took: a program it
// applies as it runs reaches JUCE's VST3 hosting a message or more later.
void settleParameters (juce::AudioPluginInstance& plugin)
{
    settled (
        [&plugin]
        {
            std::vector<float> values;
            for (auto* param : plugin.getParameters())
                values.push_back (param->getValue());
            return values;
        });
}

// The host lines the output up only with the delay it is told of, and while this is off
// the plug-in leaves the lathe's look-ahead out of the latency it tells, not out of its
// output: the render runs with it on. Called once the plug-in has taken the settings, so
// that an off from the state or the program shows as well as one --set gives; returns that
// off, which is set again once the programme is rendered, for the state saved.
std::optional<float> turnReportPreviewLatencyOn (juce::AudioPluginInstance& plugin, RollingPlayHead& playHead,
                                                 juce::AudioBuffer<float>& buffer, double rate)
{
    auto* report = findParameter (plugin, reportOptionName);
    if (report == nullptr)
        return std::nullopt;
    settleParameters (plugin);
    const auto given = report->getValue();
    if (given >= 0.5f)
        return std::nullopt;
    report->setValueNotifyingHost (1.0f);
    standStill (plugin, playHead, buffer, rate);
    return given;
}

// A plug-in takes a state's or a program's values as it runs, and tells them to the host
// so (JUCE's LV2 hosting hears of them only then): a second of silence, as a render starts
// with, brings them to the host's parameters.
void runStill (juce::AudioPluginInstance& plugin)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    RollingPlayHead playHead (rate);
    plugin.setPlayHead (&playHead);
    plugin.prepareToPlay (rate, block);
    juce::AudioBuffer<float> buffer (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()),
                                     block);
    standStill (plugin, playHead, buffer, rate);
    plugin.releaseResources();
    plugin.setPlayHead (nullptr);
}

// Whether the latency the output was lined up with is still the one the plug-in tells: one
// told too late for the start of the render would shift the whole output by the difference.
bool latencyHeld (juce::AudioPluginInstance& plugin, int latency, juce::String& error)
{
    const int told = pluginLatency (plugin);
    if (told == latency || Interruption::stop (error))
        return told == latency;
    error = "the output cannot be lined up with the input: the render dropped " + juce::String (latency)
            + " frames of latency, and the plug-in tells " + juce::String (told) + " frames now";
    return false;
}
} // namespace

bool Renderer::run (const RenderOptions& options, juce::String& error)
{
    if (options.listOnly)
        return list (options, error);
    // Checked before anything is rendered, so that a render is not lost for want of a place to keep it.
    if (! StagedFile::canReplace (options.output, error)
        || (options.stateOutput != juce::File() && ! StagedFile::canReplace (options.stateOutput, error))
        || ! outputsHaveAPlaceOfTheirOwn (options, error))
        return false;
    auto reader = openInput (options.input, error);
    if (reader == nullptr)
        return false;

    PluginLoader loader;
    auto plugin = loader.load (options.plugin, reader->header().sampleRate, options.blockSize, error);
    if (plugin == nullptr || ! applySettings (*plugin, options, error))
        return false;
    if (! render (*plugin, *reader, options, error))
        return false;
    // A signal that came once the output was in place is told too, after it.
    return (options.stateOutput == juce::File() || saveState (*plugin, options.stateOutput, error))
           && ! Interruption::stop (error);
}

// The state to load, then the program and the parameters, as the render takes them.
bool Renderer::applySettings (juce::AudioPluginInstance& plugin, const RenderOptions& options, juce::String& error)
{
    if (Interruption::stop (error))
        return false;
    plugin.enableAllBuses();
    // A render runs offline. Told so before it is prepared or given a setting, the plug-in
    // makes every change in place before its next block, never on a thread of its own that
    // would finish it at some block of the render, another in every run. JUCE's hosting
    // tells a VST3 when it prepares it and in every block, an LV2 through its free-wheeling
    // port in every block.
    plugin.setNonRealtime (true);
    return (options.stateInput == juce::File() || loadState (plugin, options.stateInput, error))
           && applyProgram (plugin, options, error) && applyParameters (plugin, options, error)
           && ! Interruption::stop (error);
}

// The values a render would start from: the state given, with the program and the
// parameters given applied.
bool Renderer::list (const RenderOptions& options, juce::String& error)
{
    PluginLoader loader;
    auto plugin = loader.load (options.plugin, 48000.0, 512, error);
    if (plugin == nullptr || ! applySettings (*plugin, options, error))
        return false;
    StandardOutput::print (plugin->getName() + " (" + plugin->getPluginDescription().pluginFormatName + ")");
    runStill (*plugin);
    settleParameters (*plugin);
    for (auto* param : plugin->getParameters())
    {
        const auto name = param->getName (1024);
        // JUCE's LV2 hosting adds a parameter of its own named as the plug-in's bypass
        auto* named = findParameter (*plugin, name);
        const auto hostsBypass = named != param ? "  [the host's bypass port; --set " + name + " takes parameter "
                                                      + juce::String (named->getParameterIndex()) + "]"
                                                : juce::String();
        StandardOutput::print ("parameter " + juce::String (param->getParameterIndex()) + ": " + name + " = "
                               + (param->getCurrentValueAsText() + " " + param->getLabel()).trim() + "  ("
                               + ParameterDomain::of (*param).describe() + ")" + hostsBypass);
    }
    const auto programs = programsOf (*plugin, options.plugin);
    const bool numbered = programs.whyNumbersAreUnknown().isEmpty();
    if (! numbered)
        StandardOutput::print ("programs by name only, their numbers are unknown: " + programs.whyNumbersAreUnknown());
    for (int i = 0; i < programs.size(); ++i)
        StandardOutput::print ("program" + (numbered ? " " + juce::String (i) : juce::String()) + ": " + programs.name (i));
    return true;
}

// Takes what saveState wrote for the same format: JUCE's binary host state for a VST3, an
// LV2 state in Turtle that names the plug-in for an LV2. The plug-in would ignore any other.
bool Renderer::loadState (juce::AudioPluginInstance& plugin, const juce::File& file, juce::String& error)
{
    const auto loaded = SavedState::read (file, plugin.getPluginDescription(), plugin.getParameters().size(), error);
    if (! loaded.has_value())
        return false;
    const auto& state = loaded->state;
    // A plug-in keeps its own state when it refuses one (damaged, or of a version it does not read).
    juce::MemoryBlock before, after;
    plugin.getStateInformation (before);
    plugin.setStateInformation (state.getData(), (int) state.getSize());
    plugin.getStateInformation (after);
    if (! stateTaken (before, state, after))
    {
        error = "the plug-in did not take the state " + file.getFullPathName()
                + ": it is damaged, or of another version";
        return false;
    }
    return setKeptValues (plugin, loaded->kept, file, error);
}

// What the plug-in's state leaves out of a restore, set again after it as the render that
// saved the state had it.
bool Renderer::setKeptValues (juce::AudioPluginInstance& plugin, const std::vector<SavedState::KeptValue>& kept,
                              const juce::File& file, juce::String& error)
{
    for (const auto& value : kept)
    {
        auto* param = findParameter (plugin, value.name);
        if (param == nullptr)
        {
            error = file.getFullPathName() + " keeps a value of " + QuotedText::of (value.name)
                    + ", which the plug-in does not have";
            return false;
        }
        param->setValueNotifyingHost (value.value);
        keptNames.addIfNotAlreadyThere (param->getName (1024));
    }
    return true;
}

bool Renderer::applyProgram (juce::AudioPluginInstance& plugin, const RenderOptions& options, juce::String& error)
{
    if (options.program.isEmpty())
        return true;
    const auto programs = programsOf (plugin, options.plugin);
    const auto program = programs.find (options.program, error);
    if (! program.has_value())
        return false;
    plugin.setCurrentProgram (programs.hostIndex (*program));
    // The plug-in tells a VST3 host the values a program set only from its editor, and
    // JUCE's VST3 hosting reads them all again only as it restores a state: passed through
    // one, they show in the host's parameters (--list, a --set on top of them), as they
    // will in the state saved. An LV2 plug-in tells them as it runs (runStill).
    if (! isLv2 (plugin))
    {
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        plugin.setStateInformation (state.getData(), (int) state.getSize());
    }
    return true;
}

bool Renderer::applyParameters (juce::AudioPluginInstance& plugin, const RenderOptions& options, juce::String& error)
{
    for (const auto& [name, text] : options.parameters)
    {
        auto* param = findParameter (plugin, name);
        if (param == nullptr)
        {
            error = "unknown parameter: " + QuotedText::of (name);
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
            error = "the plug-in did not read " + QuotedText::of (text) + " for " + name;
            return false;
        }
        param->setValueNotifyingHost (normalised);
        keptNames.addIfNotAlreadyThere (param->getName (1024));
    }
    return true;
}

// Saved after rendering: an LV2 plug-in receives parameter changes only while it processes.
// For an LV2 bundle the host's state is an LV2 state in Turtle, for a VST3 JUCE's own format.
bool Renderer::saveState (juce::AudioPluginInstance& plugin, const juce::File& file, juce::String& error)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    if (hostState.isEmpty())
    {
        error = "the plug-in gave no state to save";
        return false;
    }
    std::vector<SavedState::KeptValue> kept;
    for (const auto& name : keptNames)
        kept.push_back ({ name, findParameter (plugin, name)->getValue() });
    const auto state =
        SavedState::toFile (hostState, plugin.getPluginDescription(), plugin.getParameters().size(), kept, error);
    if (! state.has_value())
        return false;
    StagedFile staged (file);
    if (! staged.open (error))
        return false;
    if (! staged.stream().write (state->getData(), state->getSize()))
    {
        error = staged.describeFailure();
        return false;
    }
    return staged.commit (error);
}

bool Renderer::render (juce::AudioPluginInstance& plugin, wav::Reader& input, const RenderOptions& options,
                       juce::String& error)
{
    const auto& header = input.header();
    const int channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    const int outputs = plugin.getTotalNumOutputChannels();
    if (outputs < 1)
    {
        error = "the plug-in has no output channels";
        return false;
    }
    const int block = options.blockSize;
    const double rate = header.sampleRate;
    juce::AudioBuffer<float> fileBlock (header.channels, block), pluginBlock (channels, block);
    juce::MidiBuffer midi;
    RollingPlayHead playHead (rate);
    plugin.setPlayHead (&playHead);
    plugin.prepareToPlay (rate, block);
    const juce::ScopeGuard unprepare { [&plugin]
                                       {
                                           plugin.releaseResources();
                                           plugin.setPlayHead (nullptr);
                                       } };

    standStill (plugin, playHead, pluginBlock, rate);
    const auto reportGiven =
        options.keepLatency ? std::nullopt : turnReportPreviewLatencyOn (plugin, playHead, pluginBlock, rate);
    const int latency = options.keepLatency ? 0 : pluginLatency (plugin);
    if (Interruption::stop (error))
        return false;
    playHead.setPlaying (true);

    WavFileWriter writer (options.output);
    if (! writer.open (rate, outputs, header.frames, error))
        return false;
    // Past the file's end the reader gives silence, which flushes the delay.
    const auto length = header.frames, total = length + latency;
    RenderProgress progress (STDERR_FILENO);
    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (juce::int64 done = 0; done < total;)
    {
        const int frames = (int) juce::jmin<juce::int64> (block, total - done);
        if (Interruption::stop (error) || ! input.read (fileBlock, done, frames, error))
            return false;
        pluginBlock.setSize (channels, frames, false, false, true);
        spreadInput (fileBlock, pluginBlock, frames);
        plugin.processBlock (pluginBlock, midi);
        playHead.advance (frames);
        const int dropped = (int) juce::jlimit<juce::int64> (0, frames, latency - done);
        if (dropped < frames && ! writer.write (pluginBlock, dropped, frames - dropped, error))
            return false;
        done += frames;
        progress.update ((double) done / (double) total, (double) done / rate,
                         (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0);
    }
    progress.finish();
    if (! options.keepLatency && ! latencyHeld (plugin, latency, error))
        return false;
    if (reportGiven.has_value())
    {
        findParameter (plugin, reportOptionName)->setValueNotifyingHost (*reportGiven);
        pluginBlock.setSize (channels, block, false, false, true);
        standStill (plugin, playHead, pluginBlock, rate);
    }

    const double audioSeconds = (double) length / rate;
    const auto alignment = options.keepLatency ? juce::String ("raw output, latency kept")
                                               : "lined up with the input, " + juce::String (latency) + " frames of latency dropped"
                                                     + (reportGiven.has_value() ? " (rendered with " + juce::String (reportOptionName)
                                                                                      + " on, which tells the whole delay; Off again after)"
                                                                                : juce::String());
    return writer.commit (error, [&]
                          {
                              const double wallSeconds =
                                  juce::jmax (1.0e-6, (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0);
                              return "wrote " + options.output.getFullPathName()
                                     + juce::String::formatted (": %lld frames, %d channels, %.0f Hz, ", (long long) length,
                                                                outputs, rate)
                                     + alignment
                                     + juce::String::formatted ("; %.2f s of audio in %.2f s (%.1fx real time)", audioSeconds,
                                                                wallSeconds, audioSeconds / wallSeconds);
                          });
}
