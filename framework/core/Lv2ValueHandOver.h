#pragma once

#include <juce_core/juce_core.h>

#include <mutex>
#include <optional>
#include <vector>

// The values an LV2 host has been told, handed from an instance to the one that replaces
// it in JUCE's LV2 hosting. That hosting replaces the instance at every prepare: it
// deactivates the old one, stores its state, makes the new one on the same URID map, frees
// the old one and restores the state into the new one, which is then activated. The host
// already holds every value the old instance sent, so the new one need send only those
// that differ; sending all a state sets at each prepare fills its queue faster than its
// message thread empties it.
//
// Every instance of a host shares its URID map, so the map alone does not tell a
// replacement from a duplicate, a pasted copy or a preset saved from another instance,
// whose host knows only the defaults. What was left is handed over only along that exact
// sequence; any other call of either instance, or another instance made, drops it.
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
    // An instance is being made on the map given.
    void made (const void* map, const void* instance);
    // The instance is gone.
    void gone (const void* instance);
    // The instance was called otherwise than the sequence goes (activated, stored while
    // active, given a program).
    void calledOutOfTurn (const void* instance);
    // The instance is restored with the state given: what the host was told of the
    // instance it replaces, when it replaces one.
    std::optional<std::vector<float>> restored (const void* instance, const juce::String& state);

    // The one the instances of the plug-in in this process share.
    static Lv2ValueHandOver& shared();

private:
    struct Left
    {
        const void* map = nullptr;
        const void* from = nullptr;
        const void* to = nullptr; // the instance made next on the map
        bool fromGone = false;    // after that one was made
        Told told;
    };

    bool involves (const void* instance) const;

    std::mutex mutex;
    std::optional<Left> left;
};
