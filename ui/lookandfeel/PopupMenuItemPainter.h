#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The popup-menu drawing shared by the framework's look-and-feels, which differ only in
// the sizes and colours of an item's parts.
struct PopupMenuItemPainter
{
    struct Style
    {
        int separatorInset;          // on both sides of the separator line
        juce::Colour separatorDark;  // the line, and
        juce::Colour separatorLight; // the highlight just below it
        juce::Font font;             // of the item text
        juce::Font shortcutFont;
        int iconInset;               // of the tick or icon inside the icon column
        float arrowAscent;           // of the unshrunk menu font; the submenu arrow is 0.6 of it
        int textRightMargin;         // between the text and the arrow or the right edge
    };

    struct Item
    {
        bool isSeparator = false;
        bool isActive = true;
        bool isHighlighted = false;
        bool isTicked = false;
        bool hasSubMenu = false;
        juce::String text;
        juce::String shortcutKeyText;
        const juce::Drawable* icon = nullptr;
        const juce::Colour* textColour = nullptr;
    };

    // An item in area (x, y, w, h): the highlight, a tick or the icon in a column of
    // min ((h - 2) * 5 / 4, w - 2) pixels at the left, the submenu triangle at the right,
    // the text between them and the shortcut right-aligned over it. A separator is an
    // etched line across the middle.
    static void drawItem (juce::Graphics&, juce::LookAndFeel_V4&, juce::Rectangle<int> area, const Item&, const Style&);

    // A scroll arrow of a menu too tall for the screen, fading the items below it.
    static void drawUpDownArrow (juce::Graphics&, const juce::LookAndFeel&, int width, int height, bool isScrollUpArrow);

    // The ideal size of a separator: half the standard item height (10 when that is 0).
    static void separatorSize (int standardMenuItemHeight, int& idealWidth, int& idealHeight);

    // The ideal size of a text item: 1.5 font heights high, the text wide plus twice that.
    static void textItemSize (const juce::String& text, const juce::Font& font, int& idealWidth, int& idealHeight);

private:
    static void drawSeparator (juce::Graphics&, juce::Rectangle<int> area, const Style&);
};
