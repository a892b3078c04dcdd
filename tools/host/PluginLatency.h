#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The latency a hosted plug-in tells now. JUCE's VST3 hosting learns a change only once the
// plug-in's restart request has passed through the plug-in's message thread and then the
// host's message queue, which a busy machine may hold up past any wait, so a VST3 is asked
// itself; JUCE's LV2 hosting reads the plug-in's latency after every block.
int pluginLatency (juce::AudioPluginInstance& plugin);
