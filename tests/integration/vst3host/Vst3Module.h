#pragma once

#include <string>
#include <vector>

#include <pluginterfaces/vst/ivstcomponent.h>

namespace vst3host
{
// A VST3 bundle's module loaded as a host loads it on Linux (its shared object from
// Contents/<arch>-linux, ModuleEntry, GetPluginFactory) and its audio component created
// and initialised without a host context, as small hosts and validators do.
class Vst3Module
{
public:
    explicit Vst3Module (const std::string& bundlePath);
    ~Vst3Module();

    // Why loading failed, or empty.
    const std::string& error() const { return failure; }
    Steinberg::Vst::IComponent* component() const { return audioComponent; }

    // The component's state as it writes it into a host's stream.
    std::vector<char> getState();

    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

private:
    void createComponent();

    void* library = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IComponent* audioComponent = nullptr;
    std::string failure;
};
} // namespace vst3host
