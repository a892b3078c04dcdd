#pragma once

#include "product/microscope/EasedValue.h"
#include "ui/foundations/ScalableComp.h"

class HistogramMarker : public ScalableComp,
                        private juce::Timer
{
public:
    HistogramMarker();
    ~HistogramMarker() override;

    void setBelowColour (juce::Colour c);
    void setAboveColour (juce::Colour c);
    void setThreshold (float t);
    void setValue (float v);
    void setHoverPosition (float p);
    void setHoverVisible (bool visible);

    void paint (juce::Graphics&) override;

    // One animation step at the given millisecond clock reading.
    void step (double nowMs);
    // The animation's timer runs only while the marker can be seen; it starts running.
    void setStepping (bool stepping);

    float threshold = -1.0f;
    float value = -1.0f;
    float hoverPosition = -1.0f;
    bool hoverVisible = false;
    double referenceTimeMs = 0.0;
    juce::Colour belowColour { 0x00000000 }, aboveColour { 0x00000000 };
    EasedValue position { 0.2, 0.0, 0.00001, false, 2.093947573333868, 0.0, 0.0, false };
    int margin = 8;

private:
    void timerCallback() override { step (juce::Time::getMillisecondCounterHiRes()); }
    void drawArrow (juce::Graphics& g, float position01, float usable, float inset) const;
};
