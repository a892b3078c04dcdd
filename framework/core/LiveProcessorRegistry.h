#pragma once

#include <atomic>
#include <set>

#include <juce_core/juce_core.h>

class VeltmoorAudioProcessor;

// The processors alive in this process, from the end of their construction to the
// start of their destruction. The last one to go frees the process-wide stores, so
// a later instance loads them afresh.
//
// Lock order: the registry lock, then the typeface store's lock or the settings lock.
class LiveProcessorRegistry
{
public:
    using ReleaseFunction = void (*)();

    static LiveProcessorRegistry& instance();

    void add (VeltmoorAudioProcessor* processor);

    // Removes processor; when it was the last, releases the typeface store and then
    // the settings document, still under the registry lock.
    void remove (VeltmoorAudioProcessor* processor);

    // Calls function (VeltmoorAudioProcessor&) for every live processor, in address
    // order, under the registry lock.
    template <typename Function>
    void forEach (Function&& function)
    {
        const juce::ScopedLock lock (registryLock);

        for (auto* processor : processors)
            function (*processor);
    }

    int size() const;

    // Recursive: a caller may hold it around add and forEach.
    juce::CriticalSection& getLock() { return registryLock; }

    // The typeface store installs its release here when it is first built; it takes
    // the store's own lock.
    static void setTypefaceStoreRelease (ReleaseFunction release) { typefaceStoreRelease = release; }
    static ReleaseFunction getTypefaceStoreRelease() { return typefaceStoreRelease; }

private:
    juce::CriticalSection registryLock;
    std::set<VeltmoorAudioProcessor*> processors;
    static inline std::atomic<ReleaseFunction> typefaceStoreRelease { nullptr };
};
