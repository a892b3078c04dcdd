#pragma once

#include <thread>

#include <juce_audio_processors/juce_audio_processors.h>

namespace testsupport
{
// Renders one block as a host's plug-in wrapper does: under the processor's callback lock,
// which the editor's data requests and the message thread's dispatch share with the render
// call. The lock is won by try-locks, so that a RealtimeGuard on this thread counts what the
// processor does, not the wrapper's own lock.
inline void renderAsHost (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto& lock = processor.getCallbackLock();
    while (! lock.tryEnter())
        std::this_thread::yield();
    processor.processBlock (buffer, midi);
    lock.exit();
}
} // namespace testsupport
