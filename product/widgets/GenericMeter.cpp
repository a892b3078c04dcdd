/*
 * Keeps the state that the concrete meters share: current values, their holds, and three styled
 * labels. A subclass stores a value with replaceValue or takeIntoHolds and then calls
 * startHoldsOnFirstValue, which throws away whatever the holds gathered before. Mouse events go
 * out to the registered listeners, and formatValue turns numbers into label text.
 */
#include "product/widgets/GenericMeter.h"

#include "ui/foundations/Palettes.h"

GenericMeter::GenericMeter()
{
    titleLabel.setLookAndFeel (&listLookAndFeel);
    titleLabel.setText ("-", juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, MainPalette[0]);
    titleLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (titleLabel);

    valueLabel.setLookAndFeel (&largeLabelLookAndFeel);
    valueLabel.setInterceptsMouseClicks (false, false);
    valueLabel.setColour (juce::Label::textColourId, MainPalette[0]);
    valueLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (valueLabel);

    unitLabel.setLookAndFeel (&listLookAndFeel);
    unitLabel.setInterceptsMouseClicks (false, false);
    unitLabel.setJustificationType (juce::Justification::right);
    unitLabel.setColour (juce::Label::textColourId, MainPalette[6]);
    unitLabel.setText ("-", juce::dontSendNotification);
    unitLabel.setBorderSize (juce::BorderSize<int> (0));
    addAndMakeVisible (unitLabel);
}

GenericMeter::~GenericMeter()
{
    // The labels refer to look-and-feels that are members of this object, so they let go before
    // any member is destroyed.
    for (auto* label : { &titleLabel, &valueLabel, &unitLabel })
        label->setLookAndFeel (nullptr);
}

void GenericMeter::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        listeners.call ([&] (Listener& l) { l.requestContextMenu (event, this); });
}

void GenericMeter::mouseUp (const juce::MouseEvent& event)
{
    // On a release JUCE still reports the button that was held, so this test holds for the click
    // that just ended.
    if (event.mods.isLeftButtonDown())
        listeners.call ([this] (Listener& l) { l.meterClicked (this); });
}

void GenericMeter::setScale (float s)
{
    scale = s;
    layoutDirty = true;
    resized();
    setLookAndFeelScales (s);
}

void GenericMeter::setLookAndFeelScales (float s)
{
    listLookAndFeel.scale = s;
    largeLabelLookAndFeel.scale = s;
    smallLabelLookAndFeel.scale = s;
}

void GenericMeter::setShowSecondValue (bool on)
{
    showSecondValue = on;
    // A subclass may divide its area differently for two values, so the layout runs again.
    resized();
}

void GenericMeter::resetHolds (bool repaintNow)
{
    // Each range collapses to its current value: with value at 3 the holds become 3 to 3.
    holdRange = { value, value };
    holdRange2 = { value2, value2 };
    if (repaintNow)
        repaint();
}

void GenericMeter::setTitleAndUnit (const juce::String& title, const juce::String& unit)
{
    titleLabel.setText (title, juce::dontSendNotification);
    unitLabel.setText (unit, juce::dontSendNotification);
}

void GenericMeter::setTicks (const juce::Array<float>&, const juce::Array<float>&, const juce::Array<float>&,
                             const juce::StringArray&)
{
}

void GenericMeter::setTicksAndRange (const juce::Array<float>&, const juce::Array<float>&, const juce::Array<float>&,
                                     const juce::StringArray&, float, float)
{
}

juce::String GenericMeter::formatValue (int decimals, float v) const
{
    if (hasSpecialValue && v == specialValue)
        return specialText;

    const juce::String text ((double) v, decimals);
    const juce::String zero (0.0, decimals);
    // Rounding can leave a bare minus sign: -0.04 with one decimal gives "-0.0", which is returned
    // as "0.0".
    return text == "-" + zero ? zero : text;
}

void GenericMeter::takeIntoHolds (juce::Range<float>& holds, float x)
{
    holds.setStart (juce::jmin (x, holds.getStart()));
    holds.setEnd (juce::jmax (x, holds.getEnd()));
}

bool GenericMeter::replaceValue (float& stored, juce::Range<float>& holds, float v)
{
    if (v == stored)
        return false;
    // The holds take in the old value, not v: going from 3 to 5 to 4 puts 5 into them at the
    // second change.
    takeIntoHolds (holds, stored);
    stored = v;
    return true;
}

void GenericMeter::startHoldsOnFirstValue()
{
    if (firstValueSeen)
        return;
    // Must run after the new value is stored. If 12 replaces the initial 0, the holds have just
    // taken in 0; this reset makes them 12 to 12.
    resetHolds (false);
    firstValueSeen = true;
}
