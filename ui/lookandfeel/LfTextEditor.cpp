/*
 * Builds its colours by overriding the framework list, and offers them both whole and without the
 * ids of components that overlays do not use. The constructor installs the whole table, while the
 * short one is for other look-and-feels that start from the same colours. The drawing methods fill
 * a flat field, leave out the outline and hand labels to the overlay base class.
 */
#include "ui/lookandfeel/LfTextEditor.h"

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/EmbossedText.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <algorithm>

namespace
{
// The ids of the components that overlays never hold: lasso, keyboard, code editor,
// colour selector and key-mapping editor.
bool isOfUnusedComponent (int colourId)
{
    using Keyboard = juce::MidiKeyboardComponent;
    // Static, so the array is set up once and not on each call; shortColourTable calls this
    // function for every row of the list.
    static const int unusedIds[] = {
        juce::LassoComponent<int>::lassoFillColourId, juce::LassoComponent<int>::lassoOutlineColourId,
        Keyboard::whiteNoteColourId, Keyboard::blackNoteColourId, Keyboard::keySeparatorLineColourId,
        Keyboard::mouseOverKeyOverlayColourId, Keyboard::keyDownOverlayColourId, Keyboard::textLabelColourId,
        Keyboard::upDownButtonBackgroundColourId, Keyboard::upDownButtonArrowColourId,
        juce::CodeEditorComponent::backgroundColourId, juce::CodeEditorComponent::highlightColourId,
        juce::CodeEditorComponent::defaultTextColourId, juce::CodeEditorComponent::lineNumberBackgroundId,
        juce::CodeEditorComponent::lineNumberTextId,
        juce::ColourSelector::backgroundColourId, juce::ColourSelector::labelTextColourId,
        juce::KeyMappingEditorComponent::backgroundColourId, juce::KeyMappingEditorComponent::textColourId,
    };

    // A linear search is enough for 19 ids.
    return std::find (std::begin (unusedIds), std::end (unusedIds), colourId) != std::end (unusedIds);
}
} // namespace

LfTextEditor::LfTextEditor()
{
    // colourTable is static and reads no member, so it can be called while the object is still
    // being constructed.
    for (const auto& pair : colourTable())
        setColour (pair.colourId, juce::Colour (pair.argb));
}

std::array<FrameworkColourList::Pair, FrameworkColourList::size> LfTextEditor::colourTable()
{
    // Ids not named here keep the light menu colour. Each id given has to exist in the framework
    // list, or withOverrides asserts and ignores it. The selection colour 0x20000000 is black at
    // alpha 32 of 255, about 13 %, so the field shows through it.
    return FrameworkColourList::withOverrides ({
        { juce::TextButton::textColourOnId, 0xff111111 },
        { juce::TextButton::textColourOffId, 0xff111111 },
        { juce::ToggleButton::textColourId, 0xff000000 },
        { juce::TextEditor::backgroundColourId, 0xffe3e3e3 },
        { juce::TextEditor::textColourId, 0xff111111 },
        { juce::TextEditor::highlightColourId, 0x20000000 },
        { juce::TextEditor::highlightedTextColourId, 0xff111111 },
        { juce::TextEditor::shadowColourId, 0x50000000 },
        { juce::CaretComponent::caretColourId, 0xff111111 },
        { juce::Label::textColourId, 0xff111111 },
        { juce::ScrollBar::thumbColourId, 0xaa222222 },
        { juce::PopupMenu::backgroundColourId, 0xff383838 },
        { juce::PopupMenu::textColourId, 0xffffffff },
        { juce::PopupMenu::headerTextColourId, 0x66ffffff },
        { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x99222222 },
        { juce::ComboBox::outlineColourId, 0x00000000 },
        { juce::TextPropertyComponent::outlineColourId, 0x00000000 },
        { juce::ListBox::outlineColourId, 0x00000000 },
        { juce::Slider::textBoxHighlightColourId, 0x20000000 },
        { juce::Slider::textBoxOutlineColourId, 0x00000000 },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, 0x20000000 },
        { juce::CodeEditorComponent::highlightColourId, 0x20000000 },
    });
}

// Filters the finished table, so the overrides above are included, except the one for the code
// editor's highlight, whose id is filtered out. Of the 98 rows 19 are dropped and 79 remain, in
// their original order.
std::vector<FrameworkColourList::Pair> LfTextEditor::shortColourTable()
{
    std::vector<FrameworkColourList::Pair> table;

    for (const auto& pair : colourTable())
        if (! isOfUnusedComponent (pair.colourId))
            table.push_back (pair);

    return table;
}

void LfTextEditor::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    // The field gets this fixed grey and not the table's TextEditor::backgroundColourId, which is
    // 0xffe3e3e3. Changing the table therefore leaves the field as it is.
    g.setColour (juce::Colour (0xffeeeeee));
    g.fillRect (0, 0, width, height);
}

// The empty body replaces the library's outline, so a focused editor gets no frame either.
void LfTextEditor::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

void LfTextEditor::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // labelTextColour has already halved the alpha for a disabled label.
    drawFramedLabel (g, label, true, labelTextColour (label), label.getMinimumHorizontalScale());
}

// The size is worked out on each call, so a changed scale counts from the next request: 15 at
// scale 1, 22.5 at 1.5.
juce::Font LfTextEditor::getLabelFont (juce::Label&) { return makeRegularFont (15.0f * scale); }
