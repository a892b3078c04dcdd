/*
 * Lays out and paints popup menu rows and scroll arrows, and computes the rows' ideal sizes. A row
 * is split from left to right into an icon column, the text and, for a submenu, an arrow. Sizes,
 * fonts and separator colours come from Style, the content from Item, and the other colours from
 * the look-and-feel passed in. It keeps no state of its own, but each call leaves its colour and
 * font set in the graphics context.
 */
#include "ui/lookandfeel/PopupMenuItemPainter.h"

void PopupMenuItemPainter::drawSeparator (juce::Graphics& g, juce::Rectangle<int> area, const Style& style)
{
    const auto h = juce::jmax (0, area.getHeight());
    // A height of 10 puts the dark line at 4 and the light one at 5. Heights of 0 and 1 give -1,
    // and the intersections below cut off whatever leaves the row.
    const auto t = juce::jmin (h / 2 - 1, h);
    const juce::Rectangle<int> line (area.getX() + style.separatorInset, area.getY() + t,
                                     juce::jmax (0, area.getWidth() - 2 * style.separatorInset), 1);

    g.setColour (style.separatorDark);
    g.fillRect (line.getIntersection (area));
    g.setColour (style.separatorLight);
    g.fillRect (line.translated (0, 1).getIntersection (area));
}

void PopupMenuItemPainter::drawItem (juce::Graphics& g, juce::LookAndFeel_V4& lf, juce::Rectangle<int> area,
                                     const Item& item, const Style& style)
{
    if (item.isSeparator)
    {
        drawSeparator (g, area, style);
        return;
    }

    auto colour = item.textColour != nullptr ? *item.textColour : lf.findColour (juce::PopupMenu::textColourId);
    const juce::Rectangle<int> r (area.getX() + 1, area.getY() + 1,
                                  juce::jmax (0, area.getWidth() - 2), juce::jmax (0, area.getHeight() - 2));

    if (item.isHighlighted)
    {
        g.setColour (lf.findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        // The highlight colour also replaces an item's own text colour.
        colour = lf.findColour (juce::PopupMenu::highlightedTextColourId);
    }

    g.setColour (colour);

    // This has to follow setColour, because a new colour would replace the opacity.
    if (! item.isActive)
        g.setOpacity (0.3f);

    g.setFont (style.font);

    // The icon column is 5/4 of the row's inner height, for example 27 wide for 22 high. It is
    // reserved even without an icon, so the texts of all rows line up.
    const auto iconWidth = juce::jmin (r.getHeight() * 5 / 4, r.getWidth());
    const auto k = style.iconInset;
    const juce::Rectangle<int> iconBox (r.getX() + k, r.getY() + k,
                                        juce::jmax (0, iconWidth - 2 * k), juce::jmax (0, r.getHeight() - 2 * k));

    // An icon takes the place of the tick when an item has both. It is shrunk to fit the box but
    // never enlarged.
    if (item.icon != nullptr)
    {
        item.icon->drawWithin (g, iconBox.toFloat(),
                               juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (item.isTicked)
    {
        const auto tick = lf.getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconBox.toFloat(), true));
    }

    auto remaining = r.getWidth() - iconWidth;

    if (item.hasSubMenu)
    {
        // The arrow follows the font: an ascent of 12 gives a = 7.2, so the arrow is 7.2 high and
        // 4.32 wide in a column of 7 pixels.
        const auto a = 0.6f * style.arrowAscent;
        const auto arrowWidth = juce::jmin ((int) a, remaining);
        const auto ax = (float) (r.getRight() - arrowWidth);
        const auto cy = (float) (r.getY() + r.getHeight() / 2);

        juce::Path arrow;
        arrow.addTriangle (ax, cy - a / 2.0f, ax, cy + a / 2.0f, ax + 0.6f * a, cy);
        g.fillPath (arrow);
        remaining -= arrowWidth;
    }

    // The text and the shortcut share this area, one from the left and the other from the right.
    const juce::Rectangle<int> textArea (r.getX() + iconWidth, r.getY(),
                                         juce::jmax (0, remaining - style.textRightMargin), r.getHeight());
    g.drawFittedText (item.text, textArea, juce::Justification::centredLeft, 1);

    if (item.shortcutKeyText.isNotEmpty())
    {
        g.setFont (style.shortcutFont);
        g.drawText (item.shortcutKeyText, textArea, juce::Justification::centredRight, true);
    }
}

void PopupMenuItemPainter::drawUpDownArrow (juce::Graphics& g, const juce::LookAndFeel& lf, int width, int height, bool isScrollUpArrow)
{
    const auto background = lf.findColour (juce::PopupMenu::backgroundColourId);
    const auto w = (float) width;
    const auto h = (float) height;

    // The background is solid at mid-height and fades out towards the bottom for the up arrow or
    // the top for the down arrow, so the row blends into the items beside it.
    g.setGradientFill (juce::ColourGradient (background, 0.0f, 0.5f * h,
                                             background.withAlpha (0.0f), 0.0f, isScrollUpArrow ? h : 0.0f, false));
    g.fillRect (1, 1, width - 2, height - 2);

    // y1 is the base and y2 the tip. For h = 20 the up arrow has its base at 12 and its tip at 6,
    // and is 12 wide.
    const auto y1 = isScrollUpArrow ? 0.6f * h : 0.3f * h;
    const auto y2 = isScrollUpArrow ? 0.3f * h : 0.6f * h;

    juce::Path arrow;
    arrow.addTriangle (w / 2.0f - 0.3f * h, y1, w / 2.0f + 0.3f * h, y1, w / 2.0f, y2);
    g.setColour (lf.findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x7f));
    g.fillPath (arrow);
}

void PopupMenuItemPainter::separatorSize (int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    idealWidth = 50;
    // A standard height of 24 gives 12; zero or a negative height means none was set, and 10 is
    // used.
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
}

void PopupMenuItemPainter::textItemSize (const juce::String& text, const juce::Font& font, int& idealWidth, int& idealHeight)
{
    idealHeight = juce::roundToInt (font.getHeight() * 1.5f);
    // Two row heights are added for the icon column, margin and arrow. With a 14-pixel font the
    // row is 21 high, and a text 100 wide asks for 142. The shortcut text is not measured.
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * idealHeight;
}
