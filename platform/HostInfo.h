#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace platform
{
// What the plug-in knows about the application and wrapper that loaded it.
class HostInfo
{
public:
    virtual ~HostInfo() = default;
    virtual bool isReaper() const = 0;
    virtual bool isLogic() const = 0;
    virtual juce::AudioProcessor::WrapperType wrapperType() const = 0;

    // "VST3", "LV2", "AudioUnit", "AAX", "Standalone", ...
    juce::String wrapperName() const { return juce::AudioProcessor::getWrapperTypeDescription (wrapperType()); }
};

// Host detection through JUCE's PluginHostType, for the wrapper the processor runs in.
class JuceHostInfo final : public HostInfo
{
public:
    explicit JuceHostInfo (juce::AudioProcessor::WrapperType wrapper) : type (wrapper) {}

    bool isReaper() const override { return juce::PluginHostType().isReaper(); }
    bool isLogic() const override { return juce::PluginHostType().isLogic(); }
    juce::AudioProcessor::WrapperType wrapperType() const override { return type; }

private:
    juce::AudioProcessor::WrapperType type;
};
} // namespace platform
