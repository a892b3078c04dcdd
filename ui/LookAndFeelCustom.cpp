/*
 * Gives JUCE's stock widgets one shared palette, typeface and size factor. The constructor copies
 * the colour table into the look, and JUCE then asks the drawing, font and layout methods for each
 * widget as it needs them. Many of those pass straight on to LookAndFeel_V4, whose drawing reads
 * the colours set here and calls back into the overridden fonts, thumb radius and tick box.
 * Several others draw nothing. The scale is read at each call, so a new value shows the next time
 * a widget is laid out or painted.
 */
#include "ui/LookAndFeelCustom.h"

#include "ui/EmbeddedFonts.h"
#include "ui/FontAwesome.h"
#include "ui/Palettes.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

// Pairs JUCE colour ids with colours written as 0xAARRGGBB, so 0x4c000000 is black at 76/255,
// about 30%, and 0x00000000 is invisible. All looks share the one static list and the reference
// stays valid for the life of the program; a palette entry changed after the first look was made
// is not picked up. If an id were listed twice, the later entry would win.
const std::vector<LookAndFeelCustom::ColourSetting>& LookAndFeelCustom::colourTable()
{
    // Built on first use, so the palette entries it copies are already filled.
    static const std::vector<ColourSetting> table {
        { juce::TextButton::buttonColourId, juce::Colour (0xff707070) },
        { juce::TextButton::buttonOnColourId, MainPalette[17] },
        { juce::TextButton::textColourOnId, juce::Colour (0xfff0f0f0) },
        { juce::TextButton::textColourOffId, juce::Colour (0xff999999) },
        { juce::ToggleButton::textColourId, juce::Colour (0xffffffff) },
        { juce::TextEditor::backgroundColourId, MainPalette[9] },
        { juce::TextEditor::textColourId, juce::Colour (0xffffffff) },
        { juce::TextEditor::highlightColourId, juce::Colour (0xff606060) },
        { juce::TextEditor::highlightedTextColourId, juce::Colour (0xffffffff) },
        { juce::TextEditor::outlineColourId, juce::Colour (0x00000000) },
        { juce::TextEditor::focusedOutlineColourId, juce::Colour (0xffffcc99) },
        { juce::TextEditor::shadowColourId, juce::Colour (0x38000000) },
        { juce::CaretComponent::caretColourId, juce::Colour (0xffaaaaaa) },
        { juce::Label::backgroundColourId, MainPalette[9] },
        { juce::Label::textColourId, juce::Colour (0xffffffff) },
        { juce::Label::outlineColourId, juce::Colour (0x00000000) },
        { juce::Label::textWhenEditingColourId, juce::Colour (0xffffffff) },
        { juce::ScrollBar::backgroundColourId, juce::Colour (0x00000000) },
        { juce::ScrollBar::thumbColourId, juce::Colour (0xff656565) },
        { juce::TreeView::linesColourId, juce::Colour (0x4c000000) },
        { juce::TreeView::backgroundColourId, juce::Colour (0x00000000) },
        { juce::TreeView::dragAndDropIndicatorColourId, juce::Colour (0x80ff0000) },
        { juce::PopupMenu::backgroundColourId, juce::Colour (0xffffffff) },
        { juce::PopupMenu::textColourId, juce::Colour (0xff000000) },
        { juce::PopupMenu::headerTextColourId, juce::Colour (0xff000000) },
        { juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff000000) },
        { juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffa0a0a0) },
        { juce::ComboBox::buttonColourId, juce::Colour (0xffffffff) },
        { juce::ComboBox::outlineColourId, juce::Colour (0xb2808080) },
        { juce::ComboBox::textColourId, juce::Colour (0xffffffff) },
        { juce::ComboBox::backgroundColourId, MainPalette[9] },
        { juce::ComboBox::arrowColourId, juce::Colour (0x99ffffff) },
        { juce::TextPropertyComponent::backgroundColourId, juce::Colour (0xffffffff) },
        { juce::TextPropertyComponent::textColourId, juce::Colour (0xff000000) },
        { juce::TextPropertyComponent::outlineColourId, juce::Colour (0xb2808080) },
        { juce::ListBox::backgroundColourId, juce::Colour (0xffffffff) },
        { juce::ListBox::outlineColourId, juce::Colour (0xb2808080) },
        { juce::ListBox::textColourId, juce::Colour (0xff000000) },
        { juce::Slider::backgroundColourId, juce::Colour (0x00000000) },
        { juce::Slider::thumbColourId, juce::Colour (0xffffffff) },
        { juce::Slider::trackColourId, juce::Colour (0xff404040) },
        { juce::Slider::rotarySliderFillColourId, juce::Colour (0xff4b8699) },
        { juce::Slider::rotarySliderOutlineColourId, juce::Colour (0x66000000) },
        { juce::Slider::textBoxTextColourId, juce::Colour (0xffffffff) },
        { juce::Slider::textBoxBackgroundColourId, MainPalette[9] },
        { juce::Slider::textBoxHighlightColourId, juce::Colour (0xff606060) },
        { juce::Slider::textBoxOutlineColourId, juce::Colour (0xb2808080) },
        { juce::ResizableWindow::backgroundColourId, juce::Colour (0xff777777) },
        { juce::AlertWindow::backgroundColourId, juce::Colour (0xffededed) },
        { juce::AlertWindow::textColourId, juce::Colour (0xff000000) },
        { juce::AlertWindow::outlineColourId, juce::Colour (0xff666666) },
        { juce::ProgressBar::backgroundColourId, juce::Colour (0xffeeeeee) },
        { juce::ProgressBar::foregroundColourId, juce::Colour (0xffaaaaee) },
        { juce::TooltipWindow::backgroundColourId, juce::Colour (0xffffffff) },
        { juce::TooltipWindow::textColourId, juce::Colour (0xff000000) },
        { juce::TooltipWindow::outlineColourId, juce::Colour (0x4c000000) },
        { juce::TabbedComponent::backgroundColourId, juce::Colour (0x00000000) },
        { juce::TabbedComponent::outlineColourId, juce::Colour (0xff777777) },
        { juce::TabbedButtonBar::tabOutlineColourId, juce::Colour (0x80000000) },
        { juce::TabbedButtonBar::frontOutlineColourId, juce::Colour (0x90000000) },
        { juce::Toolbar::backgroundColourId, juce::Colour (0xfff6f8f9) },
        { juce::Toolbar::separatorColourId, juce::Colour (0x4c000000) },
        { juce::Toolbar::buttonMouseOverBackgroundColourId, juce::Colour (0x4c0000ff) },
        { juce::Toolbar::buttonMouseDownBackgroundColourId, juce::Colour (0x800000ff) },
        { juce::Toolbar::labelTextColourId, juce::Colour (0xff000000) },
        { juce::Toolbar::editingModeOutlineColourId, juce::Colour (0xffff0000) },
        { juce::DrawableButton::textColourId, juce::Colour (0xff000000) },
        { juce::DrawableButton::textColourOnId, juce::Colour (0xff000000) },
        { juce::DrawableButton::backgroundColourId, juce::Colour (0x00000000) },
        { juce::DrawableButton::backgroundOnColourId, juce::Colour (0xaabbbbff) },
        { juce::HyperlinkButton::textColourId, juce::Colour (0xcc1111ee) },
        { juce::GroupComponent::outlineColourId, juce::Colour (0x66000000) },
        { juce::GroupComponent::textColourId, juce::Colour (0xff000000) },
        { juce::BubbleComponent::backgroundColourId, juce::Colour (0xeeeeeebb) },
        { juce::BubbleComponent::outlineColourId, juce::Colour (0x77000000) },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, juce::Colour (0xff606060) },
        { juce::DirectoryContentsDisplayComponent::textColourId, juce::Colour (0xff000000) },
        { juce::LassoComponent<juce::Component*>::lassoFillColourId, juce::Colour (0x66dddddd) },
        { juce::LassoComponent<juce::Component*>::lassoOutlineColourId, juce::Colour (0x99111111) },
        { juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xffffffff) },
        { juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xff000000) },
        { juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour (0x66000000) },
        { juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, juce::Colour (0x80ffff00) },
        { juce::MidiKeyboardComponent::keyDownOverlayColourId, juce::Colour (0xffb6b600) },
        { juce::MidiKeyboardComponent::textLabelColourId, juce::Colour (0xff000000) },
        { juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, juce::Colour (0xffd3d3d3) },
        { juce::MidiKeyboardComponent::upDownButtonArrowColourId, juce::Colour (0xff000000) },
        { juce::CodeEditorComponent::backgroundColourId, juce::Colour (0xffffffff) },
        { juce::CodeEditorComponent::highlightColourId, juce::Colour (0xff606060) },
        { juce::CodeEditorComponent::defaultTextColourId, juce::Colour (0xff000000) },
        { juce::CodeEditorComponent::lineNumberBackgroundId, juce::Colour (0x44999999) },
        { juce::CodeEditorComponent::lineNumberTextId, juce::Colour (0x44000000) },
        { juce::ColourSelector::backgroundColourId, juce::Colour (0xffe5e5e5) },
        { juce::ColourSelector::labelTextColourId, juce::Colour (0xffffffff) },
        { juce::KeyMappingEditorComponent::backgroundColourId, juce::Colour (0x00000000) },
        { juce::KeyMappingEditorComponent::textColourId, juce::Colour (0xff000000) },
        { juce::FileSearchPathListComponent::backgroundColourId, juce::Colour (0xffffffff) },
        { juce::FileChooserDialogBox::titleTextColourId, juce::Colour (0xff000000) },
    };
    return table;
}

LookAndFeelCustom::LookAndFeelCustom()
    : shadowEffect()
{
    scale = 1.0f;
    // Black at 0x90, 144/255 or about 56%, with a blur radius of 4 and no offset. The radius is
    // fixed at construction, so it does not follow a scale set later.
    shadowEffect.setShadowProperties (juce::DropShadow (juce::Colour (0x90000000), 4, {}));
    // Runs after the V4 base constructor has set its own scheme, so these colours replace it; ids
    // missing from the table keep their V4 values.
    for (const auto& setting : colourTable())
        setColour (setting.id, setting.colour);
}

// Adds n to red, green and blue and leaves alpha alone; a negative n darkens. Channels are limited
// one by one, so the hue can shift at the ends: (250, 100, 0) with n = 20 gives (255, 120, 20).
juce::Colour LookAndFeelCustom::shade (juce::Colour c, int n)
{
    auto channel = [n] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) v + n); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// Hands out the one embedded regular face whatever name or style the font asks for, so a bold
// request gets regular as well. The V4 lookup runs only when the embedded face is null.
juce::Typeface::Ptr LookAndFeelCustom::getTypefaceForFont (const juce::Font& font)
{
    if (auto face = EmbeddedFonts::getFace (EmbeddedFonts::regular))
        return face;
    return LookAndFeel_V4::getTypefaceForFont (font);
}

// JUCE accepts null here and then gives the component, such as a menu or window, no drop shadow of
// this kind.
std::unique_ptr<juce::DropShadower> LookAndFeelCustom::createDropShadowerForComponent (juce::Component&)
{
    return nullptr;
}

// The class name in the call makes it a direct call to the V4 version; without it the method would
// call itself for ever. The same holds for the other forwarding methods below.
void LookAndFeelCustom::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour& c, bool h, bool d)
{
    LookAndFeel_V4::drawButtonBackground (g, b, c, h, d);
}

// The text colour follows the toggle state: 0xfff0f0f0 from the table when on, 0xff999999 when
// off, unless the button sets its own.
void LookAndFeelCustom::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool h, bool d)
{
    LookAndFeel_V4::drawButtonText (g, b, h, d);
}

// The V4 drawing calls drawTickBox for the box and then draws the text beside it. As drawTickBox
// is empty here, the text appears alone but still leaves room for the box.
void LookAndFeelCustom::drawToggleButton (juce::Graphics& g, juce::ToggleButton& b, bool h, bool d)
{
    LookAndFeel_V4::drawToggleButton (g, b, h, d);
}

void LookAndFeelCustom::drawTickBox (juce::Graphics&, juce::Component&, float, float, float, float, bool, bool, bool, bool) {}

// With no outline drawn, the outline and focused-outline colours in the table have no effect here,
// and focus does not change the border.
void LookAndFeelCustom::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

void LookAndFeelCustom::drawPopupMenuBackground (juce::Graphics& g, int w, int h)
{
    LookAndFeel_V4::drawPopupMenuBackground (g, w, h);
}

void LookAndFeelCustom::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                           const juce::Colour* textColour)
{
    LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                       shortcutKeyText, icon, textColour);
}

// Read both when items are measured and when they are drawn, so the two agree; at scale 1.5 it is
// 21 high.
juce::Font LookAndFeelCustom::getPopupMenuFont() { return makeRegularFont (14.0f * scale); }

// Returns its result through idealWidth and idealHeight. A standardHeight of zero or less lets the
// font decide: 14 * 1.3 gives a row of 18 at scale 1.
void LookAndFeelCustom::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardHeight,
                                                   int& idealWidth, int& idealHeight)
{
    LookAndFeel_V4::getIdealPopupMenuItemSize (text, isSeparator, standardHeight, idealWidth, idealHeight);
}

void LookAndFeelCustom::drawMenuBarBackground (juce::Graphics& g, int width, int height, bool, juce::MenuBarComponent& bar)
{
    g.setColour (bar.findColour (juce::PopupMenu::backgroundColourId));
    g.fillRect (0, 0, width, height);
}

// Paints the box and arrow only; the chosen text is a child Label that positionComboBoxText places
// and gives its font.
void LookAndFeelCustom::drawComboBox (juce::Graphics& g, int width, int height, bool down, int bx, int by, int bw, int bh,
                                      juce::ComboBox& box)
{
    LookAndFeel_V4::drawComboBox (g, width, height, down, bx, by, bw, bh, box);
}

juce::Font LookAndFeelCustom::getComboBoxFont (juce::ComboBox&) { return makeRegularFont (14.0f * scale); }

// V4 keeps 30 pixels of the width for the arrow, whatever the scale: a box 160 wide gets a label
// 130 wide. It also sets the label's font from getComboBoxFont, so a new scale reaches the text at
// the next layout.
void LookAndFeelCustom::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    LookAndFeel_V4::positionComboBoxText (box, label);
}

void LookAndFeelCustom::drawLabel (juce::Graphics& g, juce::Label& label) { LookAndFeel_V4::drawLabel (g, label); }

// Does not apply the scale; whoever sets up a label must give it a font of the scaled size.
juce::Font LookAndFeelCustom::getLabelFont (juce::Label& label) { return label.getFont(); }

void LookAndFeelCustom::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float pos, float minPos,
                                          float maxPos, const juce::Slider::SliderStyle style, juce::Slider& slider)
{
    LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, pos, minPos, maxPos, style, slider);
}

// Drops the position and the two angles that JUCE passes, so drawKnob has to take what it needs
// from the slider itself.
void LookAndFeelCustom::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                          juce::Slider& slider)
{
    drawKnob (g, x, y, width, height, slider, knobFromStart);
}

// The cast cuts the fraction off: 8 at scale 1, 12 at 1.5 (from 12.75) and 17 at 2. The V4 slider
// layout also insets the track by this radius, so the thumb stays inside at both ends.
int LookAndFeelCustom::getSliderThumbRadius (juce::Slider&) { return (int) (8.5f * scale); }

// The slider takes ownership of the returned label.
juce::Label* LookAndFeelCustom::createSliderTextBox (juce::Slider& slider) { return LookAndFeel_V4::createSliderTextBox (slider); }

juce::Slider::SliderLayout LookAndFeelCustom::getSliderLayout (juce::Slider& slider) { return LookAndFeel_V4::getSliderLayout (slider); }

void LookAndFeelCustom::drawTabButtonText (juce::TabBarButton& button, juce::Graphics& g, bool over, bool down)
{
    LookAndFeel_V4::drawTabButtonText (button, g, over, down);
}

// Draws nothing, so a rotary slider painted through drawRotarySlider leaves no mark in this look.
void LookAndFeelCustom::drawKnob (juce::Graphics&, int, int, int, int, juce::Slider&, int) {}

void LookAndFeelCustom::drawKnobGloss (juce::Graphics&, bool, juce::Rectangle<float>) {}
