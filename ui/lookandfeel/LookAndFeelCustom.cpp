/*
 * Paints JUCE controls and reports their sizes and fonts. JUCE calls these overrides whenever a
 * control is laid out or painted. The constructor fills the look's colour set from one shared
 * table, and the drawing methods look colours up again at paint time, mostly through the
 * component, so a colour set on a single control wins over the table. Many measurements are
 * multiples of the inherited scale, read afresh on each call and cut to whole pixels. Sliders are
 * split in two: the layout method reserves space for text box and thumb, and the drawing methods
 * then paint inside what is left.
 */
#include "ui/lookandfeel/LookAndFeelCustom.h"

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/foundations/FontAwesome.h"
#include "ui/foundations/Palettes.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

// The table is one function-local static shared by all instances. Since MainPalette colours are
// copied in on the first call, a palette entry changed after that does not reach the table, nor
// any look constructed later. The palette must hold at least 18 entries, because index 17 is read
// here.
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
    // The reference stays valid until static destruction, so callers may iterate it without
    // copying.
    return table;
}

// Colours are applied in table order. setColour replaces an earlier value for the same id, so if
// an id were listed twice the later row would win. A subclass constructor runs after this one and
// can therefore override single ids.
LookAndFeelCustom::LookAndFeelCustom()
{
    // Drawing methods read scale at paint time, so a later change shows on the next repaint.
    // Values already handed to a component, such as the font and size given in
    // createSliderTextBox, keep the scale that was current then.
    scale = 1.0f;
    shadowEffect.setShadowProperties (juce::DropShadow (juce::Colour (0x90000000), 4, {}));
    for (const auto& setting : colourTable())
        setColour (setting.id, setting.colour);
}

// Adds the same step to each channel, which shifts brightness evenly until a channel reaches its
// limit. The button layers use it to derive their light and dark edges from one base colour.
juce::Colour LookAndFeelCustom::shade (juce::Colour c, int n)
{
    // The channel is widened to int before the addition, so the sum cannot wrap around in 8 bits:
    // 250 + 30 gives 280 and is limited to 255, and 5 - 18 gives -13 and is limited to 0.
    auto channel = [n] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) v + n); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

namespace
{
// Drops the fraction towards zero instead of rounding: 2.5 becomes 2 and 8.5 becomes 8. Replacing
// it with a rounding call would move text and boxes by a pixel at some scales.
int truncToInt (float v) { return (int) v; }

// A rounded rectangle filled with a vertical gradient from top to bottom, or plainly
// when both colours are the same.
void fillLayer (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour top, juce::Colour bottom)
{
    // The gradient runs between this rectangle's own top and bottom, so every layer shows its full
    // colour range whatever its height. Both end points share the same x, which keeps the gradient
    // vertical.
    if (top == bottom)
        g.setColour (top);
    else
        g.setGradientFill (juce::ColourGradient (top, r.getX(), r.getY(), bottom, r.getX(), r.getBottom(), false));
    g.fillRoundedRectangle (r, corner);
}

// Insets all four sides by s. Sizes stop at zero, so a tiny button cannot yield a negative
// rectangle: a width of 3 with s = 2 would be -1 and becomes 0.
juce::Rectangle<float> reducedBy (juce::Rectangle<float> r, float s)
{
    return { r.getX() + s, r.getY() + s, juce::jmax (0.0f, r.getWidth() - 2.0f * s), juce::jmax (0.0f, r.getHeight() - 2.0f * s) };
}

// Bar styles have no thumb and no separate text box area, so both the layout and the linear slider
// drawing treat them apart.
bool isBar (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
}
} // namespace

// JUCE asks the look for a typeface when it has to resolve a font. The choice is delegated to
// regularTypefaceFor, so font mapping is not kept in this class.
juce::Typeface::Ptr LookAndFeelCustom::getTypefaceForFont (const juce::Font& font)
{
    return regularTypefaceFor (font);
}

// A null result means the component gets no JUCE drop shadow from this look.
std::unique_ptr<juce::DropShadower> LookAndFeelCustom::createDropShadowerForComponent (juce::Component&)
{
    return nullptr;
}

// Builds the bevel by painting rounded layers from the outside in, each covering most of the one
// before, so their order matters. The background colour passed by JUCE and the highlight flag are
// ignored: the base colour is looked up again from the button, and hovering changes only the text.
void LookAndFeelCustom::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool isDown)
{
    const auto s = scale;
    const auto on = button.getToggleState();
    const auto enabled = button.isEnabled();
    // A disabled button takes the off colour even when it is toggled on. Its toggle state still
    // selects the lower gradient colours further down.
    const auto base = button.findColour (enabled && on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId)
                          .darker (1.2f)
                          .withMultipliedSaturation (0.81f);
    // Pressing shifts the face down by one scale unit. In layer1 the same amount is taken off the
    // height, so its foot stays put, while layer2 keeps its height and moves as a whole.
    const auto d = isDown ? s : 0.0f;

    // x0 serves as both the left and the top margin. At scale 1 a button 80 wide and 24 high gives
    // x0 = 2, w = 76 - 2 = 74 and h = 20 - 2 = 18. The body thus ends 4 pixels before the right
    // and bottom edges, leaving room there for the shadow.
    const auto x0 = std::floor (2.0f * s);
    const auto w = std::ceil ((float) button.getWidth() - 4.0f * s) - x0;
    const auto h = std::ceil ((float) button.getHeight() - 4.0f * s) - x0;

    // With w = 74, h = 18 and scale 1 this is (2.5, 1.5, 73, 16). Pressed, it is (2.5, 2.5, 73,
    // 15), and both end at y = 17.5.
    const juce::Rectangle<float> layer1 (x0 + 0.5f, x0 + d - 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - d - 2.0f));
    // At scale 1 the shadow offset is (1, 2), and (1, 1) when pressed, so the button seems to sit
    // lower. A disabled button keeps a much fainter shadow.
    const juce::DropShadow shadow (juce::Colour (enabled ? 0x26000000u : 0x04000000u), 2,
                                   { truncToInt (s), truncToInt (isDown ? s : 2.5f * s) });

    // Both colours are equal here, so fillLayer paints a flat translucent black bed beneath the
    // whole button.
    fillLayer (g, { x0, x0, w, juce::jmax (0.0f, h - 1.0f) }, 6.0f, juce::Colour (0x48000000), juce::Colour (0x48000000));
    // The shadow is drawn before layer1 and again after it. The second pass lands on top of
    // layer1's fill, and the face layers then paint over it.
    buttonShadows.draw (g, shadow, layer1, 6.0f);
    fillLayer (g, layer1, 6.0f, shade (base, -4), shade (base, on ? -18 : -5));
    buttonShadows.draw (g, shadow, layer1, 6.0f);

    // The face is three nested fills, each inset by one scale unit from the last. The outer one is
    // lightest (+30 at the top) and shows only as a thin rim around the next. An on button stays
    // bright towards the bottom of that rim (+26), an off button fades more (+10).
    const juce::Rectangle<float> layer2 (x0, x0 + d, w, juce::jmax (0.0f, h - 3.0f * s));
    fillLayer (g, layer2, 4.0f, shade (base, 30), shade (base, on ? 26 : 10));
    const auto layer3 = reducedBy (layer2, s);
    fillLayer (g, layer3, 4.0f, shade (base, 12), shade (base, -11));
    fillLayer (g, reducedBy (layer3, s), 3.0f, shade (base, 4), shade (base, -4));
}

// Needs only sizes and the scale, so the text position can be computed without a look instance. At
// scale 1 a button of 80 by 24 gives (2, 1, 74, 16), and y = 2 when pressed. Very small buttons
// give a negative width or height before JUCE's own limits apply.
juce::Rectangle<int> LookAndFeelCustom::buttonTextArea (int width, int height, float s, bool down)
{
    return { truncToInt (2.5f * s), down ? truncToInt (2.5f * s) : 1, width - truncToInt (6.5f * s), height - truncToInt (8.5f * s) };
}

void LookAndFeelCustom::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isHighlighted, bool isDown)
{
    const auto s = scale;
    const auto on = button.getToggleState();
    const auto area = buttonTextArea (button.getWidth(), button.getHeight(), s, isDown);
    const auto text = button.getButtonText();

    g.setFont (makeBoldFont (15.0f * s));

    // The dark copy, one pixel right and down, is painted first so that the real text covers it.
    // It is left out for on, pressed and hovered enabled buttons, whose text is drawn brighter.
    if (! on && ! isDown && (! isHighlighted || ! button.isEnabled()))
    {
        g.setColour (juce::Colour (0x26000000));
        g.drawFittedText (text, area.translated (1, 1), juce::Justification::centred, 2, 0.0f);
    }

    // withAlpha replaces the alpha of the looked-up colour, so a translucent text colour set on a
    // button loses its own transparency. Off text is faint at rest (0x59) and nearly opaque when
    // hovered (0xe6).
    if (on || isDown)
        g.setColour (button.findColour (juce::TextButton::textColourOnId).withAlpha ((juce::uint8) 0xff));
    else
        g.setColour (button.findColour (juce::TextButton::textColourOffId).withAlpha ((juce::uint8) (isHighlighted ? 0xe6 : 0x59)));
    g.drawFittedText (text, area, juce::Justification::centred, 2, 0.0f);
}

// The box is a fixed 20 pixels and the label font a fixed 18, neither following scale. Box, mark
// and text are all painted here, without going through drawTickBox.
void LookAndFeelCustom::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isHighlighted, bool isDown)
{
    const auto height = button.getHeight();
    // Centres the box vertically: a height of 24 gives top = 2. The text below uses height - 2 *
    // top, here 20, so it lines up with the box.
    const auto top = (height - 20) / 2;
    const auto radio = button.getRadioGroupId() > 0;
    const juce::Rectangle<int> box (0, top, 20, 20);

    g.setColour (juce::Colour (isDown ? 0x4c282828u : isHighlighted ? 0x4c5f5f5fu : 0x4c303030u));
    // A radio button asks for a corner of half the button height. JUCE limits a corner to half the
    // side, so at height 24 the requested 12 becomes 10 and the box turns into a circle.
    g.fillRoundedRectangle (box.toFloat(), radio ? (float) (height / 2) : 5.0f);

    // The dimmed colour is set once and used for both the mark and the label. The box behind them
    // has already been filled and does not fade when disabled.
    auto c = button.findColour (juce::ToggleButton::textColourId);
    if (! button.isEnabled())
        c = c.withMultipliedAlpha (0.3f);
    g.setColour (c);

    if (button.getToggleState())
    {
        // The mark's size follows the button height, not the box: at height 24 the font is about
        // 6.7 for a radio button and 10.1 otherwise. Both code points lie in Unicode's private use
        // area, so the FontAwesome font has to be set before they are drawn.
        g.setFont (makeFontAwesomeFont ((radio ? 0.28f : 0.42f) * (float) height));
        g.drawFittedText (juce::String::charToString (radio ? 0xf111 : 0xf00c), box, juce::Justification::centred, 1);
    }

    const auto text = button.getButtonText();
    if (text.isNotEmpty())
    {
        g.setFont (makeRegularFont (18.0f));
        // Text starts 10 pixels after the box and stops 1 pixel before the right edge, hence width
        // - 31.
        g.drawFittedText (text, 30, top, button.getWidth() - 31, height - 2 * top, juce::Justification::centredLeft, 1);
    }
}

// JUCE's stock looks call this from their toggle button drawing. Here drawToggleButton paints its
// own box, so this stays empty, and any other caller gets no tick box.
void LookAndFeelCustom::drawTickBox (juce::Graphics&, juce::Component&, float, float, float, float, bool, bool, bool, bool) {}

// Painting nothing leaves text editors without a border, focused or not, even though the colour
// table holds outline colours for both states.
void LookAndFeelCustom::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

void LookAndFeelCustom::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    g.fillRect (0, 0, width, height);
    // The translucent dark border goes over the fill, then lighter lines go over its top and left
    // edges. The left line starts at y = 1 so that the corner is not lightened twice.
    g.setColour (juce::Colour (0x33000000));
    g.drawRect (0, 0, width, height, 1);
    g.setColour (juce::Colour (0x19ffffff));
    g.drawLine (0.0f, 0.0f, (float) width, 0.0f);
    g.drawLine (0.0f, 1.0f, 0.0f, (float) height - 1.0f);
}

// Works by cutting pieces off r: icon column from the left, submenu arrow from the right, and the
// remainder for the text. Each cut must come before the text is drawn, or the text would run under
// the icon or arrow.
void LookAndFeelCustom::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                           const juce::Colour* textColour)
{
    const auto menuText = findColour (juce::PopupMenu::textColourId);

    if (isSeparator)
    {
        // Finds the middle row: a height of 7 gives round(3.0) = 3, with three rows above and
        // three below. For a height of 0 the line height becomes min(1, 0) = 0 and nothing is
        // painted.
        const auto k = juce::jmin (juce::roundToInt (area.getHeight() * 0.5 - 0.5), area.getHeight());
        g.setColour (menuText.withAlpha ((juce::uint8) 0x4c));
        g.fillRect (area.getX() + 5, area.getY() + k, juce::jmax (0, area.getWidth() - 10), juce::jmin (1, area.getHeight() - k));
        return;
    }

    const auto tc = textColour != nullptr ? *textColour : menuText;
    auto r = area.reduced (1);

    // Highlighting changes only the background, the text keeps its colour. An inactive item is
    // never highlighted and is drawn at half opacity instead.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        // Must follow the fill, because the text, tick and arrow below all use the colour that is
        // current at this point.
        g.setColour (tc);
    }
    else
    {
        g.setColour (isActive ? tc : tc.withMultipliedAlpha (0.5f));
    }

    // Side padding shrinks for narrow menus: a width of 60 gives 3, and from 100 upwards it stays
    // at 5.
    const auto side = juce::jmin (5, area.getWidth() / 20);
    r.reduce (side, 0);

    auto font = getPopupMenuFont();
    // Limits the font to the row. An item 20 high leaves 18 after the inset, so m is about 13.8
    // and a 14 high font is reduced to that.
    const auto m = (float) r.getHeight() / 1.3f;
    if (font.getHeight() > m)
        font.setHeight (m);
    g.setFont (font);

    // The column is cut off even when there is neither icon nor tick, so the texts of plain and
    // ticked items line up. An item with an icon gets a further gap of half m.
    const auto iconArea = r.removeFromLeft (juce::jmin (juce::roundToInt (m), r.getWidth()));

    // An icon takes precedence: a ticked item that has one shows no tick. onlyReduceInSize keeps
    // small icons at their natural size.
    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        r.removeFromLeft (juce::jmin (juce::roundToInt (0.5f * m), r.getWidth()));
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5, 0).toFloat(), true));
    }

    if (hasSubMenu)
    {
        // The arrow is sized from the unreduced menu font, so it stays the same in low rows.
        // Cutting its strip from r also keeps text and shortcut clear of it.
        const auto a = 0.6f * getPopupMenuFont().getAscent();
        const auto ax = (float) r.removeFromRight (juce::jmin (truncToInt (a), r.getWidth())).getX();
        const auto cy = (float) (r.getY() + r.getHeight() / 2);

        juce::Path arrow;
        arrow.startNewSubPath (ax, cy - 0.5f * a);
        arrow.lineTo (ax + 0.6f * a, cy);
        arrow.lineTo (ax, cy + 0.5f * a);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    // The shortcut shares r with the item text and is aligned right at three quarters of the text
    // height. The width estimate in getIdealPopupMenuItemSize measures only the text it is given.
    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

juce::Font LookAndFeelCustom::getPopupMenuFont() { return makeRegularFont (14.0f * scale); }

// Separators use half the standard height, or 10 pixels at scale 1 when none is given. Ordinary
// items ignore the standard height and are sized from the font alone.
void LookAndFeelCustom::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardHeight,
                                                   int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = truncToInt (50.5f * scale);
        idealHeight = standardHeight > 0 ? standardHeight / 2 : truncToInt (10.5f * scale);
        return;
    }

    // Measures with a larger, bold font than drawPopupMenuItem paints with. For a font height of
    // 17 the row is round(25.5) = 26 high, and 52 is added to the text width for the icon column,
    // arrow and padding.
    const auto font = makeBoldFont (17.0f * scale);
    idealHeight = juce::roundToInt (1.5f * font.getHeight());
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * idealHeight;
}

void LookAndFeelCustom::drawMenuBarBackground (juce::Graphics& g, int width, int height, bool, juce::MenuBarComponent& bar)
{
    // The colour is looked up through the bar, so it can be set on that bar alone, while the menu
    // background itself uses the look's colour.
    g.setColour (bar.findColour (juce::PopupMenu::backgroundColourId));
    g.fillRect (0, 0, width, height);
}

void LookAndFeelCustom::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    // A disabled box is drawn at 30 % opacity throughout. The graphics' own opacity would
    // be dropped by the next colour set, so each colour carries it.
    const auto opacity = box.isEnabled() ? 1.0f : 0.3f;
    const auto s = scale;

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId).withMultipliedAlpha (opacity));
    // The fill leaves 1.5 pixels free above and below, whatever the scale. Only the corner follows
    // scale.
    g.fillRoundedRectangle (0.0f, 1.5f, (float) juce::jmax (0, box.getWidth()), (float) juce::jmax (0, box.getHeight() - 3), 3.0f * s);

    // The arrow takes the text colour at half strength, so on a disabled box it ends up at 0.5 *
    // 0.3 = 0.15 of that colour's alpha.
    g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (0.5f * opacity));
    // Centres the arrow on the box: at scale 1 a box of 100 by 24 gives yc = 10, a top edge from x
    // = 88 to 94 and the tip at (91, 15). The button rectangle passed by JUCE is not used.
    const auto yc = ((float) height - 4.0f * s) * 0.5f;
    juce::Path arrow;
    arrow.addTriangle ((float) width - 12.0f * s, yc, (float) width - 6.0f * s, yc, (float) width - 9.0f * s, yc + 5.0f * s);
    g.fillPath (arrow);
}

juce::Font LookAndFeelCustom::getComboBoxFont (juce::ComboBox&) { return makeRegularFont (14.0f * scale); }

// The font set here reaches a text editor opened on the label through getLabelFont. drawLabel does
// not use it and picks its own font.
void LookAndFeelCustom::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (truncToInt (4.5f * scale), 0, box.getWidth(), box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::left);
}

void LookAndFeelCustom::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto s = scale;
    const auto width = label.getWidth();
    const auto height = label.getHeight();

    // Only labels that can be edited by clicking get a background, which marks them as input
    // fields. Others show text straight on what lies behind them.
    if (label.isEditableOnSingleClick() || label.isEditableOnDoubleClick())
    {
        g.setColour (label.findColour (juce::Label::backgroundColourId));
        g.fillRoundedRectangle (0.0f, 1.5f * s, (float) juce::jmax (0, width), juce::jmax (0.0f, (float) height - 3.0f * s), 3.0f * s);
    }

    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
    g.setFont (makeSemiBoldFont (15.0f * s));
    // The last argument forbids squeezing the text horizontally, so a long label is cut short with
    // an ellipsis. At scale 1 the text keeps a margin of 4 pixels on each side.
    g.drawFittedText (label.getText(), truncToInt (4.5f * s), 0, width - truncToInt (8.5f * s), height, label.getJustificationType(), 1, 1.0f);
}

juce::Font LookAndFeelCustom::getLabelFont (juce::Label& label) { return label.getFont(); }

// For bar styles nothing is painted here. For the others the background fill comes first, since
// fillAll covers the whole clip region and would wipe out track and thumb.
void LookAndFeelCustom::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float pos, float minPos,
                                          float maxPos, const juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (isBar (style))
        return;

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));
    drawLinearSliderBackground (g, x, y, width, height, pos, minPos, maxPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, pos, minPos, maxPos, style, slider);
}

// The proportional position and both angles are dropped, because drawKnob reads the value from the
// slider and uses a fixed sweep.
void LookAndFeelCustom::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                          juce::Slider& slider)
{
    drawKnob (g, x, y, width, height, slider, knobFromStart);
}

// Also sets the margin getSliderLayout leaves at both ends of a linear track, so a change here
// alters the track length too.
int LookAndFeelCustom::getSliderThumbRadius (juce::Slider&) { return truncToInt (8.5f * scale); }

// Returns a new label that the calling slider takes over and deletes. The TextEditor colours are
// set on the label because JUCE passes a label's explicit colours on to the editor it opens.
juce::Label* LookAndFeelCustom::createSliderTextBox (juce::Slider& slider)
{
    // A LinearBar's text box covers the whole slider, so its background is transparent at rest and
    // only partly opaque (0xb2) while editing.
    const auto bar = slider.getSliderStyle() == juce::Slider::LinearBar;
    const auto boxBackground = slider.findColour (juce::Slider::textBoxBackgroundColourId);
    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);
    const auto text = slider.findColour (juce::Label::textColourId);

    auto* box = new juce::Label();
    box->setFont (makeSemiBoldFont (15.0f * scale));
    box->setJustificationType (juce::Justification::centred);
    box->setColour (juce::Label::textColourId, text);
    box->setColour (juce::Label::textWhenEditingColourId, text);
    box->setColour (juce::Label::backgroundWhenEditingColourId, MainPalette[9]);
    box->setColour (juce::Label::backgroundColourId, bar ? juce::Colours::transparentBlack : boxBackground);
    box->setColour (juce::Label::outlineColourId, outline);
    box->setColour (juce::TextEditor::outlineColourId, outline);
    box->setColour (juce::TextEditor::textColourId, MainPalette[0]);
    box->setColour (juce::TextEditor::highlightedTextColourId, MainPalette[0]);
    box->setColour (juce::TextEditor::backgroundColourId, boxBackground.withAlpha ((juce::uint8) (bar ? 0xb2 : 0xff)));
    box->setSize (truncToInt (64.5f * scale), truncToInt (20.5f * scale));
    return box;
}

// Splits the slider into a text box and a track area. The text box size is settled first because
// the track gets what remains.
juce::Slider::SliderLayout LookAndFeelCustom::getSliderLayout (juce::Slider& slider)
{
    using S = juce::Slider;
    const auto width = slider.getWidth();
    const auto height = slider.getHeight();
    const auto position = slider.getTextBoxPosition();
    const auto style = slider.getSliderStyle();
    const auto sideways = position == S::TextBoxLeft || position == S::TextBoxRight;

    // A box at the side must leave 30 pixels of width for the slider, one above or below 15 of
    // height. With width 100 and a requested 80 at the side, min(80, 70) = 70 is then capped at 64
    // for scale 1. A slider narrower than 30 gets a width of 0, not a negative one.
    const auto tbw = juce::jmin (juce::jmax (0, juce::jmin (slider.getTextBoxWidth(), width - (sideways ? 30 : 0))), truncToInt (64.5f * scale));
    const auto tbh = juce::jmax (0, juce::jmin (slider.getTextBoxHeight(), height - (sideways ? 0 : 15)));

    S::SliderLayout layout;

    if (position != S::NoTextBox)
    {
        if (isBar (style))
        {
            layout.textBoxBounds = { 0, 0, width, height };
        }
        else
        {
            const auto x = position == S::TextBoxLeft ? 0 : position == S::TextBoxRight ? width - tbw : (width - tbw) / 2;
            // Every position except above puts the box at 59 % of the free height: height 100 with
            // a box of 20 gives (int) 47.2 = 47.
            const auto y = position == S::TextBoxAbove ? 0 : (int) (0.59 * (height - tbh));
            layout.textBoxBounds = { x, y, tbw, tbh };
        }
    }

    juce::Rectangle<int> bounds (0, 0, width, height);

    // Bars return early because they have no thumb to leave room for.
    if (isBar (style))
    {
        layout.sliderBounds = bounds.reduced (1);
        return layout;
    }

    // A text box below has no branch, so the slider keeps its full height and the box lies within
    // that area.
    if (position == S::TextBoxLeft)
        bounds.removeFromLeft (juce::jmin (tbw, width));
    else if (position == S::TextBoxRight)
        bounds.setWidth (juce::jmax (0, width - tbw));
    else if (position == S::TextBoxAbove)
        bounds.removeFromTop (juce::jmin (tbh, height));

    // Shortens linear tracks by one thumb radius at each end, so a thumb at either limit stays
    // inside: 200 wide with radius 8 gives x = 8 and width 184. Rotary styles match neither branch
    // and keep the whole area.
    const auto t = getSliderThumbRadius (slider);

    if (style == S::LinearHorizontal || style == S::TwoValueHorizontal || style == S::ThreeValueHorizontal)
        bounds = { bounds.getX() + t, bounds.getY(), juce::jmax (0, bounds.getWidth() - 2 * t), bounds.getHeight() };
    else if (style == S::LinearVertical || style == S::TwoValueVertical || style == S::ThreeValueVertical)
        bounds = { bounds.getX(), bounds.getY() + t, bounds.getWidth(), juce::jmax (0, bounds.getHeight() - 2 * t) };

    layout.sliderBounds = bounds;
    return layout;
}

// Lays the text out as if the tab were horizontal, from the origin with length along the tab and
// depth across it, and lets a transform place it on the real tab.
void LookAndFeelCustom::drawTabButtonText (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    using Bar = juce::TabbedButtonBar;
    const auto area = button.getTextArea().toFloat();
    const auto orientation = button.getTabbedButtonBar().getOrientation();
    const auto sideways = orientation == Bar::TabsAtLeft || orientation == Bar::TabsAtRight;
    const auto length = sideways ? area.getHeight() : area.getWidth();
    const auto depth = sideways ? area.getWidth() : area.getHeight();

    juce::Font font (0.6f * depth);
    font.setUnderline (button.hasKeyboardFocus (false));

    // Left tabs turn a quarter anticlockwise around the bottom left corner and read upwards. Right
    // tabs turn clockwise around the top right corner and read downwards. The rotation has to come
    // before the translation, or the offset would be rotated as well.
    auto transform = juce::AffineTransform::translation (area.getX(), area.getY());
    if (orientation == Bar::TabsAtLeft)
        transform = juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi).translated (area.getX(), area.getBottom());
    else if (orientation == Bar::TabsAtRight)
        transform = juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi).translated (area.getRight(), area.getY());

    // A front tab without its own colour falls back to the general tab text colour. The colour
    // table sets neither id, so unless they are set elsewhere the text contrasts with the tab's
    // background.
    auto specified = [&] (int id) { return button.isColourSpecified (id) || isColourSpecified (id); };
    juce::Colour colour;
    if (button.isFrontTab() && specified (Bar::frontTextColourId))
        colour = findColour (Bar::frontTextColourId);
    else if (specified (Bar::tabTextColourId))
        colour = findColour (Bar::tabTextColourId);
    else
        colour = button.getTabBackgroundColour().contrasting();

    // The disabled state is tested first, so hovering does not brighten a disabled tab.
    const auto alpha = ! button.isEnabled() ? 0.3f : (isMouseOver || isMouseDown) ? 1.0f : 0.8f;
    g.setColour (colour.withMultipliedAlpha (alpha));
    g.setFont (font);
    g.addTransform (transform);

    // Allows one line per 12 pixels of depth and at least one: a depth of 30 allows 2 lines, a
    // depth of 10 still allows 1.
    const auto depthPixels = truncToInt (depth);
    g.drawFittedText (button.getButtonText().trim(), 0, 0, truncToInt (length), depthPixels, juce::Justification::centred,
                      juce::jmax (1, depthPixels / 12));
}
