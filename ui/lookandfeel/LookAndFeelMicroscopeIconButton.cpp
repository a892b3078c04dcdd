/*
 * Supplies the microscope shape for the icon button's painting, filled in whatever colour is
 * current.
 */
#include "ui/lookandfeel/LookAndFeelMicroscopeIconButton.h"

#include "ui/foundations/IconPaths.h"

void LookAndFeelMicroscopeIconButton::drawIcon (juce::Graphics& g, juce::Rectangle<int> area)
{
    fillIcon (g, makeMicroscopeIconPath(), area);
}
