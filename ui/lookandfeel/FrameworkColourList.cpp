/*
 * Holds one constant table of colour ids with their default colours and derives every variant from
 * it. A variant starts as a full copy of the table, has the colours of some ids replaced, and is
 * then either returned to the caller or written into a look-and-feel. The shared table itself is
 * never modified, so one variant cannot leak colours into another. Colours are packed as alpha,
 * red, green and blue from the high byte down: 0x4c000000 is black at alpha 76 of 255, about 30 %.
 */
#include "ui/lookandfeel/FrameworkColourList.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <algorithm>

namespace
{
using Pair = FrameworkColourList::Pair;

// The light menu colours: white surfaces, black text, grey highlights.
const std::array<Pair, FrameworkColourList::size> lightColours {{
    { juce::TextButton::buttonColourId, 0xffffffff },
    { juce::TextButton::buttonOnColourId, 0xffffffff },
    { juce::TextButton::textColourOnId, 0xffffffff },
    { juce::TextButton::textColourOffId, 0xffffffff },
    { juce::ToggleButton::textColourId, 0xffffffff },
    { juce::TextEditor::backgroundColourId, 0xffe0e0e0 },
    { juce::TextEditor::textColourId, 0xff000000 },
    { juce::TextEditor::highlightColourId, 0xffaaaaaa },
    { juce::TextEditor::highlightedTextColourId, 0xff000000 },
    { juce::TextEditor::outlineColourId, 0x00000000 },
    { juce::TextEditor::focusedOutlineColourId, 0x00000000 },
    { juce::TextEditor::shadowColourId, 0x38000000 },
    { juce::CaretComponent::caretColourId, 0xff000000 },
    { juce::Label::backgroundColourId, 0x00000000 },
    { juce::Label::textColourId, 0xffffffff },
    { juce::Label::outlineColourId, 0x00000000 },
    { juce::ScrollBar::backgroundColourId, 0x00000000 },
    { juce::ScrollBar::thumbColourId, 0xffffffff },
    { juce::TreeView::linesColourId, 0x4c000000 },
    { juce::TreeView::backgroundColourId, 0x00000000 },
    { juce::TreeView::dragAndDropIndicatorColourId, 0x80ff0000 },
    { juce::PopupMenu::backgroundColourId, 0xffffffff },
    { juce::PopupMenu::textColourId, 0xff000000 },
    { juce::PopupMenu::headerTextColourId, 0xff000000 },
    { juce::PopupMenu::highlightedTextColourId, 0xff000000 },
    { juce::PopupMenu::highlightedBackgroundColourId, 0xffe0e0e0 },
    { juce::ComboBox::buttonColourId, 0xffbbbbff },
    { juce::ComboBox::outlineColourId, 0xb2808080 },
    { juce::ComboBox::textColourId, 0xffffffff },
    { juce::ComboBox::backgroundColourId, 0xff000000 },
    { juce::ComboBox::arrowColourId, 0x99000000 },
    { juce::TextPropertyComponent::backgroundColourId, 0xffffffff },
    { juce::TextPropertyComponent::textColourId, 0xff000000 },
    { juce::TextPropertyComponent::outlineColourId, 0xb2808080 },
    { juce::ListBox::backgroundColourId, 0xffffffff },
    { juce::ListBox::outlineColourId, 0xb2808080 },
    { juce::ListBox::textColourId, 0xff000000 },
    { juce::Slider::backgroundColourId, 0x00000000 },
    { juce::Slider::thumbColourId, 0xffffffff },
    { juce::Slider::trackColourId, 0x7fffffff },
    { juce::Slider::rotarySliderFillColourId, 0x7f0000ff },
    { juce::Slider::rotarySliderOutlineColourId, 0x66000000 },
    { juce::Slider::textBoxTextColourId, 0xff000000 },
    { juce::Slider::textBoxBackgroundColourId, 0xffffffff },
    { juce::Slider::textBoxHighlightColourId, 0xffaaaaaa },
    { juce::Slider::textBoxOutlineColourId, 0xb2808080 },
    { juce::ResizableWindow::backgroundColourId, 0xff777777 },
    { juce::AlertWindow::backgroundColourId, 0xffededed },
    { juce::AlertWindow::textColourId, 0xff000000 },
    { juce::AlertWindow::outlineColourId, 0xff666666 },
    { juce::ProgressBar::backgroundColourId, 0xffeeeeee },
    { juce::ProgressBar::foregroundColourId, 0xffaaaaee },
    { juce::TooltipWindow::backgroundColourId, 0xffffffff },
    { juce::TooltipWindow::textColourId, 0xff000000 },
    { juce::TooltipWindow::outlineColourId, 0x4c000000 },
    { juce::TabbedComponent::backgroundColourId, 0x00000000 },
    { juce::TabbedComponent::outlineColourId, 0xff777777 },
    { juce::TabbedButtonBar::tabOutlineColourId, 0x80000000 },
    { juce::TabbedButtonBar::frontOutlineColourId, 0x90000000 },
    { juce::Toolbar::backgroundColourId, 0xfff6f8f9 },
    { juce::Toolbar::separatorColourId, 0x4c000000 },
    { juce::Toolbar::buttonMouseOverBackgroundColourId, 0x4c0000ff },
    { juce::Toolbar::buttonMouseDownBackgroundColourId, 0x800000ff },
    { juce::Toolbar::labelTextColourId, 0xff000000 },
    { juce::Toolbar::editingModeOutlineColourId, 0xffff0000 },
    { juce::DrawableButton::textColourId, 0xff000000 },
    { juce::DrawableButton::textColourOnId, 0xff000000 },
    { juce::DrawableButton::backgroundColourId, 0x00000000 },
    { juce::DrawableButton::backgroundOnColourId, 0xaabbbbff },
    { juce::HyperlinkButton::textColourId, 0xcc1111ee },
    { juce::GroupComponent::outlineColourId, 0x66000000 },
    { juce::GroupComponent::textColourId, 0xff000000 },
    { juce::BubbleComponent::backgroundColourId, 0xeeeeeebb },
    { juce::BubbleComponent::outlineColourId, 0x77000000 },
    { juce::DirectoryContentsDisplayComponent::highlightColourId, 0xffaaaaaa },
    { juce::DirectoryContentsDisplayComponent::textColourId, 0xff000000 },
    { juce::Label::textWhenEditingColourId, 0xff000000 },
    { juce::LassoComponent<int>::lassoFillColourId, 0x66dddddd },
    { juce::LassoComponent<int>::lassoOutlineColourId, 0x99111111 },
    { juce::MidiKeyboardComponent::whiteNoteColourId, 0xffffffff },
    { juce::MidiKeyboardComponent::blackNoteColourId, 0xff000000 },
    { juce::MidiKeyboardComponent::keySeparatorLineColourId, 0x66000000 },
    { juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, 0x80ffff00 },
    { juce::MidiKeyboardComponent::keyDownOverlayColourId, 0xffb6b600 },
    { juce::MidiKeyboardComponent::textLabelColourId, 0xff000000 },
    // JUCE 7 numbers the keyboard's up-down button colours 0x1004000 and 0x1004001.
    { juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, 0xffd3d3d3 },
    { juce::MidiKeyboardComponent::upDownButtonArrowColourId, 0xff000000 },
    { juce::CodeEditorComponent::backgroundColourId, 0xffffffff },
    { juce::CodeEditorComponent::highlightColourId, 0xffaaaaaa },
    { juce::CodeEditorComponent::defaultTextColourId, 0xff000000 },
    { juce::CodeEditorComponent::lineNumberBackgroundId, 0x44999999 },
    { juce::CodeEditorComponent::lineNumberTextId, 0x44000000 },
    { juce::ColourSelector::backgroundColourId, 0xffe5e5e5 },
    { juce::ColourSelector::labelTextColourId, 0xffffffff },
    { juce::KeyMappingEditorComponent::backgroundColourId, 0x00000000 },
    { juce::KeyMappingEditorComponent::textColourId, 0xff000000 },
    { juce::FileSearchPathListComponent::backgroundColourId, 0xffffffff },
    { juce::FileChooserDialogBox::titleTextColourId, 0xff000000 },
}};
} // namespace

// Returns a reference to the table itself, not a copy. The table lives as long as the program, so
// the reference can be kept, but it is const: a caller that wants other colours goes through
// withOverrides. The array has a fixed size, so a row removed without lowering size would leave a
// zero-filled pair at its end, and apply would then set a colour for id 0.
const std::array<Pair, FrameworkColourList::size>& FrameworkColourList::baseColours()
{
    return lightColours;
}

// Replaces colours in place and never adds, removes or moves a row, so the result has the same ids
// at the same positions as the base table. For example, the override {
// TextEditor::backgroundColourId, 0xffe3e3e3 } changes that row from 0xffe0e0e0 and leaves the
// other 97 alone. An empty list returns a plain copy of the base table.
std::array<Pair, FrameworkColourList::size> FrameworkColourList::withOverrides (std::initializer_list<Pair> overrides)
{
    // auto makes a copy here. Binding a reference instead would aim the writes below at the shared
    // constant table.
    auto table = lightColours;

    // Overrides are taken in the order given, so if an id appears twice the later colour stays.
    for (const auto& o : overrides)
    {
        // The search stops at the first row with the id. Ids therefore have to be unique in the
        // table: a second row would keep its base colour and, coming later in apply, would win
        // over the override.
        auto entry = std::find_if (table.begin(), table.end(), [&] (const Pair& p) { return p.colourId == o.colourId; });
        jassert (entry != table.end()); // every look-and-feel of the family colours the same ids
        // The assertion only stops debug builds. In a release build this test keeps an unknown id
        // from writing past the end of the table, and that override is dropped while the rest
        // still take effect.
        if (entry != table.end())
            entry->argb = o.argb;
    }

    return table;
}

// Meant for a constructor, once the library's base class has set its own colours: JUCE's setColour
// replaces the value an id already has, so these colours win, and ids outside the list keep the
// library's value. For the same reason, single colours that should differ from the list have to be
// set after this call or passed as overrides.
void FrameworkColourList::apply (juce::LookAndFeel& lookAndFeel, std::initializer_list<Pair> overrides)
{
    // The range-based for keeps the returned temporary array alive until the loop ends.
    for (const auto& p : withOverrides (overrides))
        lookAndFeel.setColour (p.colourId, juce::Colour (p.argb));
}
