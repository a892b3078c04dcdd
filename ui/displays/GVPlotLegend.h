#pragma once

#include "ui/displays/FrequencyMagnitudeBackground.h"

class FrequencyMagnitudeDisplay;

// The legend over the frequency display: a cursor that follows left-button presses and
// drags, the frequency under it, and the display's three values at that frequency. A
// popup-menu click is handed to the listeners. It draws none of the background's grid.
class GVPlotLegend : public FrequencyMagnitudeBackground
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void requestContextMenu (GVPlotLegend* legend, const juce::MouseEvent& e) = 0;
    };

    // The texts under the cursor.
    struct Readout
    {
        juce::String frequency, excursion, width, velocity;
        bool widthPositive = true;
    };

    GVPlotLegend();

    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void mouseDown (const juce::MouseEvent& e) override { moveCursor (e); }
    void mouseDrag (const juce::MouseEvent& e) override { moveCursor (e); }
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Listeners are called from the last added to the first.
    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    // Keeps the cursor at its place relative to the legend.
    void setScale (float s);
    // Tells the display where the frequency badge covers its axis labels; run when the
    // cursor, the layout or the scale changes.
    void showBadgeToDisplay();

    // The frequency under the cursor, in hertz, within minFrequency..maxFrequency.
    float cursorFrequency() const;
    Readout readout() const;

    float minFrequency = 15.0f, maxFrequency = 30000.0f;
    float lnMinFrequency = 2.7080503f, lnMaxFrequency = 10.308952f;
    juce::Point<float> cursorPosition { 268.0f, 0.0f };
    juce::Rectangle<float> plotArea; // where the cursor ranges, set by resized
    FrequencyMagnitudeDisplay* display = nullptr; // without it the values read "-"

private:
    void moveCursor (const juce::MouseEvent& e);
    float cursorX() const;
    juce::String unitText() const;
    // The display's value of a layer's curve at the cursor column; 0 where it has none.
    float valueAtCursor (int layer, int curve) const;
    void paintCursor (juce::Graphics& g, float cx) const;
    void paintColumns (juce::Graphics& g, const Readout& values) const;

    juce::ListenerList<Listener> listeners;
};
