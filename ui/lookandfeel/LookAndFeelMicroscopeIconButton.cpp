#include "ui/LookAndFeelMicroscopeIconButton.h"

#include "ui/IconPaths.h"

void LookAndFeelMicroscopeIconButton::drawIcon (juce::Graphics& g, juce::Rectangle<int> area)
{
    fillIcon (g, makeMicroscopeIconPath(), area);
}
