#pragma once

#include "ui/displays/MeterBase.h"

// Four vertical bar columns for two stereo pairs of levels in decibels: the primary pair in
// the two outer columns, the secondary pair in the two inner ones, each column with a bar,
// a level line and a hold line. The owner writes the range, insets, widths and colours,
// stores all eight slots each frame with setLevel and then calls refresh, which repaints
// only the bands that moved.
//
// Slots: 0/1 primary left/right level, 2/3 their holds, 4/5 secondary left/right level,
// 6/7 their holds. Columns left to right: primary left, secondary left, secondary right,
// primary right.
class LevelMeterComponent : public MeterBase
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A right-button press on the meter: the owner opens its context menu.
        virtual void requestContextMenu (LevelMeterComponent* meter, const juce::MouseEvent& event) = 0;
    };

    static constexpr int numSlots = 8;

    LevelMeterComponent();

    // Stores one slot's level without repainting. Slots the array does not reach yet are
    // filled with 0 dB readings up to the slot; slots outside 0 .. numSlots - 1 are ignored.
    // Levels are limited to +-10000 dB; -inf (silence) and NaN store -10000.
    void setLevel (int slot, float value);

    void refresh() override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Colour innerColour, outerColour, innerOverColour, outerOverColour, trackColour;
    // The last repainted band of each column's bar (0 to 3) and hold line (4 to 7).
    juce::Rectangle<float> repaintRegions[numSlots];
    // Design widths of the columns, multiplied by the scale: outer columns outerWidth and
    // inner ones innerWidth, or the other way round when swapWidths is non-zero.
    int innerWidth = 4, outerWidth = 12;
    int swapWidths = 0;
    // Levels above a threshold (by more than 0.01 dB) take the over colour.
    double outerThreshold = 11111.0, innerThreshold = 11111.0;

private:
    struct Column
    {
        float x;
        int width;
        int barSlot, holdSlot;
        juce::Colour colour, overColour;
        double threshold;
    };

    Column column (int index) const;
    float level (int slot) const;
    float bottom() const;
    float barTop (float value) const;
    juce::Rectangle<float> clipToContent (juce::Rectangle<float> region) const;

    void drawMeterBar (juce::Graphics& g, juce::Colour dim, juce::Colour over, int width, float value, double threshold, float x);
    void drawLine (juce::Graphics& g, const Column& col, float value);
    void refreshBar (int index);
    void refreshHold (int index);

    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeterComponent)
};
