// The framework's popup menus, tips, toolbar buttons, combo slider, text editor and LEDs.

#include "Gallery.h"
#include "ui/controls/BetterTextEditor.h"
#include "ui/controls/ComboSlider.h"
#include "ui/foundations/EmbeddedFonts.h"
#include "ui/controls/LEDComponent.h"
#include "ui/lookandfeel/LookAndFeelContextMenu.h"
#include "ui/lookandfeel/LookAndFeelToolbar.h"
#include "ui/lookandfeel/LookAndFeelToolbarAB.h"
#include "ui/lookandfeel/LookAndFeelToolbarBA.h"
#include "ui/lookandfeel/LookAndFeelToolbarSymbol.h"

namespace
{
// One entry of the sample menu, holding what drawMenu passes to the look and feel. The kind picks
// the paint call; headers and separators stop their initialisers at the shortcut, so their flags
// keep the defaults.
struct MenuRow
{
    enum Kind { header, item, separator } kind;
    juce::String text;
    juce::String shortcut;
    bool active = true, highlighted = false, ticked = false, subMenu = false;
};

MenuRow header (const char* text) { return { MenuRow::header, text, {} }; }
MenuRow separator() { return { MenuRow::separator, {}, {} }; }
// The defaults describe a plain, enabled row, so a table entry spells out its arguments only up to
// the last one that differs. The four flags are filled by position and share one type, so a
// swapped order here or in MenuRow would still compile.
MenuRow item (const char* text, const char* shortcut = "", bool active = true, bool highlighted = false, bool ticked = false, bool subMenu = false)
{
    return { MenuRow::item, text, shortcut, active, highlighted, ticked, subMenu };
}

const MenuRow menuRows[] = {
    header ("Presets"),
    item ("Default", "", true, false, true),
    item ("Bright master", "", true, true),
    item ("Save as user preset...", "Ctrl+S"),
    separator(),
    header ("State"),
    item ("Copy state", "Ctrl+C"),
    item ("Paste state", "Ctrl+V", false),
    item ("Paste state (highlighted, inactive)", "", false, true),
    item ("UI scale", "", true, false, false, true),
    item ("Help mode", "", true, true, true, true),
};

// A popup menu as JUCE lays it out: a 2-pixel border, then each row at its ideal height.
juce::Image drawMenu (juce::LookAndFeel_V4& lf, float scale)
{
    // Not multiplied by scale, so the border stays 2 pixels wide at every scale.
    const int border = 2;
    int width = 0, height = 2 * border;
    std::vector<int> heights;

    // The first pass only measures, because the image needs its final size before anything is
    // painted. The widest row sets the common width, and the heights are kept by index for the
    // second pass.
    for (const auto& row : menuRows)
    {
        int w = 0, h = 0;
        // The 0 is the standard item height, which in JUCE means that none is imposed and the look
        // and feel chooses. w and h come back through references.
        lf.getIdealPopupMenuItemSize (row.text, row.kind == MenuRow::separator, 0, w, h);
        // The measuring call is not given the shortcut, so it cannot allow for its length. Each
        // row gets 60 design units more, for example 90 pixels at scale 1.5.
        width = juce::jmax (width, w + juce::roundToInt (60.0f * scale));
        heights.push_back (h);
        height += h;
    }

    juce::Image image (juce::Image::ARGB, width + 2 * border, height, true);
    juce::Graphics g (image);
    lf.drawPopupMenuBackground (g, image.getWidth(), image.getHeight());

    int y = border;
    for (size_t i = 0; i < heights.size(); ++i)
    {
        const auto& row = menuRows[i];
        // Each row gets the common width, however short its own text, so a highlight or a
        // separator spans the whole menu.
        const juce::Rectangle<int> area (border, y, width, heights[i]);

        // Headers are measured like the other rows but have their own paint call. Separators go
        // through the item call with their flag set; its two null arguments are the icon and the
        // text colour, which no row here overrides.
        if (row.kind == MenuRow::header)
            lf.drawPopupMenuSectionHeader (g, area, row.text);
        else
            lf.drawPopupMenuItem (g, area, row.kind == MenuRow::separator, row.active, row.highlighted, row.ticked,
                                  row.subMenu, row.text, row.shortcut, nullptr, nullptr);
        y += heights[i];
    }

    return image;
}

// The type must derive from LookAndFeel_V4 and have a public scale. It is set before drawMenu
// starts, so that measuring and painting work with the same value.
template <typename LookAndFeel>
juce::Image menuAt (float scale)
{
    LookAndFeel lf;
    lf.scale = scale;
    return drawMenu (lf, scale);
}

const GalleryRegistration contextMenu ("menus_contextMenu", [] (float scale) { return menuAt<LookAndFeelContextMenu> (scale); });
const GalleryRegistration toolbarMenu ("menus_toolbarMenu", [] (float scale) { return menuAt<LookAndFeelToolbar> (scale); });

const GalleryRegistration tooltips ("menus_tooltips", [] (float scale)
{
    const juce::String tip ("Copies every setting of the current state into the other one. The other state is overwritten.");
    LookAndFeelContextMenu menu;
    menu.scale = scale;
    LookAndFeelToolbar toolbar;
    toolbar.scale = scale;

    // Only the sizes of these bounds are used: withPosition replaces the positions below, so the
    // empty mouse position does not matter.
    const auto menuTip = menu.getTooltipBounds (tip, {}, { 0, 0, 2000, 2000 });
    const auto toolbarTip = toolbar.getTooltipBounds (tip, {}, { 0, 0, 2000, 2000 });
    const auto gap = juce::roundToInt (10.0f * scale);

    // The tips are measured in scaled pixels, but draw takes design units and the scale, hence the
    // division. Across there are three gaps: left, middle and right. With tips 300 and 260 wide at
    // scale 2, the width is (560 + 60) / 2 = 310.
    return gallery::draw (juce::roundToInt ((float) (menuTip.getWidth() + toolbarTip.getWidth() + 3 * gap) / scale),
                          juce::roundToInt ((float) (juce::jmax (menuTip.getHeight(), toolbarTip.getHeight()) + 2 * gap) / scale),
                          scale, [&] (juce::Graphics& g)
    {
        // A tip fills whatever it is given, as its window clips it.
        auto at = [&g] (juce::Rectangle<int> area, const std::function<void()>& paint)
        {
            // Restores the origin and clip afterwards, so the second tip is not placed relative to
            // the first. The clip starts at 0, 0 because the origin has already moved.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (area.getPosition());
            g.reduceClipRegion (0, 0, area.getWidth(), area.getHeight());
            paint();
        };
        at (menuTip.withPosition (gap, gap), [&] { menu.drawTooltip (g, tip, menuTip.getWidth(), menuTip.getHeight()); });
        at (toolbarTip.withPosition (menuTip.getWidth() + 2 * gap, gap),
            [&] { toolbar.drawTooltip (g, tip, toolbarTip.getWidth(), toolbarTip.getHeight()); });
    });
});

// One toolbar button of each kind and state, in rows: text buttons, toggles, symbols, A/B.
const GalleryRegistration toolbarButtons ("menus_toolbarButtons", [] (float scale)
{
    // These outlive all the buttons below, which only hold a pointer to them.
    LookAndFeelToolbar toolbar;
    LookAndFeelToolbarSymbol symbol;
    LookAndFeelToolbarAB ab;
    LookAndFeelToolbarBA ba;
    for (juce::ScalableLookAndFeel* lf : std::initializer_list<juce::ScalableLookAndFeel*> { &toolbar, &symbol, &ab, &ba })
        lf->scale = scale;

    const int w = juce::roundToInt (60.0f * scale), h = juce::roundToInt (28.0f * scale);
    const int cell = juce::roundToInt (70.0f * scale), row = juce::roundToInt (38.0f * scale), pad = juce::roundToInt (8.0f * scale);

    // Seven columns suit the longest row, the symbols. The size is in design units, 498 by 160,
    // whereas cell, row and pad are already scaled pixels.
    return gallery::draw (7 * 70 + 8, 4 * 38 + 8, scale, [&] (juce::Graphics& g)
    {
        auto at = [&] (int column, int line, const std::function<void()>& paint)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (pad + column * cell, pad + line * row);
            paint();
        };

        // Text buttons: normal, pressed, disabled.
        for (int i = 0; i < 3; ++i)
        {
            juce::TextButton button ("A > B");
            // Has to come before findColour below, which falls back to the button's look and feel
            // for a colour that the button does not set itself.
            button.setLookAndFeel (&toolbar);
            button.setSize (w, h);
            button.setEnabled (i != 2);
            at (i, 0, [&] {
                // The look and feel is called directly, so the pressed state comes from the last
                // argument and not from the mouse.
                toolbar.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), false, i == 1);
                toolbar.drawButtonText (g, button, false, i == 1);
            });
            // A component does not own its look and feel, so the link is cut before either of them
            // is destroyed.
            button.setLookAndFeel (nullptr);
        }

        // Plain toggles: off, on, disabled.
        for (int i = 0; i < 3; ++i)
        {
            juce::ToggleButton toggle ("Sync");
            toggle.setLookAndFeel (&toolbar);
            toggle.setSize (w, h);
            toggle.setToggleState (i == 1, juce::dontSendNotification);
            toggle.setEnabled (i != 2);
            at (i, 1, [&] { toolbar.drawToggleButton (g, toggle, false, false); });
            toggle.setLookAndFeel (nullptr);
        }

        // Symbols: undo, redo, help, settings, previous and next preset, and a pressed one.
        const int symbols[] = { 0xf060, 0xf061, 0xf059, 0xf013, 0xf0d8, 0xf0d7, 0xf013 };
        // The limit must match the length of symbols. Indices 3 and 6 hold the same code point, so
        // the last cell shows that symbol pressed beside its normal form.
        for (int i = 0; i < 7; ++i)
        {
            juce::ToggleButton toggle (juce::String::charToString ((juce::juce_wchar) symbols[i]));
            toggle.setLookAndFeel (&symbol);
            toggle.setSize (juce::roundToInt (30.0f * scale), h);
            at (i, 2, [&] { symbol.drawToggleButton (g, toggle, false, i == 6); });
            toggle.setLookAndFeel (nullptr);
        }

        // A/B and B/A, enabled and disabled.
        for (int i = 0; i < 4; ++i)
        {
            // The cast gives both branches one type, so the reference binds to either object
            // without a copy. Columns 0 to 3 come out as A/B enabled, B/A enabled, A/B disabled
            // and B/A disabled.
            auto& lf = i % 2 == 0 ? static_cast<LookAndFeelToolbar&> (ab) : ba;
            juce::ToggleButton toggle ("AB");
            toggle.setLookAndFeel (&lf);
            toggle.setSize (w, h);
            toggle.setEnabled (i < 2);
            at (i, 3, [&] { lf.drawToggleButton (g, toggle, false, false); });
            toggle.setLookAndFeel (nullptr);
        }
    });
});

// The preset box and a combo slider in the toolbar's look, and a name field.
const GalleryRegistration controls ("menus_comboAndTextEditor", [] (float scale)
{
    LookAndFeelToolbar lf;
    lf.scale = scale;

    juce::Component panel;
    panel.setSize (juce::roundToInt (420.0f * scale), juce::roundToInt (48.0f * scale));

    ComboSlider combo;
    combo.setLookAndFeel (&lf);
    // JUCE keeps item ID 0 for "nothing selected", so the IDs run from 1. The names get 1, 2 and
    // 3, and selecting 2 below shows "Bright master".
    for (auto name : { "Default", "Bright master", "Warm lacquer" })
        combo.addItem (name, combo.getNumItems() + 1);
    combo.setSelectedId (2, juce::dontSendNotification);
    // Scales position and size together: at 1.5 the box becomes 15, 15, 270, 42.
    combo.setBounds (juce::Rectangle<int> (10, 10, 180, 28) * scale);
    panel.addAndMakeVisible (combo);

    BetterTextEditor editor;
    editor.setLookAndFeel (&lf);
    // A JUCE text editor applies its font to text added afterwards, so this precedes setText.
    editor.setFont (makeRegularFont (14.0f * scale));
    editor.setJustification (juce::Justification::centredLeft);
    editor.setText ("My lacquer preset");
    editor.setBounds (juce::Rectangle<int> (210, 11, 200, 26) * scale);
    panel.addAndMakeVisible (editor);

    // Taken while the look and feel is still attached; detaching first would change how both
    // controls are drawn.
    auto image = gallery::snapshot (panel);
    combo.setLookAndFeel (nullptr);
    editor.setLookAndFeel (nullptr);
    return image;
});

// The unlit lamp, then each colour at full and half level.
const GalleryRegistration leds ("menus_leds", [] (float scale)
{
    const int cell = LEDComponent::getCellSize (scale);
    const int gap = juce::roundToInt (6.0f * scale);

    juce::Component panel;
    // Eleven cells with a gap before, between and after them make 12 gaps across.
    panel.setSize (11 * (cell + gap) + gap, cell + 2 * gap);

    // The panel does not own its children. Declared after it, the lamps are destroyed first and
    // leave a panel that still exists.
    std::vector<std::unique_ptr<LEDComponent>> lamps;
    for (int i = 0; i < 11; ++i)
    {
        auto lamp = std::make_unique<LEDComponent>();
        lamp->setScale (scale);
        // Lamps go in pairs: i = 1 and 2 give colour 0, and i = 9 and 10 give colour 4, the odd
        // one at full level. For i = 0, -1 / 2 truncates to 0, so the unlit lamp also has a valid
        // index.
        lamp->colourIndex = (i - 1) / 2;
        lamp->level = i == 0 ? 0.0f : (i % 2 == 1 ? 1.0f : 0.5f);
        lamp->setBounds (gap + i * (cell + gap), gap, cell, cell);
        panel.addAndMakeVisible (*lamp);
        lamps.push_back (std::move (lamp));
    }

    return gallery::snapshot (panel);
});
} // namespace
