#pragma once

#include <array>

#include "product/widgets/GenericMeter.h"

// The horizontal bar meter of the lathe section: tick marks with their labels at the top,
// one track (or two stacked tracks with the second value) with a narrow marker at the
// value and a faint shading over the hold range, and the labels along the bottom. The
// scale may fall from left to right; a new value repaints only the track it changed, and
// only when it moved the marker, a hold edge or the marker's colour by a whole pixel.
class LinearMeter : public GenericMeter
{
public:
    LinearMeter() = default;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override {}
    void setValue (float v) override;
    void setValues (float a, float b) override;
    void setValueText (float v) override;
    void setValuesText (float a, float b) override;
    // Widens the hold ranges to take in a and b and repaints the tracks whose range grew.
    void widenHolds (float a, float b);
    void setShowSecondValue (bool on) override;
    void setTicks (const juce::Array<float>& minor, const juce::Array<float>& major,
                   const juce::Array<float>& labelPositions, const juce::StringArray& labels) override;
    void setTicksAndRange (const juce::Array<float>& minor, const juce::Array<float>& major,
                           const juce::Array<float>& labelPositions, const juce::StringArray& labels,
                           float low, float high) override;

    // The tick paths for the current width, scale and ticks.
    void updateTickPaths();

    // The x position of a value on the scale (float; the range must not be empty).
    float xOf (float v) const;

    bool drawHoldRange = true;
    int barHeight = 26;
    juce::Path majorTickPath, minorTickPath;
    float rangeLow = 0.0f, rangeHigh = 0.0f;
    juce::Array<float> minorTicks, majorTicks, labelPositions;
    juce::StringArray tickLabels;
    float markerWidth = 2.0f;
    juce::Colour barColour;
    int tickMargin = 8;
    juce::Rectangle<int> tickArea, barArea, secondBarArea;

private:
    // What a track shows, to whole pixels: the marker's x, the hold edges and the colour.
    struct TrackPixels
    {
        int marker = 0, holdStart = 0, holdEnd = 0;
        juce::Colour colour;
        bool operator== (const TrackPixels& other) const;
    };
    TrackPixels pixelsOf (float v, juce::Range<float> holds) const;
    // Repaints the first (0) or second (1) track when what it shows moved by a pixel.
    void repaintTrackIfMoved (int track);
    // After a repaint of everything.
    void rememberShownTracks();

    float pixelsPerUnit() const;
    void paintTickLabels (juce::Graphics&);
    void paintHoldShading (juce::Graphics&, juce::Range<float> holds, juce::Rectangle<int> track);
    void paintMarker (juce::Graphics&, float v, juce::Rectangle<int> track);
    void repaintClipped (juce::Rectangle<int> area);

    std::array<TrackPixels, 2> shownTracks; // as last asked to repaint

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearMeter)
};
