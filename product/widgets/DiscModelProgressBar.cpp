#include "product/widgets/DiscModelProgressBar.h"

#include "ui/foundations/Palettes.h"

namespace
{
juce::Colour colourOf (int state)
{
    return state == 2 ? MainPalette[17] : MainPalette[19];
}
} // namespace

DiscModelProgressBar::DiscModelProgressBar()
{
    setInterceptsMouseClicks (false, false);
}

void DiscModelProgressBar::paint (juce::Graphics& g)
{
    g.fillAll (MainPalette[8]);

    const auto h = getHeight();

    if (segmentStates == nullptr || h <= 0)
        return;

    // Segment i spans [i, i + 1) of n equal parts of the width, rounded to whole pixels
    // so that neighbouring columns meet without gaps or blended seams at any scale.
    const auto n = segmentStates->size();
    const auto w = (double) getWidth();
    const auto edge = [n, w] (int i) { return juce::roundToInt (w * i / n); };

    for (int i = 0; i < n; ++i)
    {
        const auto state = segmentStates->getUnchecked (i);

        if (state == 0)
            continue;

        const auto colour = colourOf (state);
        g.setColour (isEnabled() ? colour : colour.withAlpha ((juce::uint8) 0x4c));
        g.fillRect (edge (i), 0, edge (i + 1) - edge (i), h);
    }
}
