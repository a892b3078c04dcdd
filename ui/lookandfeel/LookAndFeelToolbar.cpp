/*
 * Paints the toolbar's buttons, combo boxes, menus, labels, text editors and tips. Buttons,
 * toggles and combo boxes share one bevelled surface from drawToolbarButtonBackground, and button
 * text then goes over it through textArea and drawShadowedText. Menu items are laid out by
 * PopupMenuItemPainter, which gets its sizes and fonts from here. Most colours are looked up on
 * the component being drawn, with the constructor's table as the default. Painting a combo box
 * also changes this object's menu background, so that colour is shared state.
 */
#include "ui/lookandfeel/LookAndFeelToolbar.h"

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/FrameworkColourList.h"
#include "ui/lookandfeel/PopupMenuItemPainter.h"
#include "ui/lookandfeel/ToggleButtonWidth.h"
#include "ui/lookandfeel/TooltipLayout.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace
{
const juce::Colour textShadow (0x55000000);
}

LookAndFeelToolbar::LookAndFeelToolbar()
{
    // The values are ARGB. They are defaults: a component's own setColour wins wherever the paint
    // code asks the component through findColour.
    FrameworkColourList::apply (*this, {
        { juce::TextButton::buttonColourId, 0xff666666 },
        { juce::TextEditor::backgroundColourId, 0xffffffff },
        { juce::TextEditor::highlightColourId, 0xff000000 },
        { juce::TextEditor::highlightedTextColourId, 0xffffffff },
        { juce::TextEditor::focusedOutlineColourId, 0xff666666 },
        { juce::PopupMenu::backgroundColourId, 0xff323232 },
        { juce::PopupMenu::textColourId, 0xffffffff },
        { juce::PopupMenu::headerTextColourId, 0x66ffffff },
        { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x99222222 },
        { juce::ComboBox::outlineColourId, 0x99808080 },
        { juce::TextPropertyComponent::outlineColourId, 0x99808080 },
        { juce::ListBox::outlineColourId, 0x99808080 },
        { juce::Slider::thumbColourId, 0xff666666 },
        { juce::Slider::textBoxHighlightColourId, 0xff000000 },
        { juce::Slider::textBoxOutlineColourId, 0x99808080 },
        { juce::Toolbar::separatorColourId, 0x20000000 },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, 0xff000000 },
        { juce::CodeEditorComponent::highlightColourId, 0xff000000 },
    });
}

juce::Typeface::Ptr LookAndFeelToolbar::getTypefaceForFont (const juce::Font& font)
{
    return regularTypefaceFor (font);
}

void LookAndFeelToolbar::drawToolbarButtonBackground (juce::Graphics& g, bool pressed, bool enabled, juce::Colour c,
                                                      float width, float height) const
{
    // The factors are three top and bottom pairs, one for each layer below: 0.52 to 0.34, 1.0 to
    // 0.7, and 0.64 to 0.36.
    const float brightness[] = { 0.52f, 0.34f, 1.0f, 0.7f, 0.64f, 0.36f };
    juce::Colour shades[6];

    for (int i = 0; i < 6; ++i)
    {
        shades[i] = c.withMultipliedBrightness (brightness[i]);

        // Pressing multiplies the factors, so the top of the front layer goes from 0.64 to 0.448
        // of the colour's brightness.
        if (pressed)
            shades[i] = shades[i].withMultipliedBrightness (0.7f);

        // When disabled, only the rear layer's top shade turns translucent, for example alpha 255
        // becomes 128. The other five keep their alpha and lose half their brightness.
        if (! enabled)
            shades[i] = i == 0 ? shades[i].withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (0.5f * shades[i].getAlpha())))
                               : shades[i].withMultipliedBrightness (0.5f);
    }

    const auto corner = 3.0f * scale;
    const auto w = width;
    const auto h = height;

    // Both gradient points have x = 0, so the shade changes only from top to bottom, and past the
    // end points the end colour continues.
    auto layer = [&] (juce::Rectangle<float> r, juce::Colour top, float topY, juce::Colour bottom, float bottomY)
    {
        g.setGradientFill (juce::ColourGradient (top, 0.0f, topY, bottom, 0.0f, bottomY, false));
        g.fillRoundedRectangle (r, corner);
    };

    // The layers go from back to front and their order makes the bevel. The front one leaves a
    // pixel of the bright second layer showing at the top and left, and a pixel of the dark first
    // layer at the right and bottom.
    layer ({ 1.0f, 1.0f, w - 2.0f, h - 1.0f }, shades[0], 1.0f, shades[1], h - 1.0f);
    layer ({ 1.0f, 1.0f, w - 4.0f, h - 2.0f }, shades[2], 1.0f, shades[3], h - 3.0f);
    layer ({ 2.0f, 2.0f, w - 4.0f, h - 3.0f }, shades[4], 2.0f, shades[5], h - 3.0f);
}

int LookAndFeelToolbar::textInset (int height)
{
    // A height of 10 gives 3; a height of 20 would give 6 and is held at 4.
    return juce::jmin (juce::roundToInt (0.3f * (float) height), 4);
}

juce::Rectangle<int> LookAndFeelToolbar::textArea (const juce::Component& button)
{
    const auto k = textInset (button.getHeight());
    // A button of 60 by 24 gives (1, 4, 58, 16).
    return { 1, k, button.getWidth() - 2, button.getHeight() - 2 * k };
}

void LookAndFeelToolbar::drawShadowedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                                           juce::Colour shadow, juce::Colour colour)
{
    // The shadow must come first so that the text covers it. Both passes use an area of the same
    // size, so the text is fitted and wrapped alike in each.
    g.setColour (shadow);
    g.drawFittedText (text, area.translated (1, 1), juce::Justification::centred, 2);
    g.setColour (colour);
    g.drawFittedText (text, area, juce::Justification::centred, 2);
}

juce::Colour LookAndFeelToolbar::buttonTextColour (const juce::Button& button)
{
    // isEnabled is also false while a parent is disabled, so the text fades with its whole panel.
    return button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
        .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);
}

void LookAndFeelToolbar::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool down)
{
    // The colour is looked up on the button and the one passed in is ignored. The toggle state
    // does not change this surface, only the text colour.
    drawToolbarButtonBackground (g, down, button.isEnabled(), button.findColour (juce::TextButton::buttonColourId),
                                 (float) button.getWidth(), (float) button.getHeight());
}

void LookAndFeelToolbar::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // getButtonFont is virtual, so a subclass can change the typeface or style, but the height is
    // replaced here by 14 times scale.
    g.setFont (getButtonFont().withHeight (14.0f * scale));
    drawShadowedText (g, button.getButtonText(), textArea (button), textShadow, buttonTextColour (button));
}

void LookAndFeelToolbar::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // A toggle that is on keeps the pressed surface, which is how its state shows.
    drawToolbarButtonBackground (g, down || button.getToggleState(), button.isEnabled(),
                                 button.findColour (juce::TextButton::buttonColourId),
                                 (float) button.getWidth(), (float) button.getHeight());

    g.setFont (g.getCurrentFont().withHeight (14.0f * scale));
    drawShadowedText (g, button.getButtonText(), textArea (button), textShadow, buttonTextColour (button));
}

void LookAndFeelToolbar::drawLetterPair (juce::Graphics& g, juce::ToggleButton& button, bool down, bool emphasiseA)
{
    const auto enabled = button.isEnabled();

    if (! enabled)
        g.setOpacity (0.5f);

    // Only a press darkens the surface here; the state is told by which letter is emphasised.
    drawToolbarButtonBackground (g, down, enabled, button.findColour (juce::TextButton::buttonColourId),
                                 (float) button.getWidth(), (float) button.getHeight());

    g.setFont (g.getCurrentFont().withHeight (14.0f * scale));

    // The cast drops the fraction: each letter moves 5 pixels from the centre at scale 1 and 11 at
    // scale 2.
    const auto d = (int) (5.5f * scale);
    const auto area = textArea (button);
    // The letters are white whatever text colours the button has. The weaker letter has about half
    // the alpha of the stronger one, enabled or not.
    const auto strong = juce::Colours::white.withMultipliedAlpha (enabled ? 1.0f : 0.5f);
    const auto dim = juce::Colours::white.withAlpha ((juce::uint8) (enabled ? 0x7f : 0x40));

    drawShadowedText (g, "A", area.translated (-d, 0), textShadow, emphasiseA ? strong : dim);
    drawShadowedText (g, "B", area.translated (d, 0), textShadow, emphasiseA ? dim : strong);
}

void LookAndFeelToolbar::changeToggleButtonWidthToFitText (juce::ToggleButton& button)
{
    fitToggleButtonWidthToText (button);
}

// Left empty so that no tick is painted; drawToggleButton shows the on state through the pressed
// surface.
void LookAndFeelToolbar::drawTickBox (juce::Graphics&, juce::Component&, float, float, float, float, bool, bool, bool, bool) {}

void LookAndFeelToolbar::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // The corner radius is a fixed 2 pixels and does not depend on scale.
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 2.0f);
}

void LookAndFeelToolbar::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // A disabled editor gets neither outline nor bevel.
    if (! editor.isEnabled())
        return;

    const auto shadow = editor.findColour (juce::TextEditor::shadowColourId);

    // Passing true also counts focus held by a child component. A read-only editor keeps the plain
    // outline even when focused.
    if (editor.hasKeyboardFocus (true) && ! editor.isReadOnly())
    {
        g.setColour (editor.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (0, 0, width, height, 2);
        g.setOpacity (1.0f);
        const auto bevel = shadow.withMultipliedAlpha (0.75f);
        // The extra 2 pixels of height push the outer two rings of the bevel's bottom edge below
        // the editor, where they are clipped, so the shadow is heavier at the top and sides.
        drawBevel (g, 0, 0, width, height + 2, 4, bevel, bevel, true, true);
    }
    else
    {
        g.setColour (editor.findColour (juce::TextEditor::outlineColourId));
        g.drawRect (0, 0, width, height);
        g.setOpacity (1.0f);
        drawBevel (g, 0, 0, width, height + 2, 3, shadow, shadow, true, true);
    }
}

void LookAndFeelToolbar::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // This colour comes from the constructor or from the combo box painted last; black is the
    // fallback when none is set.
    g.fillAll (isColourSpecified (juce::PopupMenu::backgroundColourId) ? findColour (juce::PopupMenu::backgroundColourId)
                                                                       : juce::Colours::black);
    // A faint dark frame goes on all four sides, then light lines over the top and left. The
    // vertical line starts at y = 1 so the corner pixel is not lightened twice.
    g.setColour (juce::Colour (0x33000000));
    g.drawRect (0, 0, width, height);
    g.setColour (juce::Colour (0x33ffffff));
    g.drawHorizontalLine (0, 0.0f, (float) width);
    g.drawVerticalLine (0, 1.0f, (float) height - 1.0f);
}

void LookAndFeelToolbar::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                            const juce::String& text, const juce::String& shortcutKeyText,
                                            const juce::Drawable* icon, const juce::Colour* textColour)
{
    const auto font = getPopupMenuFont();
    // The values fill Style by position, so their order must match its members. The casts drop
    // fractions: 15.5 gives 15 at scale 1 and 31 at scale 2.
    const PopupMenuItemPainter::Style style { (int) (15.5f * scale), juce::Colour (0x33000000), juce::Colour (0x22ffffff),
                                              font, makeRegularFont (11.0f * scale),
                                              (int) (4.5f * scale), font.getAscent(), (int) (3.5f * scale) };

    PopupMenuItemPainter::drawItem (g, *this, area,
                                    { isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text, shortcutKeyText, icon, textColour },
                                    style);
}

juce::Font LookAndFeelToolbar::getPopupMenuFont()
{
    return makeRegularFont (14.0f * scale);
}

void LookAndFeelToolbar::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    PopupMenuItemPainter::drawUpDownArrow (g, *this, width, height, isScrollUpArrow);
}

void LookAndFeelToolbar::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                    int& idealWidth, int& idealHeight)
{
    // Text items are measured in the same font that getPopupMenuFont gives for drawing. Change
    // both together, or the measured widths no longer fit the drawn text.
    if (isSeparator)
        PopupMenuItemPainter::separatorSize (standardMenuItemHeight, idealWidth, idealHeight);
    else
        PopupMenuItemPainter::textItemSize (text, makeRegularFont (14.0f * scale), idealWidth, idealHeight);
}

void LookAndFeelToolbar::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    // The surface is drawn as not pressed even while the box is held down, and no arrow is added.
    drawToolbarButtonBackground (g, false, box.isEnabled(), box.findColour (juce::TextButton::buttonColourId),
                                 (float) width, (float) height);
    // This changes the look-and-feel itself, not the box. drawPopupMenuBackground reads the colour
    // later, so among boxes sharing this object the last one painted decides.
    setColour (juce::PopupMenu::backgroundColourId, box.findColour (juce::PopupMenu::backgroundColourId));
}

juce::Font LookAndFeelToolbar::getComboBoxFont (juce::ComboBox&)
{
    return makeRegularFont (14.0f * scale);
}

juce::Label* LookAndFeelToolbar::createComboBoxTextBox (juce::ComboBox&)
{
    // The combo box takes ownership of the returned label.
    return new juce::Label ({}, {});
}

void LookAndFeelToolbar::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // At scale 1 a box 100 pixels wide gives the label x = 8 and width 84, which leaves 8 pixels
    // free on each side.
    label.setBounds ((int) (8.5f * scale), 1, box.getWidth() - (int) (16.5f * scale), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

void LookAndFeelToolbar::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // During editing the label's text editor shows the text, so drawing it here as well would
    // double it. The background is still filled.
    if (label.isBeingEdited())
        return;

    const auto fade = label.isEnabled() ? 1.0f : 0.5f;
    const auto font = getLabelFont (label);
    // A label 40 pixels high with a 14-pixel font gets 2 lines; a label lower than its font still
    // gets 1.
    const auto maxLines = juce::jmax (1, (int) ((float) label.getHeight() / font.getHeight()));
    const auto draw = [&] (juce::Colour colour)
    {
        g.setColour (colour);
        g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), maxLines,
                          label.getMinimumHorizontalScale());
    };

    g.setFont (font);
    // The black pass comes first and in the same rectangle as the text, so the coloured pass lies
    // directly over it.
    draw (juce::Colours::black.withAlpha ((juce::uint8) juce::roundToInt (85.0f * fade)));
    draw (label.findColour (juce::Label::textColourId).withMultipliedAlpha (fade));
}

juce::Font LookAndFeelToolbar::getLabelFont (juce::Label&)
{
    return makeRegularFont (14.0f * scale);
}

juce::Rectangle<int> LookAndFeelToolbar::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                           juce::Rectangle<int> parentArea)
{
    // The colour does not affect the size, so any would do for measuring. drawTooltip builds the
    // layout again from the same text, font and width limit, so its lines break at the same
    // places.
    const auto layout = buildTooltipLayout (tipText, juce::Colours::black);
    // At scale 1 the margins add 16 to the width and 8 to the height: a layout of 200 by 15 gives
    // a tip of 216 by 23.
    return placeTooltip (screenPos, tooltipOffset (scale), (int) layout.getWidth() + (int) (16.5f * scale),
                         (int) layout.getHeight() + (int) (8.5f * scale), parentArea);
}

void LookAndFeelToolbar::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    buildTooltipLayout (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<int> (width, height).toFloat());
}

juce::Font LookAndFeelToolbar::getButtonFont()
{
    // The height is not scaled here; drawButtonText sets the scaled height itself, and another
    // caller would have to do the same.
    return makeRegularFont (14.0f);
}

juce::TextLayout LookAndFeelToolbar::buildTooltipLayout (const juce::String& text, juce::Colour colour) const
{
    // The inner cast cuts the wrap width to whole pixels: 360 at scale 1, 540 at scale 1.5.
    return makeTooltipLayout (text, makeRegularFont (13.0f * scale), colour, (float) (int) (360.5f * scale));
}
