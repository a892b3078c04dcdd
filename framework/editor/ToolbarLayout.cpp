/*
 * Places the toolbar from both ends inwards: settings and help from the right edge, undo and redo
 * from the left. The preset box takes what is left after room is kept for the buttons behind it.
 * The order matters, as rectangles are measured from ones set earlier.
 */
#include "framework/editor/ToolbarLayout.h"

#include "framework/editor/UIScale.h"

ToolbarLayout::ToolbarLayout (const Input& in)
{
    const auto r = [&] (float size) { return UIScale::scaled (size, in.scale); };
    const int margin = r (3.0f), gap = r (1.0f), spacing = r (14.0f);
    const int glyphWidth = r (24.0f), height = r (22.0f), halfHeight = r (11.0f), abWidth = r (36.0f);

    settings = { in.width - in.insetRight - margin - 2 * glyphWidth - 2 * gap, margin, glyphWidth, height };
    help = { settings.getX() - glyphWidth - gap, margin, glyphWidth, height };
    undo = { margin + in.insetLeft, margin, glyphWidth, height };
    redo = { undo.getRight() + gap, margin, glyphWidth, height };

    // A narrow editor leaves no room: the box shrinks to nothing, never below.
    const int available = help.getX() + gap - 2 * abWidth - 5 * spacing - redo.getRight();
    // At width 400 and scale 1 without insets, help starts at 322 and redo ends at 52, so 129 is
    // available and the limit of 214 does not apply.
    const int limit = in.presetBoxMaxWidth == -1 ? r (214.0f) : in.presetBoxMaxWidth;
    presetBox = { redo.getRight() + spacing, margin, juce::jmax (0, juce::jmin (limit, available)), height };

    previousPreset = { presetBox.getRight() + gap, margin, glyphWidth, halfHeight };
    nextPreset = { previousPreset.getX(), margin + halfHeight, glyphWidth, halfHeight };
    stateButtons = { previousPreset.getRight() + spacing, margin, abWidth, height };
    copyButtons = { stateButtons.getRight() + gap, margin, abWidth, height };
}
