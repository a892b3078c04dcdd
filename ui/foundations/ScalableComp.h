#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A component that draws at the editor's UI scale (1.0, 1.25 or 1.5). Owners pass a new
// scale down the tree with setScale; the component lays itself out again only when the
// scale changes, and marks its layout dirty for owners that lay out lazily.
class ScalableComp : public juce::Component
{
public:
    ScalableComp() = default;

    void paint (juce::Graphics&) override {}
    void resized() override { layoutDirty = true; }

    virtual void setScale (float newScale);
    virtual void setScale (float newScale, bool force);

    float scale = 1.0f;
    bool layoutDirty = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalableComp)
};
