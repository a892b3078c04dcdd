// The product's look-and-feel variants: naked and symbol buttons, symbol toggles and
// labels, icon buttons, the list look and the three label sizes, in their states.

#include "Gallery.h"
#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/LookAndFeelCustomSymbol.h"
#include "ui/lookandfeel/LookAndFeelDiscIconButton.h"
#include "ui/lookandfeel/LookAndFeelHugeLabel.h"
#include "ui/lookandfeel/LookAndFeelLargeLabel.h"
#include "ui/lookandfeel/LookAndFeelList.h"
#include "ui/lookandfeel/LookAndFeelMicroscopeIconButton.h"
#include "ui/lookandfeel/LookAndFeelNakedButton.h"
#include "ui/lookandfeel/LookAndFeelNakedButtonSymbol.h"
#include "ui/lookandfeel/LookAndFeelSmallLabel.h"

namespace
{
// Wraps one code point in a string. The codes used here lie in Unicode's private use area, where
// the shape drawn depends wholly on the font, so these texts need a look that draws with a
// matching symbol font.
juce::String glyph (int codePoint)
{
    return juce::String::charToString ((juce::juce_wchar) codePoint);
}

// Controls in captioned rows, laid out at a UI scale, painted as one picture.
class Board : public juce::Component
{
public:
    // Rows and widths are counted in design pixels throughout; scaled turns them into real ones at
    // the last moment.
    Board (float uiScale, int designWidth) : s (uiScale), width (designWidth) {}

    // Starts a row of controls of the given design height under the previous one.
    void row (const juce::String& caption, int height)
    {
        // y stands at the top of the previous row's controls, so this moves past them and one gap.
        // With rows 30 and 28 high, the first caption is at 2 and its controls at 18; the second
        // caption is at 18 + 30 + 8 = 56 and its controls at 72. Before the first row rowHeight is
        // 0 and nothing is added.
        y += rowHeight + (rowHeight > 0 ? gap : 0);
        captions.push_back ({ caption, y });
        y += captionHeight;
        x = margin;
        rowHeight = height;
    }

    // Adds a control of the given design width to the current row, drawn by lf.
    template <typename Control>
    Control& add (std::unique_ptr<Control> control, int designWidth, juce::LookAndFeel& lf)
    {
        // The reference is taken before the pointer moves into owned. The object itself stays put,
        // so the caller can go on to call setState, setEditable or setColour on the real control
        // type.
        auto& c = *control;
        c.setLookAndFeel (&lf);
        // row must have been called first, since it sets y and rowHeight. Nothing wraps, so a row
        // has to fit the board: three controls 130 wide start at 10, 148 and 286 and end at 416 of
        // 420.
        c.setBounds (scaled (x), scaled (y), scaled (designWidth), scaled (rowHeight));
        addAndMakeVisible (c);
        x += designWidth + gap;
        owned.push_back (std::move (control));
        return c;
    }

    juce::Image render()
    {
        // The height is known only after the last row, where y is the top of that row's controls.
        // Call render once all controls are added.
        setSize (scaled (width), scaled (y + rowHeight + margin));
        return gallery::snapshot (*this);
    }

    void paint (juce::Graphics& g) override
    {
        g.setFont (makeRegularFont (11.0f * s));
        g.setColour (juce::Colour (0xff8c8c8c));
        // The stored tops are design pixels and are scaled here. The board paints the captions
        // itself, so they do not depend on the looks being pictured.
        for (const auto& [text, top] : captions)
            g.drawText (text, scaled (margin), scaled (top), scaled (width - 2 * margin), scaled (captionHeight),
                        juce::Justification::centredLeft);
    }

    ~Board() override
    {
        // The looks belong to the callers, who declare them before the board so that they outlive
        // it. The controls let go of them here, before owned deletes the controls.
        for (auto& c : owned)
            c->setLookAndFeel (nullptr);
    }

private:
    int scaled (int v) const { return juce::roundToInt ((float) v * s); }

    static constexpr int margin = 10, gap = 8, captionHeight = 16;
    const float s;
    const int width;
    // y starts one gap short of the margin, at 2, and a rowHeight of 0 marks that there is no row
    // yet.
    int x = margin, y = margin - gap, rowHeight = 0;
    std::vector<std::pair<juce::String, int>> captions;
    // A JUCE component does not delete its children, so the board keeps them alive here.
    std::vector<std::unique_ptr<juce::Component>> owned;
};

std::unique_ptr<juce::TextButton> button (const juce::String& text, bool on = false, bool enabled = true)
{
    auto b = std::make_unique<juce::TextButton> (text);
    b->setToggleState (on, juce::dontSendNotification);
    b->setEnabled (enabled);
    return b;
}

std::unique_ptr<juce::ToggleButton> toggle (const juce::String& text, bool on, bool enabled = true, int radioGroup = 0)
{
    auto t = std::make_unique<juce::ToggleButton> (text);
    // The button has no parent yet, so neither its state nor its group can switch off another
    // button. Group 0 means no group.
    t->setToggleState (on, juce::dontSendNotification);
    t->setRadioGroupId (radioGroup, juce::dontSendNotification);
    t->setEnabled (enabled);
    return t;
}

std::unique_ptr<juce::Label> label (const juce::String& text, bool enabled = true,
                                    juce::Justification justification = juce::Justification::centredLeft)
{
    auto l = std::make_unique<juce::Label> (juce::String(), text);
    l->setJustificationType (justification);
    l->setEnabled (enabled);
    return l;
}

std::unique_ptr<juce::ComboBox> comboBox (const juce::String& selected)
{
    auto box = std::make_unique<juce::ComboBox>();
    // Ids count from 1, because JUCE keeps 0 for no selection.
    box->addItemList ({ "Stereo", "Mono", "Mid/side" }, 1);
    // setText selects the item whose text matches; any other text would be shown with no item
    // selected.
    box->setText (selected, juce::dontSendNotification);
    return box;
}

// A button takes its hover and press state from the mouse when it is added to its parent,
// so a pictured state is forced afterwards.
const auto down = juce::Button::buttonDown;
const auto over = juce::Button::buttonOver;

const GalleryRegistration naked ("lookAndFeelVariants_naked", [] (float scale)
{
    LookAndFeelNakedButton lf;
    LookAndFeelNakedButtonSymbol symbols;
    lf.scale = symbols.scale = scale;

    Board board (scale, 420);
    board.row ("naked buttons: normal, hovered, pressed, long text", 30);
    board.add (button ("Store"), 80, lf);
    board.add (button ("Recall"), 80, lf).setState (over);
    board.add (button ("Reset"), 80, lf).setState (down);
    // Narrower than the other three although its text is the longest, to picture a text that does
    // not fit easily.
    board.add (button ("Clear all markers"), 60, lf);
    board.row ("naked labels: enabled, disabled, editable", 28);
    board.add (label ("Side A"), 120, lf);
    board.add (label ("Side B", false), 120, lf);
    board.add (label ("Take 3"), 120, lf).setEditable (true);
    board.row ("naked combo box", 26);
    board.add (comboBox ("Mid/side"), 160, lf);
    board.row ("naked symbol buttons: normal, hovered, pressed", 30);
    board.add (button (glyph (0xf00d)), 40, symbols);
    board.add (button (glyph (0xf021)), 40, symbols).setState (over);
    board.add (button (glyph (0xf0c7)), 40, symbols).setState (down);
    board.add (button (glyph (0xf1f8)), 40, symbols);
    return board.render();
});

const GalleryRegistration symbolButtons ("lookAndFeelVariants_symbolButtons", [] (float scale)
{
    LookAndFeelCustomSymbol lf;
    lf.scale = scale;

    Board board (scale, 420);
    board.row ("symbol buttons: normal, hovered, pressed, on, disabled", 34);
    board.add (button (glyph (0xf00d)), 44, lf);
    board.add (button (glyph (0xf021)), 44, lf).setState (over);
    board.add (button (glyph (0xf0c7)), 44, lf).setState (down);
    board.add (button (glyph (0xf0e7), true), 44, lf);
    board.add (button (glyph (0xf1f8), false, false), 44, lf);
    board.row ("taller symbol buttons", 48);
    board.add (button (glyph (0xf048)), 60, lf);
    board.add (button (glyph (0xf051)), 60, lf);
    board.add (button (glyph (0xf067), true), 60, lf);
    return board.render();
});

const GalleryRegistration symbolToggles ("lookAndFeelVariants_symbolToggles", [] (float scale)
{
    LookAndFeelCustomSymbol lf;
    lf.scale = scale;

    Board board (scale, 420);
    board.row ("symbol toggles: off, on, hovered, pressed, disabled on", 26);
    board.add (toggle (glyph (0xf00d), false), 60, lf);
    board.add (toggle (glyph (0xf021), true), 60, lf);
    board.add (toggle (glyph (0xf0c7), false), 60, lf).setState (over);
    board.add (toggle (glyph (0xf0c7), true), 60, lf).setState (down);
    board.add (toggle (glyph (0xf072), true, false), 60, lf);
    board.row ("symbol toggles with a transparent on colour: off, on", 26);
    // The colour is set on the toggle itself, where JUCE looks before it asks the look. Colour ids
    // are plain numbers, so a TextButton id can be set on a ToggleButton; whether it has an effect
    // is up to the look.
    for (bool on : { false, true })
        board.add (toggle (glyph (0xf07e), on), 60, lf).setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    board.row ("symbol labels: enabled, disabled", 30);
    for (int code : { 0xf041, 0xf0ad, 0xf0e7, 0xf10c })
        board.add (label (glyph (code), true, juce::Justification::centred), 36, lf);
    board.add (label (glyph (0xf1f8), false, juce::Justification::centred), 36, lf);
    return board.render();
});

const GalleryRegistration iconButtons ("lookAndFeelVariants_iconButtons", [] (float scale)
{
    LookAndFeelMicroscopeIconButton microscope;
    LookAndFeelDiscIconButton disc;
    microscope.scale = disc.scale = scale;

    Board board (scale, 520);
    board.row ("microscope, 40 high: normal, hovered, pressed, on", 40);
    board.add (button ("Microscope"), 120, microscope);
    board.add (button ("Microscope"), 120, microscope).setState (over);
    board.add (button ("Microscope"), 120, microscope).setState (down);
    board.add (button ("Microscope", true), 120, microscope);
    board.row ("disc, 44 high: normal, on, disabled, hovered", 44);
    board.add (button ("Disc"), 120, disc);
    board.add (button ("Disc", true), 120, disc);
    board.add (button ("Disc", false, false), 120, disc);
    board.add (button ("Disc side B"), 120, disc).setState (over);
    // Puts both looks side by side at one height, so that their icons can be compared.
    board.row ("both, 52 high", 52);
    board.add (button ("Microscope"), 120, microscope);
    board.add (button ("Disc"), 120, disc);
    return board.render();
});

const GalleryRegistration list ("lookAndFeelVariants_list", [] (float scale)
{
    LookAndFeelList lf;
    lf.scale = scale;

    Board board (scale, 420);
    board.row ("list check boxes: off, on, disabled on", 30);
    board.add (toggle ("Mono", false), 130, lf);
    board.add (toggle ("Limiter", true), 130, lf);
    board.add (toggle ("Dither", true, false), 130, lf);
    board.row ("list radio buttons: off, on", 30);
    // Both toggles join group 1, and just one of them is on, as a radio group requires.
    board.add (toggle ("33 rpm", false, true, 1), 130, lf);
    board.add (toggle ("45 rpm", true, true, 1), 130, lf);
    board.row ("list labels: enabled, disabled; combo box", 26);
    board.add (label ("Groove pitch"), 130, lf);
    board.add (label ("Land", false), 100, lf);
    board.add (comboBox ("Stereo"), 150, lf);
    return board.render();
});

const GalleryRegistration labels ("lookAndFeelVariants_labels", [] (float scale)
{
    LookAndFeelHugeLabel huge;
    LookAndFeelLargeLabel large;
    LookAndFeelSmallLabel small;
    // The board scales positions and captions but never touches a look's scale, so each look has
    // to be given the same one.
    huge.scale = large.scale = small.scale = scale;

    Board board (scale, 420);
    board.row ("huge label", 120);
    board.add (label ("45", true, juce::Justification::centred), 180, huge);
    board.add (label ("33", false, juce::Justification::centred), 180, huge);
    board.row ("large labels: enabled, disabled", 28);
    board.add (label ("Cutting level"), 190, large);
    board.add (label ("Cutting level", false), 190, large);
    board.row ("small labels: enabled, disabled, squeezed", 24);
    board.add (label ("Lathe speed"), 120, small);
    board.add (label ("Lathe speed", false), 120, small);
    // The longest text of the row, in 150 design pixels, gives the squeezed case.
    board.add (label ("Spiral pitch between bands"), 150, small);
    return board.render();
});
} // namespace
