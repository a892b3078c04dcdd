#pragma once

#include "ui/foundations/ScalableLookAndFeel.h"

// The look of the in-editor overlays, of the dialog window that hosts one and of the
// alert boxes they raise: light grey surfaces with white bevels and faint shadows,
// vertical grey gradients, corner radii that follow scale, dark popup menus with white
// text, and a title bar with a bold dark title and a thin black close cross. Every font
// made without a typeface of its own is Open Sans Regular.
class LookAndFeelOverlay : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelOverlay();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    std::unique_ptr<juce::DropShadower> createDropShadowerForComponent (juce::Component&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    void changeToggleButtonWidthToFitText (juce::ToggleButton&) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool enabled, bool highlighted, bool down) override;

    // An alert window drawn by this look-and-feel, with the buttons and their keys: one
    // button answers Escape and Return; of two, the first answers Return and the second
    // Escape; of three, the third answers Escape. With two or three buttons the first
    // letters of the first two also press them, unless both are the same letter.
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    // The library's title font, grown with the scale like the message below it.
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    // The whole box is an overlay box, pressed while the popup opens.
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    // The tip's size from its layout, placed at the position the tooltip window gives
    // and kept inside the parent area.
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    // Only the close button exists: a thin black cross.
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                        int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    // The font of button texts.
    virtual juce::Font getButtonFont();

    // The overlay's button-like box at (x, y, w, h): a faint shadow, a white bevel and a
    // vertical grey gradient, darker when down, lighter when highlighted, at half
    // opacity when disabled.
    virtual void drawOverlayBox (juce::Graphics&, bool highlighted, bool down, bool enabled,
                                 float x, float y, float w, float h);

    // The tip text left-aligned and wrapped by words within 300 pixels (scaled).
    juce::TextLayout buildTooltipLayout (const juce::String& text, juce::Colour colour) const;

protected:
    // A label's background (when fillBackground), then its text in the label font and
    // textColour unless it is being edited, and a frame in the current colour: black
    // around the text, the outline colour while an enabled label is edited.
    void drawFramedLabel (juce::Graphics&, juce::Label&, bool fillBackground, juce::Colour textColour,
                          float minimumHorizontalScale);
};
