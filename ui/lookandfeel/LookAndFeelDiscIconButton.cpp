#include "ui/LookAndFeelDiscIconButton.h"

#include "ui/IconPaths.h"

void LookAndFeelDiscIconButton::drawIcon (juce::Graphics& g, juce::Rectangle<int> area)
{
    fillIcon (g, makeDiscIconPath(), area);
}
