/*
 * Paints the controls of a settings row. Toggles are drawn here in full, as a box, an optional
 * mark and an optional shadowed caption. Combo boxes, labels and slider text boxes are mostly
 * handed to the shared variantpainting helpers, with this look's fonts and scale.
 */
#include "ui/lookandfeel/LookAndFeelList.h"

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/foundations/FontAwesome.h"
#include "ui/lookandfeel/LookAndFeelVariantPainting.h"

void LookAndFeelList::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    auto trunc = [this] (float v) { return (int) (v * scale); };
    const int w = button.getWidth(), h = button.getHeight();
    // Centres the box in the height: at scale 1 a button 30 high gives (30 - 20) / 2 = 5.
    const int top = (h - trunc (20.5f)) / 2;
    // JUCE uses 0 for a button in no radio group, so membership alone turns the check box into a
    // radio button.
    const bool radio = button.getRadioGroupId() > 0;
    const float alpha = button.isEnabled() ? 1.0f : 0.3f;

    // withAlpha replaces the colour's own alpha instead of multiplying it, so the box is equally
    // translucent whatever alpha the button colour has.
    g.setColour (button.findColour (juce::TextButton::buttonColourId).withAlpha ((juce::uint8) 0x4c));
    // For a radio button the corner is half the button's height. Once the button is as tall as the
    // box, that is at least half the box's side, which rounds it into a circle.
    g.fillRoundedRectangle (0.0f, (float) top, 20.0f * scale, 20.0f * scale, radio ? (float) (h / 2) : 5.0f * scale);

    const auto textColour = button.findColour (juce::ToggleButton::textColourId);

    if (button.getToggleState())
    {
        g.setColour (textColour.brighter (1.0f).withMultipliedAlpha (alpha));
        // The mark grows with the button's height while the box follows the scale. A height of 30
        // gives a mark of 8.4 for a radio button and 12.6 for a check box.
        g.setFont (makeFontAwesomeFont ((radio ? 0.28f : 0.42f) * (float) h));
        g.drawFittedText (juce::String::charToString (radio ? 0xf111 : 0xf00c), 0, top, trunc (20.0f), trunc (20.0f),
                          juce::Justification::centred, 1);
    }

    if (button.getButtonText().isEmpty())
        return;

    const int textX = trunc (30.5f), shadowOffset = trunc (1.5f);
    // The width leaves room for the shadow's offset at the right. Taking top off twice gives the
    // caption the box's rows: 30 - 2 * 5 = 20, so both are centred on one line.
    const int textW = w - textX - shadowOffset, textH = h - 2 * top;

    g.setFont (makeBoldFont (15.0f * scale));
    g.setColour (juce::Colour (0x33000000));
    g.drawFittedText (button.getButtonText(), textX + shadowOffset, top + shadowOffset, textW, textH,
                      juce::Justification::centredLeft, 1);
    g.setColour (textColour.withMultipliedAlpha (alpha));
    g.drawFittedText (button.getButtonText(), textX, top, textW, textH, juce::Justification::centredLeft, 1);
}

void LookAndFeelList::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    variantpainting::drawComboBoxArrow (g, width, height, box, scale);
}

void LookAndFeelList::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label covers the whole box from its left edge, so no room is kept free for the arrow.
    label.setBounds (0, 0, box.getWidth(), box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::left);
}

void LookAndFeelList::drawLabel (juce::Graphics& g, juce::Label& label)
{
    variantpainting::drawShadowedLabel (g, label, makeBoldFont (15.5f * scale), 1.0f, scale);
}

juce::Label* LookAndFeelList::createSliderTextBox (juce::Slider& slider)
{
    // The slider takes ownership of the returned label, so a new one is needed for each call.
    return variantpainting::createPlainSliderTextBox (slider, makeBoldFont (15.0f * scale), scale);
}
