/*
 * Strips controls down to their text and recolours the rest of the product look. The constructor
 * lays nakedColourTable over the colours the base class has already set, and the painters then
 * look colours up on each component. Button backgrounds are painted by an empty method, and combo
 * boxes show just their arrow. Fonts of labels and slider text boxes follow the scale, while the
 * button text stays at 14.
 */
#include "ui/lookandfeel/LookAndFeelNakedButton.h"

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/LookAndFeelVariantPainting.h"

#include <juce_gui_extra/juce_gui_extra.h>

// Derives the table from the base class's colourTable by copying it entry by entry and swapping in
// the changed colours. Changing a colour in the base table therefore shows up here too, unless its
// id is in the changed list.
const std::vector<LookAndFeelCustom::ColourSetting>& LookAndFeelNakedButton::nakedColourTable()
{
    // The lambda runs once, on the first call, and the finished table is shared by all instances.
    // The returned reference stays valid because the table is static.
    static const auto table = [] {
        // Dark popup menus, light text editors and slider text boxes, white buttons.
        const ColourSetting changed[] {
            { juce::TextButton::buttonColourId, juce::Colour (0xffffffff) },
            { juce::TextButton::buttonOnColourId, juce::Colour (0xffffffff) },
            { juce::TextButton::textColourOnId, juce::Colour (0xffffffff) },
            { juce::TextButton::textColourOffId, juce::Colour (0xffffffff) },
            { juce::TextEditor::backgroundColourId, juce::Colour (0xffe0e0e0) },
            { juce::TextEditor::textColourId, juce::Colour (0xff000000) },
            { juce::TextEditor::highlightColourId, juce::Colour (0xffaaaaaa) },
            { juce::TextEditor::highlightedTextColourId, juce::Colour (0xff000000) },
            { juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000) },
            { juce::CaretComponent::caretColourId, juce::Colour (0xff000000) },
            { juce::Label::backgroundColourId, juce::Colour (0x00000000) },
            { juce::ScrollBar::thumbColourId, juce::Colour (0xffffffff) },
            { juce::PopupMenu::backgroundColourId, juce::Colour (0xff151515) },
            { juce::PopupMenu::textColourId, juce::Colour (0xffffffff) },
            { juce::PopupMenu::headerTextColourId, juce::Colour (0x66ffffff) },
            { juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff) },
            { juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff323232) },
            { juce::ComboBox::buttonColourId, juce::Colour (0xffbbbbff) },
            { juce::ComboBox::backgroundColourId, juce::Colour (0xff000000) },
            { juce::ComboBox::arrowColourId, juce::Colour (0x99000000) },
            { juce::Slider::trackColourId, juce::Colour (0x7fffffff) },
            { juce::Slider::rotarySliderFillColourId, juce::Colour (0x7f0000ff) },
            { juce::Slider::textBoxTextColourId, juce::Colour (0xff000000) },
            { juce::Slider::textBoxBackgroundColourId, juce::Colour (0xffffffff) },
            { juce::Slider::textBoxHighlightColourId, juce::Colour (0xffaaaaaa) },
            { juce::DirectoryContentsDisplayComponent::highlightColourId, juce::Colour (0xffaaaaaa) },
            { juce::CodeEditorComponent::highlightColourId, juce::Colour (0xffaaaaaa) },
        };

        std::vector<ColourSetting> result;
        // Taken by value, so that changing the colour below leaves the base table as it was.
        for (auto setting : colourTable())
        {
            // Left out of the table, so the constructor never touches this id and the base class's
            // setting for it stands.
            if (setting.id == juce::Label::textWhenEditingColourId)
                continue;
            // Ids in the changed list are distinct, so at most one matches. An id that is missing
            // from colourTable would be ignored, as entries are replaced here and never added.
            for (const auto& change : changed)
                if (change.id == setting.id)
                    setting.colour = change.colour;
            result.push_back (setting);
        }
        return result;
    }();
    return table;
}

LookAndFeelNakedButton::LookAndFeelNakedButton()
{
    // The base constructor has run by now, so these values win over its own for the same ids.
    for (const auto& setting : nakedColourTable())
        setColour (setting.id, setting.colour);
}

juce::Rectangle<int> LookAndFeelNakedButton::textArea (const juce::Button& button)
{
    // The inset is 0.3 of the height, rounded, up to 4: a button 10 high gets 3 and keeps 4 rows
    // for its text, and from a height of 12 on the inset is 4.
    const int inset = juce::jmin (juce::roundToInt (0.3f * (float) button.getHeight()), 4);
    return { 1, inset, button.getWidth() - 2, button.getHeight() - 2 * inset };
}

// Left empty on purpose of the look: nothing is painted behind the text, whatever the button's
// state.
void LookAndFeelNakedButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}

void LookAndFeelNakedButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (makeRegularFont (14.0f));
    // The on colour is used in every state, so toggling, hovering or pressing doesn't change the
    // text. A minimum scale of 0 below selects JUCE's default limit for squeezing long text.
    g.setColour (button.findColour (juce::TextButton::textColourOnId));
    g.drawFittedText (button.getButtonText(), textArea (button), juce::Justification::right, 2, 0.0f);
}

void LookAndFeelNakedButton::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    variantpainting::drawComboBoxArrow (g, width, height, box, scale);
}

void LookAndFeelNakedButton::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // One factor fades the shadow and the text together, so a disabled label keeps their balance.
    const float k = variantpainting::enabledOpacity (label);
    const int offset = (int) (1.5f * scale);
    const auto area = label.getLocalBounds();
    const auto justification = label.getJustificationType();

    g.setFont (makeBoldFont (15.5f * scale));
    g.setColour (juce::Colours::black.withAlpha (0.5f * k));
    // The shadow goes first, 1 pixel down and right at scale 1 and 3 at scale 2. A minimum scale
    // of 1 forbids squeezing, so long text ends in an ellipsis in both copies.
    g.drawFittedText (label.getText(), area.translated (offset, offset), justification, 1, 1.0f);
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (k));
    g.drawFittedText (label.getText(), area, justification, 1, 1.0f);
}

juce::Label* LookAndFeelNakedButton::createSliderTextBox (juce::Slider& slider)
{
    // The slider takes ownership of the returned label.
    return variantpainting::createPlainSliderTextBox (slider, makeRegularFont (14.0f * scale), scale);
}
