#pragma once

#include "product/widgets/TurntableBackground.h"
#include "product/widgets/TurntableDisc.h"
#include "product/widgets/TurntablePin.h"
#include "ui/lookandfeel/LookAndFeelHugeLabel.h"

// The turntable view of the main page: platter, disc, spindle and a caption stacked over
// each other on the full bounds. Only the disc changes per frame; platter and spindle are
// buffered to images. It does not react to the mouse.
class Turntable : public ScalableComp
{
public:
    Turntable();
    ~Turntable() override;

    void resized() override;
    using ScalableComp::setScale;
    void setScale (float newScale, bool force) override;

    TurntableBackground background;
    TurntableDisc disc;
    TurntablePin pin;
    LookAndFeelHugeLabel captionLookAndFeel;
    juce::Label caption;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Turntable)
};
