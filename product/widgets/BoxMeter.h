#pragma once

#include "product/widgets/GenericMeter.h"

// The number box of the lathe section: a dark rounded box with a small title on top and
// the value text, right-aligned, with its unit beside it at the bottom. The value text
// takes the zone's colour at each text refresh and shows the special text for the special
// value. A new value repaints nothing: only the labels show it.
class BoxMeter : public GenericMeter
{
public:
    BoxMeter();

    void paint (juce::Graphics&) override;
    void resized() override;
    using GenericMeter::setScale;
    void setScale (float s) override;
    void buttonClicked (juce::Button*) override {}
    void setValue (float v) override;
    void setValues (float a, float b) override;
    void setValueText (float v) override;
    void setValuesText (float a, float b) override;

    int decimals = 1;
    juce::Colour boxColour;

protected:
    // The title at the top (no height when its text is empty) and the value label's width.
    void layOutTitle();
    int valueLabelWidth() const;

    // True when either value changed.
    bool storeValues (float a, float b);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoxMeter)
};
