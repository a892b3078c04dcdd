#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
// Records the areas a component asks to repaint, in order. It takes the place of the
// component's cached image (the component owns and deletes it) and makes the component
// visible, since a hidden component drops its repaints. A repaint of the whole component
// is recorded as its local bounds. Setting bounds records one too: clear areas after setup.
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
    bool invalidateAll() override { return invalidate (owner.getLocalBounds()); }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return false;
    }
    void releaseResources() override {}

    std::vector<juce::Rectangle<int>> areas;

private:
    explicit RepaintRecorder (juce::Component& component) : owner (component) {}

    juce::Component& owner;
};
} // namespace testsupport
