/*
 * Widens a float block into a reused double buffer and narrows the result again after processing.
 * load shapes the buffer to the block and fills it, the caller works on the returned reference in
 * place, and store copies back what the buffer then holds. store therefore has to follow the load
 * of the same block.
 */
#include "framework/core/FloatToDoubleBridge.h"

#include <algorithm>

void FloatToDoubleBridge::prepare (int numChannels, int maximumBlockSize)
{
    doubles.setSize (juce::jmax (0, numChannels), juce::jmax (0, maximumBlockSize), false, false, true);
}

juce::AudioBuffer<double>& FloatToDoubleBridge::load (const juce::AudioBuffer<float>& block, int numInputs,
                                                      int numOutputs)
{
    const int numSamples = block.getNumSamples();
    const int numChannels = juce::jmax (0, numInputs, numOutputs);
    // The last argument reuses the allocation when it is large enough. Nothing is cleared here, so
    // the loop has to write each channel, or samples of an earlier block would sound.
    doubles.setSize (numChannels, numSamples, false, false, true);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        if (channel < numInputs && channel < block.getNumChannels())
        {
            const float* source = block.getReadPointer (channel);
            std::copy (source, source + numSamples, doubles.getWritePointer (channel));
        }
        else
        {
            doubles.clear (channel, 0, numSamples);
        }
    }

    return doubles;
}

void FloatToDoubleBridge::store (juce::AudioBuffer<float>& block, int numOutputs) const
{
    const int numSamples = juce::jmin (block.getNumSamples(), doubles.getNumSamples());
    // Block channels beyond the smallest of these counts keep what they held before.
    const int numChannels = juce::jmin (numOutputs, block.getNumChannels(), doubles.getNumChannels());

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const double* source = doubles.getReadPointer (channel);
        std::transform (source, source + numSamples, block.getWritePointer (channel),
                        [] (double sample) { return (float) sample; });
    }
}
