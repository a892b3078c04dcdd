/*
 * Keeps a locked set of processors, so adding one twice counts once, and lets a removal that
 * leaves it empty free the process-wide stores.
 */
#include "framework/core/LiveProcessorRegistry.h"

#include "framework/core/SettingsStore.h"

LiveProcessorRegistry& LiveProcessorRegistry::instance()
{
    static LiveProcessorRegistry registry;
    return registry;
}

void LiveProcessorRegistry::add (VeltmoorAudioProcessor* processor)
{
    const juce::ScopedLock lock (registryLock);
    processors.insert (processor);
}

void LiveProcessorRegistry::remove (VeltmoorAudioProcessor* processor)
{
    const juce::ScopedLock lock (registryLock);
    processors.erase (processor);

    if (! processors.empty())
        return;

    // Loaded once, so the pointer tested is the pointer called; null means nothing was installed.
    if (auto release = typefaceStoreRelease.load())
        release();

    SettingsStore::shared().releaseDocument();
}

int LiveProcessorRegistry::size() const
{
    const juce::ScopedLock lock (registryLock);
    return (int) processors.size();
}
