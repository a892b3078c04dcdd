/*
 * Gives popup menus their colours, fonts and sizes, and leaves the painting of items and arrows to
 * PopupMenuItemPainter. A menu is first measured through getIdealPopupMenuItemSize and later
 * painted through drawPopupMenuItem; both start from getPopupMenuFont and cap it alike, so the
 * measured size suits the painted text. Tooltips work the same way, with one layout builder for
 * measuring and drawing. The overrides for button backgrounds, tick boxes, combo box frames and
 * labels are empty, which suppresses the library's own drawing.
 */
#include "ui/lookandfeel/LookAndFeelContextMenu.h"

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/FrameworkColourList.h"
#include "ui/lookandfeel/PopupMenuItemPainter.h"
#include "ui/lookandfeel/ToggleButtonWidth.h"
#include "ui/lookandfeel/TooltipLayout.h"

LookAndFeelContextMenu::LookAndFeelContextMenu()
{
    // No overrides are passed, so the base list applies unchanged.
    FrameworkColourList::apply (*this);
}

juce::Typeface::Ptr LookAndFeelContextMenu::getTypefaceForFont (const juce::Font& font)
{
    return regularTypefaceFor (font);
}

void LookAndFeelContextMenu::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}

void LookAndFeelContextMenu::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getButtonFont();
    g.setFont (font);

    const auto w = button.getWidth();
    const auto h = button.getHeight();
    const auto yIndent = juce::jmin (4, juce::roundToInt (0.3f * (float) h));
    const auto corner = juce::jmin (w, h) / 2;
    // The side insets grow with the button but stop at 0.6 of the font height. A free-standing 80
    // by 20 button with a 14-pixel font has corner 10 and fontHeight 8, so each inset is min(8, 2
    // + 10 / 2) = 7 and the text gets 66 pixels. On a side joined to another button the inset is
    // only 2 + 10 / 4 = 4.
    const auto fontHeight = juce::roundToInt (0.6f * font.getHeight());
    const auto left = juce::jmin (fontHeight, 2 + corner / (button.isConnectedOnLeft() ? 4 : 2));
    const auto right = juce::jmin (fontHeight, 2 + corner / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = w - left - right;
    const auto text = button.getButtonText();

    // A translucent black shadow, one pixel right and down. It is drawn before the text so that
    // the text lies on top, and with the same width so that both wrap alike.
    g.setColour (juce::Colour (0x55000000));
    g.drawFittedText (text, left + 1, yIndent + 1, textWidth, h - 2 * yIndent, juce::Justification::centred, 2);

    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.drawFittedText (text, left, yIndent, textWidth, h - 2 * yIndent, juce::Justification::centred, 2);
}

void LookAndFeelContextMenu::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // The box ends at x = 24 and the text starts at 26. drawTickBox paints nothing in this class,
    // yet the space stays reserved for a subclass that does paint it.
    drawTickBox (g, button, 4.0f, 4.0f, 20.0f, 20.0f, button.getToggleState(), button.isEnabled(), highlighted, down);

    g.setFont (g.getCurrentFont().withHeight (13.0f));

    const auto w = button.getWidth();
    const auto h = button.getHeight();
    const auto text = button.getButtonText();

    g.setColour (juce::Colour (0x55000000));
    // The shadow ends at w - 1 and the text at w - 2, so both stay inside the button.
    g.drawFittedText (text, 27, 1, w - 28, h, juce::Justification::centredLeft, 10);
    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.drawFittedText (text, 26, 0, w - 28, h, juce::Justification::centredLeft, 10);
}

void LookAndFeelContextMenu::changeToggleButtonWidthToFitText (juce::ToggleButton& button)
{
    fitToggleButtonWidthToText (button);
}

void LookAndFeelContextMenu::drawTickBox (juce::Graphics&, juce::Component&, float, float, float, float, bool, bool, bool, bool) {}

void LookAndFeelContextMenu::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void LookAndFeelContextMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                const juce::String& text, const juce::String& shortcutKeyText,
                                                const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Two fonts are kept because the style takes its ascent from the uncapped menu font, while the
    // text uses the copy that may be shrunk below.
    const auto menuFont = getPopupMenuFont();
    auto font = menuFont;

    // An item of 1.5 font heights allows 1.5 / 1.3, about 1.15 font heights, so the font shrinks
    // only in rows lower than the ideal size. A row 13 pixels high caps it at 10.
    if (font.getHeight() > (float) area.getHeight() / 1.3f)
        font.setHeight ((float) area.getHeight() / 1.3f);

    // The cast truncates: 4.5 * scale gives 4, 5 and 6 at scales 1, 1.25 and 1.5.
    const PopupMenuItemPainter::Style style { 4, juce::Colour (0x20000000), juce::Colour (0x10ffffff),
                                              font, font.withHeight (0.75f * font.getHeight()).withHorizontalScale (0.95f),
                                              (int) (4.5f * scale), menuFont.getAscent(), 3 };

    // The item is filled by position. Its first five values are all bool, so swapping two of them
    // would still compile.
    PopupMenuItemPainter::drawItem (g, *this, area,
                                    { isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text, shortcutKeyText, icon, textColour },
                                    style);
}

void LookAndFeelContextMenu::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName)
{
    g.setFont (makeBoldFont (14.0f * scale));
    g.setColour (findColour (juce::PopupMenu::headerTextColourId));
    // The text sits at the bottom of the upper 80 % of the row, so a 20-pixel header keeps 4
    // pixels free below it. The left inset equals the one given to the items, and the width gives
    // up nearly twice as much.
    g.drawFittedText (sectionName,
                      area.getX() + (int) (4.5f * scale), area.getY(),
                      area.getWidth() - (int) (8.5f * scale), (int) (0.8f * (float) area.getHeight()),
                      juce::Justification::bottomLeft, 1);
}

juce::Font LookAndFeelContextMenu::getPopupMenuFont()
{
    return makeRegularFont (14.0f * scale);
}

void LookAndFeelContextMenu::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    PopupMenuItemPainter::drawUpDownArrow (g, *this, width, height, isScrollUpArrow);
}

void LookAndFeelContextMenu::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                        int& idealWidth, int& idealHeight)
{
    // A separator has no text to measure, so it returns before any font is made.
    if (isSeparator)
    {
        PopupMenuItemPainter::separatorSize (standardMenuItemHeight, idealWidth, idealHeight);
        return;
    }

    // The standard height only caps the font; the item is always 1.5 font heights high.
    auto font = getPopupMenuFont();

    // Zero or a negative height means no limit. The divisor 1.3 has to match the one in
    // drawPopupMenuItem, or text would be measured in one size and painted in another.
    if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / 1.3f)
        font.setHeight ((float) standardMenuItemHeight / 1.3f);

    PopupMenuItemPainter::textItemSize (text, font, idealWidth, idealHeight);
}

void LookAndFeelContextMenu::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}

juce::Font LookAndFeelContextMenu::getComboBoxFont (juce::ComboBox& box)
{
    // A box 16 pixels high gives 13.6, and from 18 pixels up the font stays at 15. Scale plays no
    // part here.
    return makeRegularFont (juce::jmin (15.0f, 0.85f * (float) box.getHeight()));
}

juce::Label* LookAndFeelContextMenu::createComboBoxTextBox (juce::ComboBox&)
{
    // The combo box takes ownership of the label and deletes it.
    return new juce::Label ({}, {});
}

void LookAndFeelContextMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Leaves one pixel free on each side of the box.
    label.setBounds (1, 1, box.getWidth() - 2, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

void LookAndFeelContextMenu::drawLabel (juce::Graphics&, juce::Label&) {}

juce::Font LookAndFeelContextMenu::getLabelFont (juce::Label&)
{
    return makeRegularFont (14.0f);
}

juce::Rectangle<int> LookAndFeelContextMenu::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                               juce::Rectangle<int> parentArea)
{
    // The colour does not affect the size, so black will do for measuring.
    const auto layout = buildTooltipLayout (tipText, juce::Colours::black);
    // The 6 extra pixels are the margin around the text in each direction. The cast drops the
    // fraction, so a layout 120.4 wide gives a tip of 126.
    return placeTooltip (screenPos, tooltipOffset (1.0f), (int) (layout.getWidth() + 6.0f), (int) (layout.getHeight() + 6.0f), parentArea);
}

void LookAndFeelContextMenu::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    // The layout is built again with the real text colour. It has to come from the same function
    // as in getTooltipBounds, or its lines might not fit the window sized there.
    buildTooltipLayout (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<int> (width, height).toFloat());
}

// Virtual, and drawButtonText derives its side insets from the height of this font, so a subclass
// that changes the font moves the insets too.
juce::Font LookAndFeelContextMenu::getButtonFont()
{
    return makeRegularFont (14.0f);
}

juce::TextLayout LookAndFeelContextMenu::buildTooltipLayout (const juce::String& text, juce::Colour colour)
{
    // A static method has no scale to read, so tips keep this size at every UI scale.
    return makeTooltipLayout (text, makeRegularFont (14.0f), colour, 200.0f);
}
