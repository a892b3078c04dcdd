#pragma once

#include "ui/controls/BetterSlider.h"

// A bound knob with a coloured level ring around it (and an optional second ring) that
// the editor moves every frame: owners write the ring ends (normalised 0..1) and call
// updateRing, which repaints only the arcs that changed, and only when an end moved by a
// pixel along the ring.
class RotaryVUSlider : public BetterSlider
{
public:
    explicit RotaryVUSlider (const juce::String& name = {});

    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    // Rebuilds the ring paths from the ends and the shape, and repaints what changed.
    virtual void updateRing();

    float ringThicknessFactor = 1.0f; // the ring is 0.12 x factor x radius wide
    float ringInset = 0.0f;           // unscaled pixels
    bool secondRingOn = false;
    bool knobOverRing = false;
    juce::Colour ringColour { 0xffff0000 }, secondRingColour { 0x00000000 };
    float ringA = 1.0f, ringB = 1.0f; // equal ends draw no ring
    float secondRingA = 1.0f, secondRingB = 1.0f;

    juce::Path ring, secondRing;

protected:
    // Where and how a ring is drawn: a pie segment of the circle in area, the ends mapped
    // onto startDegrees + end x sweepDegrees (0 up, clockwise).
    struct RingShape
    {
        juce::Rectangle<float> area;
        float startDegrees, sweepDegrees, innerProportion;
    };

    virtual RingShape ringShape() const;
    virtual RingShape secondRingShape() const { return ringShape(); }

    // Knob, dot (optional), rings and pointer, in the order the owner chose.
    void paintKnobAndRings (juce::Graphics& g, bool withDot, int pointerHeight);

private:
    // What a ring looks like on screen: its shape and its ends along it in whole pixels,
    // and the ends (limited to 0..1) its path was built from.
    struct RingPixels
    {
        juce::Rectangle<float> area;
        float startDegrees = 0.0f, sweepDegrees = 0.0f, innerProportion = 0.0f;
        int start = 0, end = 0;
        bool empty = true;
        float a = 0.0f, b = 0.0f;
        bool sameShape (const RingPixels& other) const;
        bool operator== (const RingPixels& other) const;
    };
    static RingPixels pixelsOf (const RingShape& shape, float a, float b);

    static juce::Path makeRing (const RingShape& shape, float a, float b);
    void repaintChange (const RingShape& shape, const RingPixels& was, const RingPixels& now,
                        const juce::Path& oldPath, const juce::Path& newPath);

    RingPixels shownRing, shownSecondRing; // what the paths were last built from
};
