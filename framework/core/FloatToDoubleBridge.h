#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Carries a single-precision host block into a double-precision buffer and back.
// The double buffer is allocated while preparing; a block larger than prepared
// grows it once (outside the steady state), and every later block of up to that
// size allocates nothing.
class FloatToDoubleBridge
{
public:
    // Reserves room for numChannels channels of maximumBlockSize samples.
    void prepare (int numChannels, int maximumBlockSize);

    // Fills the double buffer with the block's numInputs input channels (channels the
    // block lacks are silent, as are those from numInputs up to numOutputs) and
    // returns it, sized max (numInputs, numOutputs) by the block's length.
    juce::AudioBuffer<double>& load (const juce::AudioBuffer<float>& block, int numInputs, int numOutputs);

    // Writes the first numOutputs channels of the double buffer back into the block,
    // as far as the block has them.
    void store (juce::AudioBuffer<float>& block, int numOutputs) const;

private:
    juce::AudioBuffer<double> doubles;
};
