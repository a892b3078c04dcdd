#pragma once

#include "ui/lookandfeel/LookAndFeelCustomSymbol.h"
#include "ui/lookandfeel/LookAndFeelLargeLabel.h"
#include "ui/foundations/ScalableComp.h"

// A small popup of extra settings of one section of the main page: icon, title and a
// close button in its top row; the editor adds the controls. The close button hides the
// panel and turns its owner toggle button off without notifying anyone.
class ModelConfigPanel : public ScalableComp, public juce::Button::Listener
{
public:
    ModelConfigPanel();
    ~ModelConfigPanel() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;
    using ScalableComp::setScale;
    void setScale (float s) override;
    void buttonClicked (juce::Button*) override;

    LookAndFeelLargeLabel largeLabelLookAndFeel;
    LookAndFeelCustomSymbol symbolLookAndFeel;
    juce::Label titleLabel;
    juce::Label iconLabel;
    juce::TextButton closeButton;
    juce::Button* ownerButton = nullptr;
};
