/*
 * Supplies the disc shape for the icon button's painting, filled in whatever colour is current.
 */
#include "ui/lookandfeel/LookAndFeelDiscIconButton.h"

#include "ui/foundations/IconPaths.h"

void LookAndFeelDiscIconButton::drawIcon (juce::Graphics& g, juce::Rectangle<int> area)
{
    fillIcon (g, makeDiscIconPath(), area);
}
