/*
 * Paints a rounded background and leaves the numbers to the three labels inherited from
 * GenericMeter. Values arrive through setValue or setValues, which store them and keep the holds;
 * a separate text refresh then updates the label's text and colour. The layout depends on the
 * scale and on whether the title has text, both read in resized.
 */
#include "product/widgets/BoxMeter.h"

#include "product/widgets/WidgetPixels.h"
#include "ui/foundations/Palettes.h"

using widgetpixels::round;

BoxMeter::BoxMeter()
{
    setOpaque (false);
    titleLabel.setJustificationType (juce::Justification::centredBottom);
    titleLabel.setColour (juce::Label::textColourId, MainPalette[7]);
    valueLabel.setLookAndFeel (&largeLabelLookAndFeel);
    valueLabel.setBorderSize (juce::BorderSize<int> (0));
    valueLabel.setJustificationType (juce::Justification::bottomRight);
    unitLabel.setLookAndFeel (&smallLabelLookAndFeel);
    unitLabel.setBorderSize (juce::BorderSize<int> (0));
    unitLabel.setJustificationType (juce::Justification::bottomLeft);
}

void BoxMeter::setScale (float s)
{
    // The look-and-feels take the scale even when it is unchanged; only the layout below is
    // skipped then.
    setLookAndFeelScales (s);
    if (s == scale)
        return;
    scale = s;
    layoutDirty = true;
    resized();
}

void BoxMeter::paint (juce::Graphics& g)
{
    g.setColour (MainPalette[9]);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f * scale);
}

void BoxMeter::layOutTitle()
{
    if (titleLabel.getText().isEmpty())
        titleLabel.setBounds (0, 0, getWidth(), 0);
    else
        titleLabel.setBounds (0, round (3.0f * scale), getWidth(), round (16.0f * scale));
}

int BoxMeter::valueLabelWidth() const
{
    // Room is kept for the 20-pixel unit label, its 4-pixel gap and 12 pixels at the right edge:
    // at scale 1 a 100-pixel box leaves 64.
    return getWidth() - round (20.0f * scale) - round (16.0f * scale);
}

void BoxMeter::resized()
{
    GenericMeter::resized();
    layOutTitle();
    const int valueY = titleLabel.getText().isEmpty() ? 0 : getHeight() - round (26.0f * scale);
    valueLabel.setBounds (0, valueY, valueLabelWidth(), round (20.0f * scale));
    unitLabel.setBounds (valueLabel.getRight() + round (4.0f * scale), valueLabel.getY(), round (20.0f * scale),
                         round (20.0f * scale));
}

bool BoxMeter::storeValues (float a, float b)
{
    // Both values are stored before the holds start, because the first value sets both hold ranges
    // from value and value2.
    const bool firstChanged = replaceValue (value, holdRange, a);
    const bool secondChanged = replaceValue (value2, holdRange2, b);
    if (firstChanged || secondChanged)
        startHoldsOnFirstValue();
    return firstChanged || secondChanged;
}

void BoxMeter::setValue (float v)
{
    if (replaceValue (value, holdRange, v))
        startHoldsOnFirstValue();
}

void BoxMeter::setValues (float a, float b)
{
    storeValues (a, b);
}

void BoxMeter::setValueText (float v)
{
    // The zone judges the stored value, while the text shows v, which the caller may have chosen
    // differently.
    if (zone != nullptr)
        boxColour = zone->colourOf (value);
    valueLabel.setColour (juce::Label::textColourId, boxColour);
    valueLabel.setText (formatValue (decimals, v), juce::dontSendNotification);
}

void BoxMeter::setValuesText (float a, float b)
{
    const bool warning = a >= warningLimit || b >= warningLimit;
    valueLabel.setColour (juce::Label::textColourId, warning ? MainPalette[19] : boxColour);
    valueLabel.setText (juce::String ((double) value, decimals) + "  " + juce::String ((double) value2, decimals),
                        juce::dontSendNotification);
}
