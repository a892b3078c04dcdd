#pragma once

#include <juce_core/juce_core.h>

#include <mutex>
#include <vector>

// The values an LV2 host has been told, handed from an instance to the one that takes its
// place. JUCE's LV2 hosting replaces the instance at every prepare: it deactivates the old
// one, stores its state, makes the new one on the same URID map while the old one still
// lives, and restores the state into it. That host already holds every value the old
// instance sent, so the new one need send only the values that differ from those; sending
// all a state sets at each prepare fills the host's queue faster than it empties it.
// Any other new instance has a host that knows only the defaults.
class Lv2ValueHandOver
{
public:
    struct Told
    {
        juce::String state;        // the state the instance left it with stored
        std::vector<float> values; // normalised, by parameter index
    };

    // An inactive instance stored its state: what its host (named by its URID map) was told.
    void leave (const void* map, const void* instance, Told told);
    // The instance is gone: a host that makes one later on the same map may be another.
    void forget (const void* instance);
    // For an instance being made on the map given: what a live instance on it left, once.
    Told take (const void* map);

    // The one the instances of the plug-in in this process share.
    static Lv2ValueHandOver& shared();

private:
    std::mutex mutex;
    const void* leftMap = nullptr;
    const void* leftBy = nullptr;
    Told left;
};
