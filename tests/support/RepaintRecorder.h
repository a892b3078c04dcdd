#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
// Takes the place of a component's cached image to record the areas the component
// repaints (in its own coordinates). The component then paints nothing itself.
struct RepaintRecorder : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++wholeRepaints;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}

    void clear()
    {
        areas.clear();
        wholeRepaints = 0;
    }

    std::vector<juce::Rectangle<int>> areas;
    int wholeRepaints = 0;
};

// Installs a recorder on a visible component, which owns it from then on.
inline RepaintRecorder& recordRepaints (juce::Component& component)
{
    auto* recorder = new RepaintRecorder;
    component.setVisible (true);
    component.setCachedComponentImage (recorder);
    recorder->clear(); // the installation itself repaints
    return *recorder;
}
} // namespace testsupport
