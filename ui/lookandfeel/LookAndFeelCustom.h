#pragma once

#include <vector>

#include "ui/foundations/ScalableLookAndFeel.h"
#include "ui/lookandfeel/RoundedShadowCache.h"

// The product's own look for the controls of its editor: bevelled dark push buttons that
// turn light blue when on, small translucent check boxes with FontAwesome ticks, white
// popup menus, dark rounded combo boxes and labels, Open Sans text, and rotary knobs drawn
// by one knob painter. Subclasses replace a few operations each.
class LookAndFeelCustom : public juce::ScalableLookAndFeel
{
public:
    LookAndFeelCustom();

    // Where the value arc of a knob starts: 0 at the lower-left end of the track (-140
    // degrees), 1 at the lower-right end (+140), 2 at the top (0).
    enum KnobMode { knobFromStart = 0, knobFromEnd = 1, knobFromCentre = 2 };

    // The colour ids and colours every instance sets at construction, in the order set.
    struct ColourSetting
    {
        int id;
        juce::Colour colour;
    };
    static const std::vector<ColourSetting>& colourTable();

    // c with n added to each of red, green and blue, limited to 0..255; alpha unchanged.
    static juce::Colour shade (juce::Colour c, int n);

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    std::unique_ptr<juce::DropShadower> createDropShadowerForComponent (juce::Component&) override;

    // Where a push button of this size centres its text: its face, above the bevel's foot
    // (pressed, the text moves down with the face).
    static juce::Rectangle<int> buttonTextArea (int width, int height, float scale, bool down);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    void drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;

    // The knob painter: shadow, glossy cap, track ring, value arc from the mode's start,
    // pointer, inner glows, rim and the slider's name, into (x, y, width, height) in the
    // slider's coordinates. Reads the slider's value itself; always spans -140..+140 deg.
    void drawKnob (juce::Graphics&, int x, int y, int width, int height, juce::Slider&, int mode);

    // The cap's sheen (when withSheen) and a 1-pixel rim ring over the ellipse of area.
    void drawKnobGloss (juce::Graphics&, bool withSheen, juce::Rectangle<float> area);

protected:
    // Built for owners that want the product's soft shadow on a component; no operation
    // here applies it.
    juce::DropShadowEffect shadowEffect;

private:
    RoundedShadowCache buttonShadows;
};
