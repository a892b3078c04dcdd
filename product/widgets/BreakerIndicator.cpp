/*
 * Paints the tripped-breaker panel with its glyph and message, while the reset button is a child
 * component placed in resized. Positions are fixed design pixels multiplied by the scale, so the
 * message at 122 and the button at 120 stay nearly left-aligned at any size.
 */
#include "product/widgets/BreakerIndicator.h"

#include "product/widgets/WidgetPixels.h"
#include "ui/foundations/EmbeddedFonts.h"
#include "ui/foundations/FontAwesome.h"
#include "ui/foundations/Palettes.h"

using widgetpixels::round;
using widgetpixels::trunc;

namespace
{
constexpr int lightningGlyph = 0xf0e7;
}

BreakerIndicator::BreakerIndicator()
{
    addAndMakeVisible (resetButton);
}

void BreakerIndicator::resized()
{
    ScalableComp::resized();
    const float s = scale;
    resetButton.setBounds (trunc (120.0f * s), trunc (40.0f * s), trunc (156.0f * s), trunc (34.0f * s));
}

void BreakerIndicator::paint (juce::Graphics& g)
{
    const float s = scale;
    g.setColour (juce::Colour (0xff303030));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), (float) round (4.0f * s));

    g.setColour (MainPalette[19]);
    // The glyph's box reaches from 24 pixels above the middle to 8 below it, both scaled.
    drawFontAwesomeGlyph (g, lightningGlyph, (float) round (30.0f * s),
                          { 78.0f * s, (float) (getHeight() / 2) - 24.0f * s, 30.0f * s, 32.0f * s });

    g.setFont (makeSemiBoldFont ((float) round (18.0f * s)));
    // The y argument is the first line's baseline, not its top.
    g.drawMultiLineText ("Circuit Breaker Tripped", trunc (122.0f * s), trunc (30.0f * s), trunc (200.0f * s),
                         juce::Justification::left);
}
