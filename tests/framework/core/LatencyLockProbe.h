#pragma once

#include <thread>
#include <vector>

#include "ProcessorListenerLog.h"

// A VST3 host's latency handling, as Ardour's: it waits for its render call to end, and
// that call waits for the audio callback lock. Notes, for each latency it is told, whether
// the lock was free.
struct LatencyLockProbe : ProcessorListenerLog
{
    void audioProcessorChanged (juce::AudioProcessor* processor, const ChangeDetails& details) override
    {
        ProcessorListenerLog::audioProcessorChanged (processor, details);
        if (! details.latencyChanged)
            return;

        std::thread render ([&] {
            const juce::ScopedTryLock lock (processor->getCallbackLock());
            lockFreeWhenTold.push_back (lock.isLocked());
        });
        render.join();
    }

    std::vector<bool> lockFreeWhenTold;
};
