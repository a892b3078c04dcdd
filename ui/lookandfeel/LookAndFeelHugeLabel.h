#pragma once

#include "ui/lookandfeel/LookAndFeelCustom.h"

// The product look with very large bold label text without a shadow, across the whole label.
class LookAndFeelHugeLabel : public LookAndFeelCustom
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
