#pragma once

#include "ui/foundations/ScalableComp.h"

// The cause of each move of the inspection page's play head.
enum class PositionOrigin : int
{
    EditorUpdate = 0,
    OverlayMouseDown = 1,
    OverlayMouseDrag = 2,
    MicroscopeDrag = 3,
    GrooveStepRight = 4,
    GrooveStepLeft = 5,
    JumpToStart = 6,
    JumpToEnd = 7,
    StatisticsJump = 8
};

// A transparent strip over the page's waveform: draws the play head as a 3 px line within
// the visible window, sets it on click and drag, hands wheel turns to the zoom slider and
// tells its listeners asynchronously whenever the position was set.
class PlayHeadOverlay : public ScalableComp
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // seconds: the overlay's position when the message is delivered.
        virtual void playHeadPositionChanged (PositionOrigin origin, double seconds) = 0;
    };

    PlayHeadOverlay() = default;

    void addListener (Listener* l) { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l) { listeners.removeFirstMatchingValue (l); }

    // Clamps seconds into [0, length], moves the line and posts the notification.
    void setPositionSec (double seconds, bool, PositionOrigin origin);
    // Moves the line to the position and view and repaints the strips it left and entered.
    void updateLine();
    // Queues one notification tagged with origin.
    void postNotification (PositionOrigin origin);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    using ScalableComp::setScale;
    void setScale (float newScale) override;

    juce::Component* wheelTarget = nullptr; // not owned
    juce::Rectangle<float> previousLineArea;
    juce::Rectangle<float> lineArea;
    double zoom = 1.0;
    double viewStart = 0.0;
    double length = 0.0;
    double position = -1.0;

private:
    juce::Array<Listener*> listeners;

    juce::Rectangle<float> computeLineArea() const;
    void repaintRounded (juce::Rectangle<float> area);
    void setFromMouse (const juce::MouseEvent& e, PositionOrigin origin);
    void notifyListeners (PositionOrigin origin);
};
