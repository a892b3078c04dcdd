#pragma once

#include "ui/lookandfeel/LookAndFeelCustom.h"

// The product look with small bold label text with a soft shadow, squeezed a little when long.
class LookAndFeelSmallLabel : public LookAndFeelCustom
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
