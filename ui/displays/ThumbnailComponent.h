#pragma once

#include <vector>

#include <juce_audio_utils/juce_audio_utils.h>

#include "ui/displays/HeatMapZone.h"

// A waveform overview of an audio source: one channel, or all channels in stacked bands,
// over a visible time window, filled with a vertical gradient. The owner loads the source
// through `thumbnail`, writes the members below and repaints; the thumbnail's own change
// messages repaint while data arrive.
class ThumbnailComponent : public juce::Component,
                           public juce::ChangeListener
{
public:
    // One waveform band: the channel drawn and where.
    struct Band
    {
        int channel;
        juce::Rectangle<int> area;

        bool operator== (const Band& other) const { return channel == other.channel && area == other.area; }
    };

    ThumbnailComponent();
    ~ThumbnailComponent() override;

    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // Colours the waveform by a zone whose edges are divided by total (the value drawn at
    // full height) and repaints; a zone makeZoneGradient refuses changes nothing.
    void makeZoneGradient (const HeatMapZone& zone, float height, float total);

    // The source length in seconds the view works with: shownLength when the owner set
    // one, else the thumbnail's.
    double sourceLength() const;

    // Seconds across the full width: length / zoom when zoomed, else at least 10 s, so
    // that a short source keeps its true proportion. The rulers use the same rule.
    static double visibleSpan (double length, bool zoomed, double zoom);

    // The bands within area: a single band for one channel (twice the height when only
    // the positive half shows), two or three stacked bands for all channels, none for more.
    static std::vector<Band> bandsFor (int numChannels, int channel, juce::Rectangle<int> area, bool halfWave);

    // The channel drawn; -1 draws all. A mono source turns -1 into 0.
    int channel = -1;
    // The default fill, top to bottom, until zoneGradient has stops.
    juce::Colour primaryColour { 0xffbfefff }, secondaryColour { 0xff98bfcc };
    juce::ColourGradient zoneGradient;
    double zoom = 1.0;
    double startTime = 0.0;
    double shownLength = 0.0;
    // Draws a single channel with its zero line on the bottom edge (magnitudes).
    bool halfWave = false;
    bool useZoom = false;

private:
    juce::AudioFormatManager formatManager;
    juce::AudioThumbnailCache cache { 5 };

public:
    juce::AudioThumbnail thumbnail { 1, formatManager, cache };

private:
    juce::ColourGradient fill() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThumbnailComponent)
};
