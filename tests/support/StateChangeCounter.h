#pragma once

#include <atomic>

#include <juce_audio_processors/juce_audio_processors.h>

namespace testsupport
{
// Listens to a processor as a host's wrapper does and counts the notices that its state
// outside the parameters changed, and those of them told off the message thread.
class StateChangeCounter final : public juce::AudioProcessorListener
{
public:
    explicit StateChangeCounter (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~StateChangeCounter() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (! details.nonParameterStateChanged)
            return;
        ++told;
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++toldOffMessageThread;
    }

    // The notices told since the last call, once the message loop has had its turn.
    int take()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        return told.exchange (0);
    }

    std::atomic<int> told { 0 }, toldOffMessageThread { 0 };

private:
    juce::AudioProcessor& processor;
};
} // namespace testsupport
