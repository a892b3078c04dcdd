#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Tells a processor's host that its state outside the parameters changed, so that the
// host offers to save the session (JUCE makes it the VST3 dirty flag and LV2's
// state-changed notice). The host is told later on the message thread, with no lock of
// the caller's held: a host may call back into the processor, or wait for its own audio
// thread, while it hears of it. Posting allocates nothing but is no call for the audio
// thread; several posts before the message thread's turn tell the host once.
class StateChangeNotice final : private juce::AsyncUpdater
{
public:
    explicit StateChangeNotice (juce::AudioProcessor& processorToTell) : processor (processorToTell) {}
    ~StateChangeNotice() override { cancelPendingUpdate(); }

    void post() { triggerAsyncUpdate(); }

private:
    void handleAsyncUpdate() override;

    juce::AudioProcessor& processor;
};
