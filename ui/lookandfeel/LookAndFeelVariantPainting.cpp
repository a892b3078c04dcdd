/*
 * Holds free painting functions that look-and-feel classes can call with their own font and scale.
 * They keep no state: colours come from the component passed in, and the results depend only on
 * the arguments. Both label painters fade their text through enabledOpacity. One function creates
 * a component instead of painting.
 */
#include "ui/lookandfeel/LookAndFeelVariantPainting.h"

namespace variantpainting
{
float enabledOpacity (const juce::Component& component)
{
    return component.isEnabled() ? 1.0f : 0.5f;
}

bool wantsButtonTextShadow (const juce::Button& button, bool highlighted, bool down)
{
    // Hovering removes the shadow only from an enabled button, while being on or pressed removes
    // it in either case.
    return ! button.getToggleState() && ! down && (! highlighted || ! button.isEnabled());
}

juce::Colour buttonTextColour (const juce::Button& button, bool highlighted, bool down)
{
    // Being on or pressed comes before hovering. In both returns withAlpha replaces the alpha of
    // the looked-up colour instead of scaling it.
    if (button.getToggleState() || down)
        return button.findColour (juce::TextButton::textColourOnId).withAlpha ((juce::uint8) 0xff);

    return button.findColour (juce::TextButton::textColourOffId).withAlpha ((juce::uint8) (highlighted ? 0xe6 : 0x59));
}

void drawComboBoxArrow (juce::Graphics& g, int width, int height, juce::ComboBox& box, float s)
{
    // A graphics context's opacity belongs to its fill and a new colour replaces it, so the
    // dimming goes into the colour itself.
    const float opacity = box.isEnabled() ? 1.0f : 0.3f;
    // The arrow's alpha factor is 0.5 when enabled and 0.15 when disabled.
    g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (0.5f * opacity));

    const float yc = ((float) height - 4.0f * s) * 0.5f;
    juce::Path arrow;
    // With width 100, height 24 and s = 1, yc is 10 and the corners are (88, 10), (94, 10) and the
    // tip (91, 15).
    arrow.addTriangle ((float) width - 12.0f * s, yc, (float) width - 6.0f * s, yc, (float) width - 9.0f * s, yc + 5.0f * s);
    g.fillPath (arrow);
}

juce::Label* createPlainSliderTextBox (juce::Slider& slider, const juce::Font& font, float s)
{
    const bool bar = slider.getSliderStyle() == juce::Slider::LinearBar;
    const auto background = slider.findColour (juce::Slider::textBoxBackgroundColourId);
    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);

    // The label is allocated here and handed over; the caller or the slider it is given to must
    // own it.
    auto* box = new juce::Label();
    box->setFont (font);
    box->setJustificationType (juce::Justification::left);
    box->setColour (juce::Label::textColourId, slider.findColour (juce::Label::textColourId));
    // For a bar slider the label is see-through so that the bar stays visible behind the number;
    // the editor below gets a partly opaque background instead.
    box->setColour (juce::Label::backgroundColourId, bar ? juce::Colours::transparentBlack : background);
    box->setColour (juce::Label::outlineColourId, outline);
    box->setColour (juce::TextEditor::outlineColourId, outline);
    box->setColour (juce::TextEditor::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    box->setColour (juce::TextEditor::backgroundColourId, background.withAlpha ((juce::uint8) (bar ? 0xb2 : 0xff)));
    box->setBounds (0, 0, (int) (50.5f * s), (int) (20.5f * s));
    return box;
}

juce::Rectangle<int> labelTextArea (const juce::Label& label)
{
    const auto border = label.getBorderSize();
    // The right and bottom borders are taken to equal the left and top ones. With borders of 5 and
    // 1, a label of 100 by 20 gives (5, 1, 90, 18).
    return { border.getLeft(), 1, label.getWidth() - 2 * border.getLeft(), label.getHeight() - 2 * border.getTop() };
}

void drawShadowedLabel (juce::Graphics& g, juce::Label& label, const juce::Font& font, float minimumHorizontalScale, float s)
{
    const float k = enabledOpacity (label);
    const auto area = labelTextArea (label);
    // The offset is 1 pixel at scale 1 and 3 at scale 2. Below a scale of about 0.67 it becomes 0
    // and the shadow lies right under the text.
    const int offset = (int) (1.5f * s);

    g.setFont (font);
    g.setColour (juce::Colours::black.withAlpha (0.2f * k));
    g.drawFittedText (label.getText(), area.translated (offset, offset), label.getJustificationType(), 1, minimumHorizontalScale);
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (k));
    g.drawFittedText (label.getText(), area, label.getJustificationType(), 1, minimumHorizontalScale);
}

void drawPlainLabel (juce::Graphics& g, juce::Label& label, const juce::Font& font, juce::Rectangle<int> area)
{
    g.setFont (font);
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (enabledOpacity (label)));
    // A minimum scale of 1 rules out squeezing, so text that is too long ends in an ellipsis.
    g.drawFittedText (label.getText(), area, label.getJustificationType(), 1, 1.0f);
}
} // namespace variantpainting
