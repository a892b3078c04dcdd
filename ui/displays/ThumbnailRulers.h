#pragma once

#include "ui/foundations/ScalableComp.h"

class ThumbnailComponent;

// Rulers placed over a ThumbnailComponent: a line through each waveform band's zero
// level, a faint line and an "mm:ss" label at whole seconds, and a tick at each disc
// revolution. The band area runs from leftMargin to the right edge and from the top down
// to bottomMargin above the bottom; labels and ticks sit in the band below it. The owner
// keeps zoom, viewOffset and unipolar equal to the thumbnail's view and repaints.
class ThumbnailRulers : public ScalableComp
{
public:
    explicit ThumbnailRulers (ThumbnailComponent& thumbnail);

    void paint (juce::Graphics& g) override;

    // In pixels, already scaled by the owner.
    int leftMargin = 20;
    int bottomMargin = 20; // the height of the label band
    int tickLength = 3;    // revolution ticks, down from the band area

    double zoom = 1.0;
    double viewOffset = 0.0;    // seconds of the source left of the visible window
    double seriesStart = 0.0;   // the timeline time of the source's start; labels show timeline times
    double secondsPerRevolution = 0.0; // no revolution ticks when not positive
    // The zero line lies on the band area's bottom edge (magnitudes) instead of its middle.
    bool unipolar = false;

private:
    void drawZeroLines (juce::Graphics& g, int bandHeight);
    void drawSeconds (juce::Graphics& g, int bandHeight, double pixelsPerSecond);
    void drawRevolutions (juce::Graphics& g, int bandHeight, double pixelsPerSecond);
    // The x of a timeline time: the middle of its pixel column.
    float xOf (double time, double pixelsPerSecond) const;

    ThumbnailComponent& thumbnail;
};
