#pragma once

#include "ui/ScalableComp.h"

// A schematic of the stereo cutting head over the lacquer: two amplifiers wired to coils
// on two drive rods at +-45 degrees that meet in the stylus holder. Rods, holder and stylus
// follow the groove width and excursion at the play head, and each stylus position is
// stamped into a trace, so the cut profile builds up; a click in the lower half clears it.
class CutterIllustration : public ScalableComp
{
public:
    // Metres; repaints the moving parts when either changed.
    void setGroove (double width, double excursionMetres);
    void clearTrace();

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;
    void paint (juce::Graphics&) override;

    // Where the trace is drawn, in component pixels.
    juce::Rectangle<int> traceBox() const;

    double grooveWidth = 0.0;
    double excursion = 0.0;
    juce::Image trace;

private:
    int r (float n) const { return (int) (n * scale + 0.5f); }
};
