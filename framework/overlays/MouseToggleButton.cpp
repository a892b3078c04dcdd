/*
 * Paints a toggle button as a mouse picture between two captions. The outline is built once, in
 * its own units, and fitted to the component at each paint. The toggle state only decides which
 * caption stands on which side.
 */
#include "framework/overlays/MouseToggleButton.h"

#include "ui/foundations/EmbeddedFonts.h"

MouseToggleButton::MouseToggleButton() : outline (makeMouseOutline())
{
}

juce::Path MouseToggleButton::makeMouseOutline()
{
    juce::Path shape;
    shape.addRoundedRectangle (0.0f, 0.0f, 60.0f, 96.0f, 28.0f);
    shape.startNewSubPath (0.0f, 40.0f);
    shape.lineTo (60.0f, 40.0f);
    shape.startNewSubPath (30.0f, 0.0f);
    shape.lineTo (30.0f, 10.0f);
    shape.startNewSubPath (30.0f, 30.0f);
    shape.lineTo (30.0f, 40.0f);
    shape.addRoundedRectangle (25.5f, 10.0f, 9.0f, 20.0f, 4.5f);

    juce::Path filled;
    juce::PathStrokeType (3.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (filled, shape);
    // Where strokes cross, non-zero winding keeps the overlap filled instead of cutting a hole.
    filled.setUsingNonZeroWinding (true);
    return filled;
}

void MouseToggleButton::paintButton (juce::Graphics& g, bool, bool)
{
    const int w = getWidth(), h = getHeight();
    // At 200 by 60 the left caption ends at x 60, the right one starts at 140 and the baseline is
    // 20. The picture, fitted with its proportions kept, is about 38 wide and centred at 100.
    const int x1 = (int) (0.3 * w), x2 = (int) (0.7 * w), baseline = h / 3;
    const bool ticked = getToggleState();
    const juce::String left (ticked ? "Continuous" : "Stepped"), right (ticked ? "Stepped" : "Continuous");

    const auto font = makeRegularFont ((float) (h / 4));
    g.setFont (font);

    const auto drawCaptions = [&] (juce::Colour colour, int y) {
        g.setColour (colour);
        g.drawSingleLineText (left, x1, y, juce::Justification::right);
        g.drawSingleLineText (right, x2, y, juce::Justification::left);
    };
    // White goes first and one pixel higher, so the black text covers all but a light upper edge.
    drawCaptions (juce::Colours::white, baseline - 1);
    drawCaptions (juce::Colours::black, baseline);

    const auto bounds = outline.getBounds();
    const juce::Rectangle<float> area ((float) (int) (0.2 * w), 0.0f, (float) (int) (0.6 * w), (float) h);

    if (outline.isEmpty() || area.isEmpty())
        return;

    g.setColour (juce::Colour (0xff202020));
    if (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
        g.fillPath (outline);
    else
        g.fillPath (outline, outline.getTransformToScaleToFit (area, true));
}
