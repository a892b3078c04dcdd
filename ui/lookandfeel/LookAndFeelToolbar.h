#pragma once

#include "ui/foundations/ScalableLookAndFeel.h"

// The editor toolbar's look: dark bevelled buttons with shadowed white text, the preset
// box in the same style, dark popup menus, labels and text editors, and white tips
// beside the mouse. Fonts, text offsets and corner radii follow scale.
class LookAndFeelToolbar : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelToolbar();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    void changeToggleButtonWidthToFitText (juce::ToggleButton&) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool enabled, bool highlighted, bool down) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    // Draws the box like a button and gives later menus the box's menu background.
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    // The tip beside the mouse (10.5 pixels right and down at scale 1), inside the parent area.
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // The font of button texts.
    virtual juce::Font getButtonFont();

    // The tip text centred and wrapped by words within 360 pixels at scale 1, at 13 pixels.
    juce::TextLayout buildTooltipLayout (const juce::String& text, juce::Colour colour) const;

    // The bevelled surface of every button, toggle and combo box of the toolbar: three
    // rounded layers shaded from colour, darker when pressed, faded when disabled.
    void drawToolbarButtonBackground (juce::Graphics&, bool pressed, bool enabled, juce::Colour colour, float width, float height) const;

    // The vertical text inset of a button: 0.3 of its height, at most 4 pixels.
    static int textInset (int height);

protected:
    // The text area of a button H pixels high and W wide: (1, k, W - 2, H - 2k).
    static juce::Rectangle<int> textArea (const juce::Component& button);

    // Text in colour over its shadow, which lies one pixel right of and below it.
    static void drawShadowedText (juce::Graphics&, const juce::String& text, juce::Rectangle<int> area,
                                  juce::Colour shadow, juce::Colour colour);

    // The text colour of a button by its toggle state, at half alpha when disabled.
    static juce::Colour buttonTextColour (const juce::Button&);

    // The A/B state buttons: "A" left and "B" right of the centre, one of them emphasised.
    void drawLetterPair (juce::Graphics&, juce::ToggleButton&, bool down, bool emphasiseA);
};
