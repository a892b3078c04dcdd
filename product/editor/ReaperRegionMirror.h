#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "platform/ReaperApi.h"

// Mirrors the disc sides' content sections as regions of the REAPER project: region k
// spans its section widened by 0.5 s before and 2 s after, named "Gravora Region (A)",
// "(B)" ... followed by the instance's name, so that several instances keep their own
// regions. Regions of other names are never touched.
class ReaperRegionMirror
{
public:
    explicit ReaperRegionMirror (const platform::ReaperApi& reaperApi) : api (reaperApi) {}

    // True when every function the mirror calls is there.
    bool isAvailable() const;

    // sections: start 0, end 0, start 1, end 1 ... in seconds. Adds, moves and deletes
    // this instance's regions so that they match.
    void mirror (const std::vector<double>& sections, const juce::String& instanceName);

    static juce::String regionName (int section, const juce::String& instanceName);

private:
    struct Region
    {
        double start, end;
        juce::String name; // copied at once: REAPER may reuse the text it lent
        int index;
    };

    std::vector<Region> collectRegions (platform::ReaProject* project) const;
    void addRegion (platform::ReaProject* project, double start, double end, const juce::String& name) const;

    const platform::ReaperApi& api;
};
