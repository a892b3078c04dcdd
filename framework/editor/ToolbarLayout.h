#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the toolbar's controls go in an editor of a given width at a given scale.
struct ToolbarLayout
{
    struct Input
    {
        int width = 0;
        float scale = 1.0f;
        int insetLeft = 0, insetRight = 0;
        int presetBoxMaxWidth = -1; // -1: at most 214 x scale
    };

    explicit ToolbarLayout (const Input& input);

    juce::Rectangle<int> undo, redo, presetBox, previousPreset, nextPreset, stateButtons, copyButtons, help, settings;
};
