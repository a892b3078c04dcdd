#pragma once

#include "ui/lookandfeel/LookAndFeelCustom.h"

// The product look with large bold label text without a shadow, inside the label's border.
class LookAndFeelLargeLabel : public LookAndFeelCustom
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
