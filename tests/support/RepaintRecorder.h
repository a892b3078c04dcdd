#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
// Records the areas a component asks to repaint, in order. It takes the place of the
// component's cached image (the component owns and deletes it) and makes the component
// visible, since a hidden component drops its repaints. A repaint of the whole component
// is recorded as its local bounds and counted. Setting bounds records one too: clear
// after setup.
class RepaintRecorder final : public juce::CachedComponentImage
{
public:
    static RepaintRecorder& attachTo (juce::Component& component)
    {
        auto* recorder = new RepaintRecorder (component);
        component.setVisible (true);
        component.setCachedComponentImage (recorder);
        return *recorder;
    }

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override
    {
        ++wholeRepaints;
        return invalidate (owner.getLocalBounds());
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return false;
    }
    void releaseResources() override {}

    void clear()
    {
        areas.clear();
        wholeRepaints = 0;
    }

    std::vector<juce::Rectangle<int>> areas;
    int wholeRepaints = 0;

private:
    explicit RepaintRecorder (juce::Component& component) : owner (component) {}

    juce::Component& owner;
};

// Installs a recorder and forgets the repaint that installing it caused.
inline RepaintRecorder& recordRepaints (juce::Component& component)
{
    auto& recorder = RepaintRecorder::attachTo (component);
    recorder.clear();
    return recorder;
}
} // namespace testsupport
