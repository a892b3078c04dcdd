/*
 * Asks the plug-in's own VST3 processor for its latency through a visitor, and falls back on the
 * figure JUCE holds for the instance where the visitor comes back empty.
 */
#include "PluginLatency.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

namespace
{
// The latency the plug-in's audio processor answers with, when it is a VST3 that has one.
struct Vst3LatencyReader : juce::ExtensionsVisitor
{
    void visitVST3Client (const VST3Client& client) override
    {
        auto* component = client.getIComponentPtr();
        Steinberg::Vst::IAudioProcessor* processor = nullptr;
        if (component == nullptr
            || component->queryInterface (Steinberg::Vst::IAudioProcessor_iid, reinterpret_cast<void**> (&processor))
                   != Steinberg::kResultOk
            || processor == nullptr)
            return;
        latency = (int) processor->getLatencySamples();
        // A successful queryInterface hands over a counted reference, which has to be given back
        // here.
        processor->release();
    }

    std::optional<int> latency;
};
} // namespace

int pluginLatency (juce::AudioPluginInstance& plugin)
{
    Vst3LatencyReader reader;
    plugin.getExtensions (reader);
    // A VST3 answer of 0 still counts as an answer; a negative figure from either source becomes
    // 0.
    return juce::jmax (0, reader.latency.value_or (plugin.getLatencySamples()));
}
