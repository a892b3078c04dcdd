/*
 * Collects, in order of arrival, the parameter changes and gestures a processor reports, and
 * counts its other change notices, for tests to compare.
 */
#pragma once

#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

// Records what a processor tells its listeners (the host's view).
struct ProcessorListenerLog : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        valueChanges.push_back ({ index, value });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++processorChanges; }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { gestures.push_back (index); }
    // Subtracting from -1 keeps the end of index 0 apart from its begin: 0 becomes -1 and 3
    // becomes -4.
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { gestures.push_back (-1 - index); }

    struct ValueChange
    {
        int hostIndex;
        float value;
    };

    std::vector<ValueChange> valueChanges;
    std::vector<int> gestures; // begin: host index; end: -1 - host index
    int processorChanges = 0;
};
