#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/ParamManagerComponent.h"
#include "ui/controls/RotaryRuler.h"

// A slider bound to one parameter: its value is the parameter's normalised value (the
// range is the normalised span of the parameter's display range), dragged values snap
// to the parameter's snap values while ctrl or the right button says so, the wheel
// moves by the parameter's tick interval or from snap value to snap value, texts go
// through the parameter, and a double-click (or alt-click) returns to the factory
// default. Every edit reaches listeners as one drag: started, values, ended.
//
// The knob is the look-and-feel's, painted over the slider's children (the value box).
class BetterSlider : public juce::Slider, public ParamManagerComponent
{
public:
    explicit BetterSlider (const juce::String& name = {});

    void mouseEnter (const juce::MouseEvent&) override { hovering = true; }
    void mouseExit (const juce::MouseEvent&) override { hovering = false; }
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics&) override {}
    void paintOverChildren (juce::Graphics& g) override;
    // The base slider's reaction to modifier keys (restoring a hidden mouse) is not wanted.
    void modifierKeysChanged (const juce::ModifierKeys&) override {}
    void resized() override;
    void lookAndFeelChanged() override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;
    double snapValue (double attemptedValue, DragMode dragMode) override;

    void attachParameter (Parameter* p, int index) override;

    // An indicator an owner may switch on; an empty area means automatic placement.
    bool dotOn = false;
    juce::Colour dotColour { 0xff000000 };
    juce::Rectangle<float> dotArea;

    // A second pointer at a normalised parameter value, drawn on the knob's rim.
    bool pointerOn = false;
    float pointerValue = 0.5f;

    // Laid out, ranged and scaled by the slider; drawn only where an owner adds it as a child.
    RotaryRuler ruler;

    float scale = 1.0f;
    double wheelStep = 0.05; // change of the normalised value per wheel notch
    bool snapByDefault = false;

    bool pressed = false, hovering = false, dragged = false;
    juce::ModifierKeys lastModifiers; // of the last press or drag

protected:
    // The height the value box leaves to the knob.
    int knobHeight() const;
    void paintPointer (juce::Graphics& g, int height);
    void paintDot (juce::Graphics& g);

private:
    // Passes presses, drags and releases on a rotary knob's value text to the knob, so
    // the knob drags from anywhere on it; the text keeps its own clicks and typing.
    struct ValueTextDrags : juce::MouseListener
    {
        explicit ValueTextDrags (BetterSlider& s) : slider (s) {}
        void mouseDown (const juce::MouseEvent& e) override { slider.mouseDown (e.getEventRelativeTo (&slider)); }
        void mouseDrag (const juce::MouseEvent& e) override { slider.mouseDrag (e.getEventRelativeTo (&slider)); }
        void mouseUp (const juce::MouseEvent& e) override { slider.mouseUp (e.getEventRelativeTo (&slider)); }
        BetterSlider& slider;
    };

    ValueTextDrags valueTextDrags { *this };

    bool snapsWhilePressed() const;
    // The snap values' normalised positions, ascending.
    std::vector<double> snapPositions() const;
    // The nearest of 0, the snap positions and 1 to v (0 wins ties, the others must be
    // strictly nearer), with the index of the snap position it is; when an end wins, the
    // first or the last position by the side of the middle v lies on.
    struct Nearest
    {
        double value;
        size_t index;
    };
    static Nearest nearestSnap (const std::vector<double>& positions, double v);
    double continuousWheelTarget (const juce::MouseWheelDetails& wheel, bool shiftOnly, double sign) const;
    double steppingWheelTarget (const juce::MouseWheelDetails& wheel, double sign) const;
};
