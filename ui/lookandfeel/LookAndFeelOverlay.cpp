/*
 * Paints a light, raised look for panels, dialogs, menus and tips. The constructor sets the
 * colours, and the painters combine them with fixed greys and whites. Buttons and combo boxes
 * share drawOverlayBox, and labels go through drawFramedLabel. Tips are measured and drawn from
 * the same layout and padding, so the box fits its text. Sizes mostly follow the inherited scale
 * at the time of the call, but an alert window keeps the scale it was created at.
 */
#include "ui/lookandfeel/LookAndFeelOverlay.h"

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/EmbossedText.h"
#include "ui/lookandfeel/FrameworkColourList.h"
#include "ui/lookandfeel/PopupMenuItemPainter.h"
#include "ui/lookandfeel/TooltipLayout.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace
{
// Cuts toward zero, so the half in constants such as 6.5f is lost at scale 1, giving 6, and counts
// at scale 2, giving 13.
int trunc (float v) { return (int) v; }

// The scale an alert window was laid out at, kept in its properties.
const juce::Identifier alertScaleProperty ("alertScale");

// A vertical two-stop gradient in component coordinates.
juce::ColourGradient verticalGradient (juce::uint32 top, float topY, juce::uint32 bottom, float bottomY)
{
    // Both ends share x = 0, which makes the gradient run straight down. Rows beyond either end
    // keep that end's colour.
    return { juce::Colour (top), 0.0f, topY, juce::Colour (bottom), 0.0f, bottomY, false };
}

// Between a tip's frame and its text: horizontal (x) and vertical (y).
juce::Point<int> tooltipPadding (float scale)
{
    // getTooltipBounds adds this padding and drawTooltip takes it off again, so both must use it
    // at the same scale. It is 6 by 4 at scale 1 and 13 by 9 at scale 2.
    return { trunc (6.5f * scale), trunc (4.5f * scale) };
}

// Insets on a very small component can exceed its size. The width and height then become 0 instead
// of negative, while the position is left as it is.
juce::Rectangle<float> clampedRect (float x, float y, float w, float h)
{
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}

// Draws at half opacity while disabled: the parts of the drawing set colours of their
// own, so the whole of it goes through one transparency layer.
struct DimmedWhenDisabled
{
    // Make it a named local ahead of the drawing it should dim: a temporary would close the layer
    // before anything was drawn. An enabled component gets no layer at all.
    DimmedWhenDisabled (juce::Graphics& graphics, bool enabled) : g (graphics), dimmed (! enabled)
    {
        if (dimmed)
            g.beginTransparencyLayer (0.5f);
    }

    // Runs when the scope ends, on every path out of it, so each layer that was begun is also
    // ended and the context isn't left inside one.
    ~DimmedWhenDisabled()
    {
        if (dimmed)
            g.endTransparencyLayer();
    }

    // Refers to the caller's context, which must outlive this object.
    juce::Graphics& g;
    // Fixed at construction, so the destructor ends a layer exactly when the constructor began
    // one.
    const bool dimmed;
};
} // namespace

LookAndFeelOverlay::LookAndFeelOverlay()
{
    // The values are ARGB, so entries that start with 0x00, such as the outlines of combo boxes
    // and list boxes, are fully transparent.
    FrameworkColourList::apply (*this, {
        { juce::TextButton::buttonColourId, 0xff111111 },
        { juce::TextButton::buttonOnColourId, 0xff111111 },
        { juce::TextButton::textColourOnId, 0xff111111 },
        { juce::TextButton::textColourOffId, 0xff111111 },
        { juce::ToggleButton::textColourId, 0xff000000 },
        { juce::TextEditor::backgroundColourId, 0xfff2f2f2 },
        { juce::TextEditor::textColourId, 0xff222222 },
        { juce::TextEditor::highlightColourId, 0x20000000 },
        { juce::TextEditor::shadowColourId, 0x30000000 },
        { juce::Label::textColourId, 0xff000000 },
        { juce::ScrollBar::thumbColourId, 0xaa222222 },
        { juce::PopupMenu::backgroundColourId, 0xff383838 },
        { juce::PopupMenu::textColourId, 0xffffffff },
        { juce::PopupMenu::headerTextColourId, 0x66ffffff },
        { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x99222222 },
        // Tips stand out dark and framed on the light panels, as the menus do.
        { juce::TooltipWindow::backgroundColourId, 0xff383838 },
        { juce::TooltipWindow::textColourId, 0xffffffff },
        { juce::TooltipWindow::outlineColourId, 0xff111111 },
        { juce::ComboBox::outlineColourId, 0x00000000 },
        { juce::TextPropertyComponent::outlineColourId, 0x00000000 },
        { juce::ListBox::outlineColourId, 0x00000000 },
        { juce::Slider::thumbColourId, 0x00000000 },
        { juce::Slider::trackColourId, 0x00ffffff },
        { juce::Slider::rotarySliderOutlineColourId, 0x00000000 },
        { juce::Slider::textBoxHighlightColourId, 0x00000000 },
        { juce::Slider::textBoxOutlineColourId, 0x00000000 },
        { juce::AlertWindow::textColourId, 0xff111111 },
        { juce::AlertWindow::outlineColourId, 0xffffffff },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, 0x20000000 },
        { juce::CodeEditorComponent::highlightColourId, 0x20000000 },
    });
}

juce::Typeface::Ptr LookAndFeelOverlay::getTypefaceForFont (const juce::Font& font)
{
    return regularTypefaceFor (font);
}

std::unique_ptr<juce::DropShadower> LookAndFeelOverlay::createDropShadowerForComponent (juce::Component&)
{
    // The radius is 1 at scale 1 and 3 at scale 2. With no offset the shadow spreads evenly on all
    // sides.
    return std::make_unique<juce::DropShadower> (juce::DropShadow (juce::Colour (0xff000000), trunc (1.5f * scale), {}));
}

//==============================================================================
void LookAndFeelOverlay::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool highlighted, bool down)
{
    // The toggle state and the background colour passed in have no effect here: the box changes
    // just with hover, press and enablement.
    drawOverlayBox (g, highlighted, down, button.isEnabled(), 0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight());
}

void LookAndFeelOverlay::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    g.setFont (getButtonFont());

    const int w = button.getWidth(), h = button.getHeight();
    const int yIndent = buttonTextIndent (h);
    // A pressed button's text drops by one pixel, in step with the box, which grows by one row at
    // its foot.
    const int d = down ? 1 : 0;

    auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                             : juce::TextButton::textColourOffId);
    // The dimming layer in drawOverlayBox has ended by the time the text is drawn, so the text
    // must be faded on its own, by the same half.
    if (! button.isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);

    // The offset puts the embossed copy one pixel below the text, which reads as text pressed into
    // the raised face.
    drawEmbossedText (g, button.getButtonText(), { 1, yIndent + d - 2, w - 2, h - 2 * yIndent }, { 0, 1 },
                      colour, juce::Justification::centred, 2);
}

void LookAndFeelOverlay::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    const bool enabled = button.isEnabled();
    // Covers both the box and the caption, so neither needs a disabled colour of its own.
    DimmedWhenDisabled dim (g, enabled);

    const float b = 15.0f * scale;
    // Passing true for the highlight gives the box its light face whenever it isn't pressed, with
    // or without a hover.
    drawTickBox (g, button, 0.0f, 2.0f, b, b, button.getToggleState(), enabled, true, down);

    g.setFont (makeRegularFont (14.0f * scale));
    // c is the room for the box and tx the caption's left edge. At scale 1 they are 15 + 3 = 18
    // and 18 + 4 = 22, at scale 2 they are 37 and 46.
    const int c = trunc (b) + trunc (3.5f * scale);
    const int tx = c + trunc (4.5f * scale);
    const int w = button.getWidth() - c, h = button.getHeight();

    // The white copy lies above the text here, unlike on text buttons.
    drawEmbossedText (g, button.getButtonText(), { tx, 1, w, h }, { 0, -1 },
                      button.findColour (juce::ToggleButton::textColourId), juce::Justification::centredLeft, 10);
}

// Sets the width from the caption and keeps the height. At scale 1 a button 24 high is measured
// with a 13 pixel font, as 0.6 * 24 = 14.4 is capped, and gets the text's width plus 24 for the
// box and 8 to spare.
void LookAndFeelOverlay::changeToggleButtonWidthToFitText (juce::ToggleButton& button)
{
    const int h = button.getHeight();
    const juce::Font font (juce::jmin (13.0f, 0.6f * (float) h));
    // Rounded up, so a fraction of a pixel can't cost the caption its last letter.
    const int textWidth = (int) std::ceil (font.getStringWidthFloat (button.getButtonText()));

    button.setSize (textWidth + trunc (scale * ((float) juce::jmin (h, 24) + 0.5f)) + trunc (8.5f * scale), h);
}

void LookAndFeelOverlay::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                      bool ticked, bool, bool highlighted, bool down)
{
    // The box sits a little lower and is a little larger than asked.
    const float s = scale;
    // At scale 1 a 15 pixel box asked for at y = 2 becomes 17 pixels wide and high at y = 3.
    const float y1 = y + s, w1 = w + 2.0f * s, h1 = h + 2.0f * s;

    g.setColour (juce::Colour (0x22000000));
    // Two faint rectangles overlap to a darker middle and a lighter edge. The white one over them
    // leaves just a thin shadow at the sides and the foot.
    g.fillRect (clampedRect (x + 1.5f, y1 + 2.0f, w1 - 2.0f, h1 - 2.0f));
    g.fillRect (clampedRect (x + 2.5f, y1 + 3.0f, w1 - 4.0f, h1 - 4.0f));
    g.setColour (juce::Colours::white);
    g.fillRect (clampedRect (x + 2.0f, y1 + 2.0f, w1 - 4.0f, h1 - 4.0f));

    // A press wins over the highlight and gives the darker face.
    const bool light = highlighted && ! down;
    // The gradient runs from row 2 of the component to h - 4 and doesn't move with y, so it is
    // matched to a box near the component's top, where drawToggleButton puts it.
    g.setGradientFill (verticalGradient (light ? 0xfff9f9f9 : 0xffe7e7e7, 2.0f, light ? 0xffebebeb : 0xffd9d9d9, h - 4.0f));
    g.fillRect (clampedRect (x + 3.5f, y1 + 3.5f, w1 - 7.0f, h1 - 7.0f));

    if (ticked)
    {
        // The mark is a filled square inset by 6 pixels a side at scale 1, which leaves 17 - 12 =
        // 5 pixels. On a box too small for the insets it shrinks to nothing.
        const auto tick = clampedRect (x + 6.0f * s, y1 + 6.0f * s, w1 - 12.0f * s, h1 - 12.0f * s);
        g.setColour (juce::Colour (0x22000000));
        g.fillRect (tick + juce::Point<float> (1.0f, 1.0f));
        g.setColour (juce::Colours::black);
        g.fillRect (tick);
    }
}

//==============================================================================
juce::AlertWindow* LookAndFeelOverlay::createAlertWindow (const juce::String& title, const juce::String& message,
                                                          const juce::String& button1, const juce::String& button2,
                                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                                          int numButtons, juce::Component* associatedComponent)
{
    // The caller takes ownership of the window, as JUCE expects from this hook.
    auto* window = new juce::AlertWindow (title, message, iconType, associatedComponent);
    // The window is drawn and its buttons are sized by this look-and-feel, also when
    // another one is the default. Its text is laid out once, at this scale: it is drawn
    // at this scale too when the look's scale changes while it is open.
    window->setLookAndFeel (this);
    window->getProperties().set (alertScaleProperty, scale);
    // The rounded panel doesn't cover the corners, so the window must let what lies behind it show
    // there.
    window->setOpaque (false);

    const juce::KeyPress escape (juce::KeyPress::escapeKey), enter (juce::KeyPress::returnKey);
    // The first letter of a caption works as its shortcut, so "Cancel" answers to c.
    const juce::KeyPress key1 ((int) juce::CharacterFunctions::toLowerCase (button1[0]), 0, 0);
    juce::KeyPress key2 ((int) juce::CharacterFunctions::toLowerCase (button2[0]), 0, 0);
    // With captions such as "Save" and "Skip" one key would stand for both buttons. The first
    // button keeps it and the second goes without.
    if (key2 == key1)
        key2 = {};

    // The number given to each button is the dialog's result. The last button has 0 and answers to
    // Escape, and the ones before it count up from 1. Return triggers the first button with one or
    // two buttons, but no button when there are three. For other counts no buttons are added.
    switch (numButtons)
    {
        case 1:
            window->addButton (button1, 0, escape, enter);
            break;
        case 2:
            window->addButton (button1, 1, enter, key1);
            window->addButton (button2, 0, escape, key2);
            break;
        case 3:
            window->addButton (button1, 1, key1);
            window->addButton (button2, 2, key2);
            window->addButton (button3, 0, escape);
            break;
        default:
            break;
    }

    return window;
}

void LookAndFeelOverlay::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                       const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    // A window that wasn't made by createAlertWindow has no such property and is drawn at the
    // current scale.
    const float s = alert.getProperties().getWithDefault (alertScaleProperty, scale);
    const float w = (float) alert.getWidth(), h = (float) alert.getHeight();

    // The panel: a faint shadow, a white bevel and the grey face.
    g.setColour (juce::Colour (0x22000000));
    // Each layer is inset a little further than the last and its corner radius shrinks with it, 6,
    // 5 and 4 at scale 1, so the rims stay even round the corners.
    g.fillRoundedRectangle (1.0f, 2.0f, w - 2.0f, h - 2.0f, 6.0f * s);
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (2.0f, 2.0f, w - 4.0f, h - 4.0f, 5.0f * s);
    g.setColour (juce::Colour (0xffeeeeee));
    g.fillRoundedRectangle (3.0f, 3.0f, w - 6.0f, h - 6.0f, 4.0f * s);

    // The title band, squared off at its foot by the face colour.
    g.setGradientFill (verticalGradient (0xffeeeeee, (float) trunc (6.5f * s) + 2.0f, 0xffd1d1d1, (float) trunc (32.5f * s) + 2.0f));
    // The band is drawn 40 pixels high at scale 1 so that its lower rounded corners fall under the
    // face colour, which covers it from row 33 + 2 = 35 on.
    g.fillRoundedRectangle (3.0f, 3.0f, w - 6.0f, (float) trunc (40.5f * s), 4.0f * s);
    g.setColour (juce::Colour (0xffeeeeee));
    g.fillRect (3.5f, 33.0f * s + 2.0f, w - 6.0f, 40.0f * s);

    // A shadow fading under the band, below a white edge.
    static const juce::uint32 shadowAtUnitScale[] = { 0x99000000, 0x55000000, 0x22000000, 0x11000000 };
    static const juce::uint32 shadowScaled[] = { 0x99000000, 0x55000000, 0x22000000, 0x15000000, 0x10000000 };
    // 1.0f is stored exactly, so the comparison holds for a scale that was set to 1. Any other
    // scale takes the longer table.
    const bool unitScale = s == 1.0f;
    const auto* shadows = unitScale ? shadowAtUnitScale : shadowScaled;
    // Must match the lengths of the two tables above, or the loop would read past the end of one.
    const int numShadows = unitScale ? 4 : 5;
    // At scale 1 this is 34.5, the middle of a pixel row, so a line one pixel thick fills that row
    // instead of smearing over two.
    const float edgeY = 32.0f * s + 2.5f;

    for (int k = 0; k < numShadows; ++k)
    {
        g.setColour (juce::Colour (shadows[k]));
        g.drawLine (3.0f, edgeY + (float) k, w - 3.5f, edgeY + (float) k);
    }

    g.setColour (juce::Colours::white);
    // Drawn after the shadow and a little wider, it covers the first shadow line, so the visible
    // fade starts one row lower.
    g.drawLine (2.5f, edgeY, w - 2.5f, edgeY);

    // Moves the text down by whole pixels as the scale grows: 0 at scale 1 and 1 at scale 2.
    textLayout.draw (g, textArea.toFloat().translated (0.0f, (float) trunc (0.5f * s)));
}

// Zero asks for no window style flags, so the system adds no shadow or taskbar entry of its own.
int LookAndFeelOverlay::getAlertBoxWindowFlags() { return 0; }

// 22 pixels at scale 1 and 45 at scale 2.
int LookAndFeelOverlay::getAlertWindowButtonHeight() { return trunc (22.5f * scale); }

juce::Font LookAndFeelOverlay::getAlertWindowTitleFont()
{
    // The height starts from the LookAndFeel_V4 font on each call, so the scale is applied once
    // and doesn't build up.
    auto font = LookAndFeel_V4::getAlertWindowTitleFont();
    return font.withHeight (font.getHeight() * scale);
}

juce::Font LookAndFeelOverlay::getAlertWindowMessageFont() { return makeRegularFont (14.0f * scale); }

juce::Font LookAndFeelOverlay::getAlertWindowFont() { return makeRegularFont (14.0f * scale); }

//==============================================================================
void LookAndFeelOverlay::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    // A fixed grey is used here, without asking the editor for its background colour.
    g.setColour (juce::Colour (0xffe0e0e0));
    g.fillRect (0, 0, width, height);
}

void LookAndFeelOverlay::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // A disabled editor gets neither the outline nor the bevel below.
    if (! editor.isEnabled())
        return;

    // The true counts focus held by a child of the editor as its own. A read-only editor keeps the
    // plain outline even when focused, since typing does nothing there.
    if (editor.hasKeyboardFocus (true) && ! editor.isReadOnly())
        g.setColour (editor.findColour (juce::TextEditor::focusedOutlineColourId));
    else
        g.setColour (editor.findColour (juce::TextEditor::outlineColourId).withMultipliedAlpha (0.75f));

    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 1.0f);

    g.setOpacity (1.0f);
    const auto shadow = editor.findColour (juce::TextEditor::shadowColourId);
    // The bevel is two pixels thick, but its frame is one row taller than the editor. One of its
    // bottom rows falls outside, which leaves the shadow thinner at the foot than at the top.
    drawBevel (g, 0, 0, width, height + 1, 2, shadow, shadow);
}

//==============================================================================
void LookAndFeelOverlay::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

juce::Font LookAndFeelOverlay::getPopupMenuFont() { return makeRegularFont (14.0f * scale); }

void LookAndFeelOverlay::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    PopupMenuItemPainter::drawUpDownArrow (g, *this, width, height, isScrollUpArrow);
}

void LookAndFeelOverlay::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                    int& idealWidth, int& idealHeight)
{
    // A separator ignores its text. It takes half the standard row height, such as 12 for 24, or
    // 10 if the menu has no standard height.
    if (isSeparator)
    {
        idealWidth = trunc (50.5f * scale);
        idealHeight = standardMenuItemHeight >= 1 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    auto font = getPopupMenuFont();

    if (standardMenuItemHeight < 1)
    {
        // With no standard height the font decides the row: at scale 1 that is 1.3 * 14 = 18.2,
        // rounded to 18.
        idealHeight = juce::roundToInt (1.3f * font.getHeight());
    }
    else
    {
        // A given row height caps the font instead, so text always leaves some air: a row of 13
        // limits it to 10, while a row of 26 would allow 20 and the 14 pixel font of scale 1 stays
        // as it is.
        font.setHeight (juce::jmin (font.getHeight(), (float) standardMenuItemHeight / 1.3f));
        idealHeight = standardMenuItemHeight;
    }

    // The two extra row heights leave room beside the text for marks such as a tick or a submenu
    // arrow. The width uses the capped font, so the cap must be applied first.
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * idealHeight;
}

//==============================================================================
void LookAndFeelOverlay::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int,
                                       juce::ComboBox& box)
{
    // The highlight is passed as false, so a combo box changes its face when pressed but not when
    // hovered.
    drawOverlayBox (g, false, isButtonDown, box.isEnabled(), 0.0f, 0.0f, (float) width, (float) height);
}

juce::Font LookAndFeelOverlay::getComboBoxFont (juce::ComboBox& box)
{
    // The box's height sets the size up to 15: a box 16 high gets 13.6, and from 18 on it is 15.
    return makeRegularFont (juce::jmin (15.0f, 0.85f * (float) box.getHeight()));
}

juce::Label* LookAndFeelOverlay::createComboBoxTextBox (juce::ComboBox&)
{
    // The combo box takes ownership of the label.
    return new juce::Label();
}

void LookAndFeelOverlay::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // At scale 1 the inset is 2, one pixel on each side. At larger scales the label still starts
    // at 1, so the extra room is all at the right and the foot.
    const int inset = trunc (2.5f * scale);
    label.setBounds (1, 1, box.getWidth() - inset, box.getHeight() - inset);
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
void LookAndFeelOverlay::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // JUCE 7's alert window lays a fully transparent label over its message for screen
    // readers; it must stay invisible rather than get this look's black frame.
    if (label.findColour (juce::Label::textColourId).isTransparent()
        && label.findColour (juce::Label::backgroundColourId).isTransparent())
        return;

    // A minimum scale of 1 means the text is never squeezed to fit.
    drawFramedLabel (g, label, true, labelTextColour (label), 1.0f);
}

juce::Font LookAndFeelOverlay::getLabelFont (juce::Label&) { return makeRegularFont (14.0f * scale); }

// Draws the background, the text and the frame, in that order. It picks the frame's colour on the
// way: the label's outline colour while an enabled label is edited, black when it isn't being
// edited.
void LookAndFeelOverlay::drawFramedLabel (juce::Graphics& g, juce::Label& label, bool fillBackground,
                                          juce::Colour textColour, float minimumHorizontalScale)
{
    if (fillBackground)
        g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // While the label is edited its text editor shows the text, so drawing it here too would
    // double it.
    if (label.isBeingEdited())
    {
        if (label.isEnabled())
            g.setColour (label.findColour (juce::Label::outlineColourId));
    }
    else
    {
        const auto font = getLabelFont (label);
        g.setFont (font);
        g.setColour (textColour);
        // As many whole lines as fit: a label 30 high with a 14 pixel font gets 2. A label lower
        // than one line still gets 1.
        const int maxLines = juce::jmax (1, trunc ((float) label.getHeight() / font.getHeight()));
        g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), maxLines,
                          minimumHorizontalScale);
        g.setColour (juce::Colours::black);
    }

    // Comes last, so the frame lies over the text and the background.
    g.drawRect (label.getLocalBounds().toFloat(), 1.0f);
}

//==============================================================================
void LookAndFeelOverlay::drawLinearSlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                           juce::Slider::SliderStyle, juce::Slider& slider)
{
    // Just a frame and an inner shadow are drawn. The slider's position isn't used, so no thumb or
    // filled part appears.
    g.setColour (slider.findColour (juce::TextEditor::focusedOutlineColourId));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 2.0f);

    g.setOpacity (1.0f);
    const auto shadow = slider.findColour (juce::TextEditor::shadowColourId).withMultipliedAlpha (0.75f);
    // The bevel is four pixels thick in a frame two rows taller than the slider, so half of its
    // bottom edge falls outside.
    drawBevel (g, 0, 0, width, height + 2, 4, shadow, shadow);
}

// Builds the label that shows and edits the slider's value. Colours are copied from the slider
// now, so a later change to the slider's colours doesn't reach this label by itself. The slider
// takes ownership of it.
juce::Label* LookAndFeelOverlay::createSliderTextBox (juce::Slider& slider)
{
    auto* label = new juce::Label();
    label->setFont (makeRegularFont (14.0f));
    label->setJustificationType (juce::Justification::centred);
    label->setSize (50, 20);

    // In a bar slider the text box lies over the bar itself. Its background is therefore
    // transparent, and the editor's is 0.7 opaque, so that the bar still shows through.
    const bool bar = slider.getSliderStyle() == juce::Slider::LinearBar;
    const auto boxBackground = slider.findColour (juce::Slider::textBoxBackgroundColourId);

    label->setColour (juce::Label::textColourId, slider.findColour (juce::Label::textColourId));
    label->setColour (juce::Label::backgroundColourId, bar ? juce::Colours::transparentBlack : boxBackground);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    // A label hands its TextEditor colours on to the editor it opens, so these take effect once
    // the value is being typed.
    label->setColour (juce::TextEditor::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    label->setColour (juce::TextEditor::backgroundColourId, boxBackground.withAlpha (bar ? 0.7f : 1.0f));
    label->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    return label;
}

//==============================================================================
juce::Rectangle<int> LookAndFeelOverlay::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                           juce::Rectangle<int> parentArea)
{
    // Just the size is needed here, so the colour doesn't matter. drawTooltip builds the layout
    // again with the real one.
    const auto layout = buildTooltipLayout (tipText, juce::Colours::black);
    const auto padding = tooltipPadding (scale);
    // At scale 1 a layout of 100 by 17 gives a tip of 100 + 2 * 6 = 112 by 17 + 2 * 4 = 25.
    return placeTooltip (screenPos, tooltipOffset (scale), trunc (layout.getWidth()) + 2 * padding.x,
                         trunc (layout.getHeight()) + 2 * padding.y, parentArea);
}

// A framed dark box with the text inside its padding.
void LookAndFeelOverlay::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const juce::Rectangle<int> area (width, height);
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (area, 1);
    const auto padding = tooltipPadding (scale);
    // Rebuilding the layout from the same text at the same scale breaks the lines as they were
    // measured, so the text fits the size that getTooltipBounds worked out.
    buildTooltipLayout (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, area.reduced (padding.x, padding.y).toFloat());
}

juce::TextLayout LookAndFeelOverlay::buildTooltipLayout (const juce::String& text, juce::Colour colour) const
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::left);
    s.setWordWrap (juce::AttributedString::byWord);
    s.setLineSpacing (0.0f);
    s.append (text, makeRegularFont (14.0f * scale), colour);

    juce::TextLayout layout;
    // Lines are at most 300 pixels wide at scale 1. Balancing evens out their lengths, so a long
    // tip doesn't end in a line with a single word.
    layout.createLayoutWithBalancedLineLengths (s, (float) trunc (300.5f * scale));
    return layout;
}

//==============================================================================
namespace
{
// The title's left edge: past the window's own title bar buttons (titleSpaceX) and past any
// other component the window lays on the left of its title bar, such as the Standalone
// window's Options button, which would otherwise cover the title's start.
int titleSpaceStart (juce::DocumentWindow& window, int titleSpaceX)
{
    const auto bar = window.getTitleBarArea();
    int start = titleSpaceX;
    // The widest reach to the right wins, so several components side by side are all cleared.
    for (auto* child : window.getChildren())
    {
        // Shifts the child into the bar's own coordinates, to match the comparisons below.
        const auto b = child->getBounds() - bar.getPosition();
        // The height test leaves out the window's content, and the centre test leaves out buttons
        // at the right, such as the close button. In a bar 400 wide, a button from 4 to 64 has its
        // centre at 34, below 200, so the title starts at 64 or later.
        if (child->isVisible() && b.getHeight() <= bar.getHeight() && b.intersects (bar.withZeroOrigin())
            && b.getCentreX() < bar.getWidth() / 2)
            start = std::max (start, b.getRight());
    }
    return start;
}
} // namespace

void LookAndFeelOverlay::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                     int titleSpaceX, int, const juce::Image*, bool)
{
    const float s = scale;
    // At scale 1 the gradient ends at row 32 and the face colour starts at 33.5, whatever height
    // the bar has. Both fills reach well past h, so a bar taller than that has no gap at its foot.
    g.setGradientFill (verticalGradient (0xffffffff, (float) trunc (6.5f * s), 0xffd1d1d1, (float) trunc (32.5f * s)));
    g.fillRect (0, 0, w, 2 * h);
    g.setColour (juce::Colour (0xffeeeeee));
    g.fillRect (0.5f, 33.0f * s + 0.5f, (float) w - 2.0f, 2.0f * (float) h);

    g.setFont (makeBoldFont (16.0f * s));
    // A gap of 10 pixels at scale 1 separates the title from whatever lies to its left.
    const int x = titleSpaceStart (window, titleSpaceX) + trunc (10.5f * s);
    g.setColour (juce::Colours::white);
    // The white copy, one pixel lower, must come first so that the dark title lies on top of it.
    g.drawText (window.getName(), x, 1, w, h, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xff111111));
    g.drawText (window.getName(), x, 0, w, h, juce::Justification::centredLeft, true);
}

juce::Button* LookAndFeelOverlay::createDocumentWindowButton (int buttonType)
{
    // Other button types get none, so the title bar has no minimise or maximise button.
    if (buttonType != juce::DocumentWindow::closeButton)
        return nullptr;

    juce::Path cross;
    // The cross is drawn in a unit square, as the button scales its shape to its own bounds. The
    // strokes are a tenth of that square thick.
    cross.addLineSegment ({ 0.25f, 0.25f, 0.75f, 0.75f }, 0.1f);
    cross.addLineSegment ({ 0.75f, 0.25f, 0.25f, 0.75f }, 0.1f);

    const juce::Colour ink (0xff050505);
    auto* button = new juce::ShapeButton ("close", ink, ink, ink);
    // Doesn't resize the button to the shape, keeps the cross in proportion and adds no shadow.
    button->setShape (cross, false, true, false);
    return button;
}

void LookAndFeelOverlay::positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                                        int titleBarH, juce::Button*, juce::Button*,
                                                        juce::Button* closeButton, bool)
{
    // A window can be made without a close button, and then there is nothing to place.
    if (closeButton == nullptr)
        return;

    // A bar 32 high gives a button e = 32 - 4 = 28 wide and f = 12 high. At scale 1 its left edge
    // is 28 + 7 + 3 = 38 pixels from the bar's right end, which leaves 10 free beside it, and its
    // top is at row 11.
    const int e = titleBarH - titleBarH / 8;
    const int f = trunc ((float) titleBarH / 2.6f);
    closeButton->setBounds (titleBarX + titleBarW - e - e / 4 - trunc (3.5f * scale), titleBarY + f - 1, e, f);
}

//==============================================================================
juce::Font LookAndFeelOverlay::getButtonFont() { return makeRegularFont (14.0f * scale); }

// Builds the box from nested rounded rectangles: a dark shadow, a white rim and a shaded face.
// Callers give the whole component as the area, and each layer is inset from the one before.
void LookAndFeelOverlay::drawOverlayBox (juce::Graphics& g, bool highlighted, bool down, bool enabled,
                                         float x, float y, float w, float h)
{
    DimmedWhenDisabled dim (g, enabled);

    const float s = scale;
    // A raised box stops one row short, which leaves room for its lower shadow. A pressed one
    // takes the full height and has no second shadow, so it seems to sink in.
    const float hh = down ? h : h - 1.0f;

    g.setColour (juce::Colour (0x33000000));
    g.fillRoundedRectangle (clampedRect (x, y, w, hh), 3.0f * s);
    if (! down)
        g.fillRoundedRectangle (clampedRect (x + 0.5f, y + 0.5f, w, hh), 4.0f * s);

    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (clampedRect (x + 1.0f, y + 1.0f, w - 2.0f, hh - 2.0f), 3.0f * s);

    // A press is tested first, so it wins over a hover. The gradient runs from row 2 to h - 4 of
    // the component and doesn't add y, which suits the callers here, as they pass 0.
    const auto gradient = down          ? verticalGradient (0xffe7e7e7, 2.0f, 0xffd9d9d9, h - 4.0f)
                          : highlighted ? verticalGradient (0xfff9f9f9, 2.0f, 0xffebebeb, h - 4.0f)
                                        : verticalGradient (0xffeaeaea, 2.0f, 0xffdddddd, h - 4.0f);
    g.setGradientFill (gradient);
    // The face is inset by two pixels and so leaves a white rim one pixel wide. On a tiny box
    // clampedRect reduces it to nothing.
    g.fillRoundedRectangle (clampedRect (x + 2.0f, y + 2.0f, w - 4.0f, hh - 4.0f), 3.0f * s);
}
