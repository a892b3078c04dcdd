#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <initializer_list>

// The ordered colour ids that every look-and-feel of the framework (context menu,
// overlays, toolbar) colours in its constructor. The base colours are the light menu
// look; each family member applies the list with its own colours for some ids.
struct FrameworkColourList
{
    struct Pair
    {
        int colourId;
        juce::uint32 argb;
    };

    static constexpr int size = 98;

    // The ids in their order, with the light menu colours.
    static const std::array<Pair, size>& baseColours();

    // The base list with the colours of the given ids replaced; ids keep their order.
    // Every id given must be one of the list.
    static std::array<Pair, size> withOverrides (std::initializer_list<Pair> overrides);

    // Sets every colour of withOverrides (overrides) on the look-and-feel, in list order.
    static void apply (juce::LookAndFeel& lookAndFeel, std::initializer_list<Pair> overrides = {});
};
