// A state file given to the render tool's --load-state, checked and rebuilt as the tool
// does before the hosted plug-in sees it: for a VST3 (first byte even) or for an LV2
// (first byte odd). What it gives the plug-in is a state it takes back unchanged.
#include "FuzzSupport.h"
#include "tools/render/SavedState.h"

namespace
{
juce::PluginDescription pluginOf (bool lv2)
{
    juce::PluginDescription plugin;
    plugin.pluginFormatName = lv2 ? "LV2" : "VST3";
    plugin.fileOrIdentifier = lv2 ? "urn:veltmoor:vmr-gravora-ref" : "/plugins/VMRGravoraREF.vst3";
    return plugin;
}

std::optional<SavedState::Loaded> readState (const void* data, size_t size, const juce::PluginDescription& plugin)
{
    const auto file = fuzzsupport::inputFile ("state", data, size);
    juce::String error;
    // the parameters of the plug-in's LV2, as JUCE's hosting makes them
    auto state = SavedState::read (file, plugin, 49, error);
    fuzzsupport::require (state.has_value() == error.isEmpty(), "a reason exactly when the state is refused");
    return state;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto plugin = pluginOf ((data[0] & 1) != 0);
    const auto state = readState (data + 1, size - 1, plugin);
    if (! state.has_value())
        return 0;
    const auto again = readState (state->state.getData(), state->state.getSize(), plugin);
    fuzzsupport::require (again.has_value() && again->state == state->state && again->kept.empty(),
                          "the state built for the plug-in reads back unchanged");
    return 0;
}
