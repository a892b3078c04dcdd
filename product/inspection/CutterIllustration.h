#pragma once

#include "ui/foundations/ScalableComp.h"

// The cutting head drawn over the lacquer, moving with the groove under the play head.
// The stylus leaves its imprint in an image that is only ever added to, so the picture
// shows the shape cut so far; a click on the lacquer starts it afresh.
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
