#pragma once

#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace processortest
{
// Prepares the engine at host rate fs as the host's prepare would.
inline void prepareAt (VmrGravoraVeAudioProcessor& p, double fs)
{
    const juce::ScopedLock lock (p.getCallbackLock());
    p.preparedSampleRate = fs;
    p.engine.prepare (p.seed, fs);
}

inline void command (VmrGravoraVeAudioProcessor& p, int id, const juce::var& value = {})
{
    p.setDataValue (id, value);
}

inline juce::var range (double begin, double end)
{
    return juce::Array<juce::var> { begin, end };
}

inline float normalised (VmrGravoraVeAudioProcessor& p, int index)
{
    const juce::ScopedLock lock (p.controller.getLock());
    return p.controller.getManager().getParameter (index).getNormalisedValue();
}

inline void setNormalised (VmrGravoraVeAudioProcessor& p, int index, float x)
{
    p.controller.setParameterValue (index, x);
}

// Plays some points into side index's coarse input and fills half of its level history.
inline void recordSide (VmrGravoraVeAudioProcessor& p, int index)
{
    auto& set = p.getCoarseSet (index);
    for (int point = 0; point < set.getPointCount(); point += 3)
    {
        AudioSlotRecord r;
        const float x = 0.001f * (float) (point % 50);
        r.values = { -0.5f - x, 0.5f + x, 0.1f, -0.1f, 0.2f + x, 0.05f };
        set.storePoint (point, r);
    }
    auto& history = p.engine.levelHistories[(std::size_t) index];
    for (std::size_t i = 0; i < history.slots.size() / 2; ++i)
        history.slots[i] = { 0.5, 0.25, 0.1, 0.05 * (double) i };
}
} // namespace processortest
