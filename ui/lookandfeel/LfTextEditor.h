#pragma once

#include "ui/lookandfeel/FrameworkColourList.h"
#include "ui/lookandfeel/LookAndFeelOverlay.h"

#include <vector>

// The text editors of the preset and settings overlays: a flat light grey field with no
// outline, dark text and a faint grey selection; labels in a slightly larger font.
class LfTextEditor : public LookAndFeelOverlay
{
public:
    LfTextEditor();

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    // This class's colours over the whole framework list.
    static std::array<FrameworkColourList::Pair, FrameworkColourList::size> colourTable();

    // The same colours without the ids of the components overlays never hold (lasso,
    // keyboard, code editor, colour selector, key-mapping editor), in list order.
    static std::vector<FrameworkColourList::Pair> shortColourTable();
};
