#pragma once

#include "ui/foundations/ScalableComp.h"

// The product editor's backdrop: the bitmap of the main view or of the inspection views
// for the scale, and in the main view two faint panels, the logo and "REF" above it.
// Buffered to an image; it never takes clicks.
class Background : public ScalableComp
{
public:
    Background() = default;
    void paint (juce::Graphics& g) override;

    // The bitmap for a view and a scale: the 1.25 and 1.5 ones for exactly those scales,
    // the 1.0 one for any other.
    static juce::Image backdropFor (bool inspection, float scale);

    // The three logo outlines fitted into their rectangles at scale s.
    struct Logo
    {
        juce::Path mark, lettering, maker;
    };
    static Logo fittedLogo (float s);

    bool inspectionView = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Background)
};
