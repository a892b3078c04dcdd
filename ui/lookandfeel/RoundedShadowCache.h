#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

// Blurred drop shadows of rounded rectangles, blurred once per shape and then kept: a
// button whose text changes several times a second paints its background each time, and
// the blur is most of that. Message thread only, as the look-and-feel that owns it.
class RoundedShadowCache
{
public:
    // Draws what juce::DropShadow::drawForPath draws for the rounded rectangle of box and
    // corner, as the whole shadow would be blurred: a partial repaint blurs no differently.
    void draw (juce::Graphics&, const juce::DropShadow&, juce::Rectangle<float> box, float corner);

private:
    struct Entry
    {
        juce::Rectangle<float> box;
        float corner;
        int radius;
        juce::Point<int> offset;
        juce::Rectangle<int> area; // where the image goes
        juce::Image image;         // the blurred alpha
    };

    const Entry& find (const juce::DropShadow&, juce::Rectangle<float> box, float corner);

    // Enough for every push button of an editor in its states; the oldest goes first.
    static constexpr size_t capacity = 32;
    std::vector<Entry> entries;
};
