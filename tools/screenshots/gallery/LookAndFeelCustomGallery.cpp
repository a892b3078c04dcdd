// The product look: push buttons, toggles, knobs in their three arc modes, labels, a combo
// box, a slider with its text box and a popup menu.

#include "Gallery.h"
#include "ui/lookandfeel/LookAndFeelCustom.h"
#include "ui/lookandfeel/LookAndFeelGRSlider.h"
#include "ui/lookandfeel/LookAndFeelInvertedSlider.h"

namespace
{
// Paints a button or toggle in a given state at (x, y) of the design grid.
template <typename Paint>
void atCell (juce::Graphics& g, float scale, int x, int y, Paint&& paint)
{
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (juce::roundToInt ((float) x * scale), juce::roundToInt ((float) y * scale));
    paint();
}

// A row of cells pitch design pixels apart, each painted in its own frame by a look at
// the scale.
juce::Image drawRow (int cells, int pitch, float scale, const std::function<void (LookAndFeelCustom&, juce::Graphics&, int)>& paintCell)
{
    LookAndFeelCustom lf;
    lf.scale = scale;
    return gallery::draw (cells * pitch + 10, 50, scale, [&] (juce::Graphics& g)
    {
        for (int i = 0; i < cells; ++i)
            atCell (g, scale, 10 + pitch * i, 10, [&] { paintCell (lf, g, i); });
    });
}

const GalleryRegistration buttons ("lookAndFeel_buttons", [] (float scale)
{
    struct State
    {
        const char* text;
        bool on, down, enabled;
    };
    static const State states[] = { { "Off", false, false, true }, { "On", true, false, true }, { "Down", false, true, true }, { "Disabled", true, false, false } };

    return drawRow (4, 110, scale, [scale] (LookAndFeelCustom& lf, juce::Graphics& g, int i)
    {
        juce::TextButton button (states[i].text);
        button.setLookAndFeel (&lf);
        button.setSize (juce::roundToInt (100.0f * scale), juce::roundToInt (30.0f * scale));
        button.setToggleState (states[i].on, juce::dontSendNotification);
        button.setEnabled (states[i].enabled);
        lf.drawButtonBackground (g, button, {}, false, states[i].down);
        lf.drawButtonText (g, button, false, states[i].down);
        button.setLookAndFeel (nullptr);
    });
});

// A toggle's box and label keep their pixel sizes at every UI scale.
const GalleryRegistration toggles ("lookAndFeel_toggles", [] (float scale)
{
    struct State
    {
        const char* text;
        int radioGroup;
        bool on, enabled;
    };
    static const State states[] = { { "Check", 0, false, true }, { "Check", 0, true, true }, { "Radio", 1, false, true },
                                    { "Radio", 1, true, true }, { "Disabled", 0, true, false } };

    return drawRow (5, 120, scale, [scale] (LookAndFeelCustom& lf, juce::Graphics& g, int i)
    {
        juce::ToggleButton toggle (states[i].text);
        toggle.setLookAndFeel (&lf);
        toggle.setRadioGroupId (states[i].radioGroup);
        toggle.setSize (juce::roundToInt (115.0f * scale), juce::roundToInt (30.0f * scale));
        toggle.setToggleState (states[i].on, juce::dontSendNotification);
        toggle.setEnabled (states[i].enabled);
        lf.drawToggleButton (g, toggle, false, false);
        toggle.setLookAndFeel (nullptr);
    });
});

// One row per knob mode, five values from 0 to 1 across.
const GalleryRegistration knobs ("lookAndFeel_knobs", [] (float scale)
{
    LookAndFeelCustom plain;
    LookAndFeelInvertedSlider inverted;
    LookAndFeelGRSlider centred;
    LookAndFeelCustom* looks[] = { &plain, &inverted, &centred };
    const char* names[] = { "Gain", "Depth", "GR" };
    const double values[] = { 0.0, 0.25, 0.5, 0.75, 1.0 };

    return gallery::draw (5 * 70 + 10, 3 * 70 + 10, scale, [&] (juce::Graphics& g)
    {
        for (int row = 0; row < 3; ++row)
        {
            looks[row]->scale = scale;
            for (int column = 0; column < 5; ++column)
            {
                juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
                knob.setLookAndFeel (looks[row]);
                knob.setName (names[row]);
                knob.setRange (0.0, 1.0);
                knob.setValue (values[column], juce::dontSendNotification);
                const auto size = juce::roundToInt (60.0f * scale);
                knob.setSize (size, size);
                atCell (g, scale, 10 + 70 * column, 10 + 70 * row, [&] {
                    g.reduceClipRegion (knob.getLocalBounds()); // as its parent would
                    knob.paintEntireComponent (g, true);
                });
                knob.setLookAndFeel (nullptr);
            }
        }
    });
});

// A label, an editable label, a combo box and sliders with their text boxes, laid out as
// an owner would at the scale.
const GalleryRegistration controls ("lookAndFeel_controls", [] (float scale)
{
    LookAndFeelCustom lf;
    lf.scale = scale;
    auto px = [scale] (float v) { return juce::roundToInt (v * scale); };

    juce::Component panel;
    panel.setSize (px (420), px (130));

    juce::Label label ({}, "Cutting level");
    label.setBounds (px (10), px (10), px (130), px (26));
    juce::Label editable ({}, "Side A");
    editable.setEditable (false, true);
    editable.setBounds (px (10), px (46), px (130), px (26));
    juce::Label disabled ({}, "Disabled");
    disabled.setEnabled (false);
    disabled.setBounds (px (10), px (82), px (130), px (26));

    juce::ComboBox combo;
    combo.addItem ("33 1/3 rpm", 1);
    combo.addItem ("45 rpm", 2);
    combo.setSelectedId (1, juce::dontSendNotification);
    combo.setBounds (px (150), px (10), px (130), px (26));

    juce::Slider linear (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
    linear.setRange (-12.0, 12.0, 0.1);
    linear.setValue (3.5, juce::dontSendNotification);
    linear.setTextBoxStyle (juce::Slider::TextBoxRight, false, px (64), px (20));
    linear.setBounds (px (150), px (50), px (130), px (26));

    juce::Slider rotary (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    rotary.setName ("Pitch");
    rotary.setRange (0.0, 1.0, 0.01);
    rotary.setValue (0.62, juce::dontSendNotification);
    rotary.setTextBoxStyle (juce::Slider::TextBoxBelow, false, px (64), px (20));
    rotary.setBounds (px (310), px (10), px (100), px (100));

    // Owners give the look to each control, which then makes its parts (text boxes) with it.
    const std::initializer_list<juce::Component*> children { &label, &editable, &disabled, &combo, &linear, &rotary };
    for (auto* c : children)
    {
        c->setLookAndFeel (&lf);
        panel.addAndMakeVisible (c);
    }

    auto image = gallery::snapshot (panel);
    for (auto* c : children)
        c->setLookAndFeel (nullptr);
    return image;
});

// The popup menu's background with a highlighted, a ticked, a disabled and a submenu item
// and a separator, at the item heights the look asks for.
const GalleryRegistration popupMenu ("lookAndFeel_popupMenu", [] (float scale)
{
    LookAndFeelCustom lf;
    lf.scale = scale;

    struct Item
    {
        const char* text;
        const char* shortcut;
        bool separator, active, highlighted, ticked, submenu;
    };
    const Item items[] = {
        { "Load preset", "Ctrl+O", false, true, false, false, false },
        { "Save preset", "Ctrl+S", false, true, true, false, false },
        { "", "", true, true, false, false, false },
        { "Mono cutting", "", false, true, false, true, false },
        { "Export", "", false, true, false, false, true },
        { "Not available", "", false, false, false, false, false },
    };

    const auto width = juce::roundToInt (240.0f * scale);
    std::vector<juce::Rectangle<int>> areas;
    int height = 4;
    for (const auto& item : items)
    {
        int w = 0, h = 0;
        lf.getIdealPopupMenuItemSize (item.text, item.separator, 0, w, h);
        areas.push_back ({ 0, height, width, h });
        height += h;
    }
    height += 4;

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    lf.drawPopupMenuBackground (g, width, height);
    for (size_t i = 0; i < std::size (items); ++i)
    {
        const auto& item = items[i];
        lf.drawPopupMenuItem (g, areas[i], item.separator, item.active, item.highlighted, item.ticked, item.submenu,
                              item.text, item.shortcut, nullptr, nullptr);
    }
    return image;
});
} // namespace
