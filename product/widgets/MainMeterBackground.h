#pragma once

#include "ui/lookandfeel/LookAndFeelCustom.h"
#include "ui/foundations/ScalableComp.h"

// The lathe meter panel: the parent of the bar meters, the number boxes, the breaker
// indicator and the output level meter, which the owner places as a group. Its bottom-most
// child is a layered dark backdrop, buffered to an image, that frames the meters.
class MainMeterBackground : public ScalableComp
{
public:
    // Eight layers: an outer rim, bevels, a lit inner plate and a sunken centre whose
    // edges fade out; every colour at 0.3 of its alpha while the panel is disabled.
    class Background : public ScalableComp
    {
    public:
        Background();

        void paint (juce::Graphics&) override;
        // The buffered image is drawn afresh, since enabling or disabling alone repaints nothing.
        void enablementChanged() override { repaint(); }
        using ScalableComp::setScale;
        void setScale (float s) override;

        LookAndFeelCustom lookAndFeel;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Background)
    };

    MainMeterBackground();

    void resized() override;
    using ScalableComp::setScale;
    void setScale (float s) override;

    Background background;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainMeterBackground)
};
