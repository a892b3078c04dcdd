// The overlay look-and-feel family: alert box, overlay boxes, the dialog title bar, tick
// boxes, text editors, buttons, titles and tips, on the overlays' light grey surface.

#include "Gallery.h"
#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/LfBubbleTextEditor.h"
#include "ui/lookandfeel/LfTextEditor.h"
#include "ui/lookandfeel/LookAndFeelBigLabel.h"
#include "ui/lookandfeel/LookAndFeelOverlay.h"
#include "ui/lookandfeel/LookAndFeelOverlayButton.h"
#include "ui/lookandfeel/LookAndFeelOverlayCheckbox.h"
#include "ui/lookandfeel/LookAndFeelOverlaySymbol.h"

#include <memory>

namespace
{
const juce::Colour surface { 0xffeeeeee };

// Gives a one-character string, so a symbol can be passed wherever a button takes its text. The
// callers pass code points from Unicode's private use area, so what appears depends on the font
// the look draws with.
juce::String glyph (int codePoint) { return juce::String::charToString ((juce::juce_wchar) codePoint); }

// The look-and-feels of one overlay at one scale. The overlay look is the default while
// a picture is taken, as the editor makes it.
struct Looks
{
    // Declare a Looks ahead of the controls in each picture: locals are destroyed in reverse
    // order, so the controls then go while their looks still exist. JUCE asserts when a
    // look-and-feel is destroyed while components still refer to it.
    explicit Looks (float scale)
    {
        for (auto* lf : std::initializer_list<juce::ScalableLookAndFeel*> { &overlay, &textEditor, &bubble, &checkbox,
                                                                             &symbol, &button, &bigLabel })
            lf->scale = scale;
        // The default is process-wide and also serves child components that neither have a look of
        // their own nor inherit one from a parent.
        juce::LookAndFeel::setDefaultLookAndFeel (&overlay);
    }

    // Passing null makes JUCE fall back to its built-in look. The body runs before the members are
    // destroyed, so the default never points at a dead overlay; a second Looks alive at the same
    // time would lose its default here too.
    ~Looks() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    LookAndFeelOverlay overlay;
    LfTextEditor textEditor;
    LfBubbleTextEditor bubble;
    LookAndFeelOverlayCheckbox checkbox;
    LookAndFeelOverlaySymbol symbol;
    LookAndFeelOverlayButton button;
    LookAndFeelBigLabel bigLabel;
};

// A panel of controls placed at design coordinates times the scale; it releases the
// controls' look-and-feels before the looks go.
struct Panel : juce::Component
{
    Panel (int width, int height, float s) : scale (s) { setSize (juce::roundToInt ((float) width * s), juce::roundToInt ((float) height * s)); }

    ~Panel() override
    {
        for (auto& c : owned)
            c->setLookAndFeel (nullptr);
    }

    // Takes ownership, and sets the look before the bounds so that any layout done on resizing
    // already uses it. The returned reference keeps the concrete type, which lets callers chain
    // setState or setEnabled; it stays valid until the panel is destroyed.
    template <typename C>
    C& add (std::unique_ptr<C> component, juce::LookAndFeel& lf, juce::Rectangle<int> designBounds)
    {
        component->setLookAndFeel (&lf);
        // Scales first and rounds once per value: { 10, 42, 160, 24 } at 1.5 becomes { 15, 63,
        // 240, 36 }.
        component->setBounds ((designBounds.toFloat() * scale).toNearestInt());
        addAndMakeVisible (*component);
        // Taken before the move, since component is null afterwards; the control itself stays
        // where it is on the heap, even when the vector grows.
        auto& result = *component;
        owned.push_back (std::move (component));
        return result;
    }

    void paint (juce::Graphics& g) override { g.fillAll (surface); }

    float scale;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

std::unique_ptr<juce::TextButton> textButton (const juce::String& text, bool on = false)
{
    auto b = std::make_unique<juce::TextButton> (text);
    b->setToggleState (on, juce::dontSendNotification);
    return b;
}

std::unique_ptr<juce::ToggleButton> toggle (const juce::String& text, bool on, bool enabled = true)
{
    auto b = std::make_unique<juce::ToggleButton> (text);
    b->setToggleState (on, juce::dontSendNotification);
    b->setEnabled (enabled);
    return b;
}

const GalleryRegistration alertBox ("overlays_alertBox", [] (float scale)
{
    Looks looks (scale);
    // createAlertWindow returns a raw pointer that the caller owns. The 3 is the number of buttons
    // and must match the labels given.
    std::unique_ptr<juce::AlertWindow> alert (looks.overlay.createAlertWindow (
        "Replace the preset?", "A preset named \"Warm master\" exists in the user folder. Replace it with the current settings?",
        "Replace", "Keep both", "Cancel", juce::MessageBoxIconType::QuestionIcon, 3, nullptr));
    auto image = gallery::snapshot (*alert, gallery::backdrop);
    alert->setLookAndFeel (nullptr);
    return image;
});

const GalleryRegistration overlayBox ("overlays_overlayBox", [] (float scale)
{
    Looks looks (scale);
    // Four cells of 90 plus a margin of 10 make 370 design units: the boxes start at 10, 100, 190
    // and 280, and the last ends at 360.
    return gallery::draw (4 * 90 + 10, 50, scale, [&looks, scale] (juce::Graphics& g)
    {
        struct State { bool highlighted, down, enabled; const char* name; };
        const State states[] = { { false, false, true, "normal" }, { true, false, true, "highlighted" },
                                 { false, true, true, "down" }, { false, false, false, "disabled" } };
        g.setFont (makeRegularFont (11.0f * scale));
        for (int i = 0; i < 4; ++i)
        {
            // The drawing code applies the scale itself, to the box, the caption and the font
            // alike. Each box spans 8 to 34 and its caption 34 to 48, inside the height of 50.
            const auto box = juce::Rectangle<float> (10.0f + 90.0f * (float) i, 8.0f, 80.0f, 26.0f) * scale;
            looks.overlay.drawOverlayBox (g, states[i].highlighted, states[i].down, states[i].enabled,
                                          box.getX(), box.getY(), box.getWidth(), box.getHeight());
            g.setColour (juce::Colour (0xff666666));
            g.drawText (states[i].name, box.withY (box.getBottom()).withHeight (14.0f * scale), juce::Justification::centred);
        }
    }, surface);
});

const GalleryRegistration titleBar ("overlays_titleBar", [] (float scale)
{
    Looks looks (scale);
    // The last argument tells JUCE not to put the window on the desktop at construction.
    juce::DocumentWindow window ("Save preset", surface, juce::DocumentWindow::closeButton, false);
    window.setLookAndFeel (&looks.overlay);
    window.setUsingNativeTitleBar (false);
    window.setTitleBarHeight (juce::roundToInt (34.0f * scale));
    window.setSize (juce::roundToInt (360.0f * scale), juce::roundToInt (90.0f * scale));
    auto image = gallery::snapshot (window, gallery::backdrop);
    window.setLookAndFeel (nullptr);
    return image;
});

const GalleryRegistration tickBoxes ("overlays_tickBoxes", [] (float scale)
{
    Looks looks (scale);
    Panel panel (360, 110, scale);
    panel.add (toggle ("Overlay, off", false), looks.overlay, { 10, 10, 160, 24 });
    panel.add (toggle ("Overlay, on", true), looks.overlay, { 10, 42, 160, 24 });
    panel.add (toggle ("Overlay, disabled", true, false), looks.overlay, { 10, 74, 160, 24 });
    panel.add (toggle ("Check box, off", false), looks.checkbox, { 190, 10, 160, 24 });
    panel.add (toggle ("Check box, on", true), looks.checkbox, { 190, 42, 160, 24 });
    panel.add (toggle ("Check box, disabled", true, false), looks.checkbox, { 190, 74, 160, 24 });
    return gallery::snapshot (panel, surface);
});

const GalleryRegistration textEditors ("overlays_textEditors", [] (float scale)
{
    Looks looks (scale);
    Panel panel (380, 170, scale);
    auto editor = [scale] (const juce::String& text, bool multiLine)
    {
        auto e = std::make_unique<juce::TextEditor>();
        e->setMultiLine (multiLine, true);
        // The font must come before the text: JUCE's setFont affects only text added after it.
        e->setFont (makeRegularFont (15.0f * scale));
        e->setText (text, false);
        return e;
    };
    panel.add (editor ("Warm master", false), looks.textEditor, { 10, 10, 170, 26 });
    panel.add (editor ("Overlay editor", false), looks.overlay, { 200, 10, 170, 26 });
    panel.add (editor ("The cutter head's heater warms the stylus so that the lacquer cuts cleanly; "
                       "raise it when the groove walls look rough.", true),
               looks.bubble, { 10, 50, 360, 60 });
    auto label = std::make_unique<juce::Label> ("", "Preset name, squeezed when it is long");
    label->setMinimumHorizontalScale (0.7f);
    panel.add (std::move (label), looks.textEditor, { 10, 124, 200, 24 });
    panel.add (std::make_unique<juce::Label> ("", "Overlay label"), looks.overlay, { 230, 124, 140, 24 });
    return gallery::snapshot (panel, surface);
});

const GalleryRegistration buttons ("overlays_buttons", [] (float scale)
{
    Looks looks (scale);
    Panel panel (380, 130, scale);
    panel.add (textButton ("Save"), looks.overlay, { 10, 10, 80, 26 });
    // The hover and pressed states are forced after add, because a JUCE button works its state out
    // afresh from the real mouse when it becomes visible.
    panel.add (textButton ("Cancel"), looks.overlay, { 100, 10, 80, 26 }).setState (juce::Button::buttonOver);
    panel.add (textButton ("Pressed"), looks.overlay, { 190, 10, 80, 26 }).setState (juce::Button::buttonDown);
    panel.add (textButton ("Disabled"), looks.overlay, { 280, 10, 90, 26 }).setEnabled (false);
    panel.add (textButton ("Caption button"), looks.button, { 10, 50, 160, 26 });
    panel.add (toggle ("Toggle on", true), looks.button, { 190, 50, 90, 26 });
    panel.add (toggle ("Toggle off", false), looks.button, { 280, 50, 100, 26 });
    auto combo = std::make_unique<juce::ComboBox>();
    combo->addItem ("Lacquer", 1);
    // Item ids start at 1, because a ComboBox uses 0 for no selection.
    combo->setSelectedId (1, juce::dontSendNotification);
    // The overlay look keeps the menus' white text colour; a combo on its light box sets its own.
    combo->setColour (juce::ComboBox::textColourId, juce::Colour (0xff222222));
    panel.add (std::move (combo), looks.overlay, { 10, 92, 160, 26 });
    return gallery::snapshot (panel, surface);
});

const GalleryRegistration bigLabel ("overlays_bigLabel", [] (float scale)
{
    Looks looks (scale);
    Panel panel (380, 90, scale);
    panel.add (std::make_unique<juce::Label> ("", "Presets"), looks.bigLabel, { 10, 6, 360, 40 });
    auto caption = std::make_unique<juce::Label> ("", "Caption label");
    caption->setColour (juce::Label::textColourId, juce::Colour (0xff333333));
    panel.add (std::move (caption), looks.button, { 10, 52, 360, 28 });
    return gallery::snapshot (panel, surface);
});

const GalleryRegistration symbolButtons ("overlays_symbolButtons", [] (float scale)
{
    Looks looks (scale);
    Panel panel (380, 50, scale);
    const int textGlyphs[] = { 0xf00d, 0xf0c7, 0xf1f8, 0xf013 };
    // Buttons are 30 wide at a pitch of 36: these run from 10 to 148, the toggles from 170 to 308,
    // and the disabled one sits at 330.
    for (int i = 0; i < 4; ++i)
        panel.add (textButton (glyph (textGlyphs[i])), looks.symbol, { 10 + 36 * i, 10, 30, 26 });
    const int toggleGlyphs[] = { 0xf060, 0xf061, 0xf0d8, 0xf00c };
    for (int i = 0; i < 4; ++i)
        panel.add (toggle (glyph (toggleGlyphs[i]), i == 3), looks.symbol, { 170 + 36 * i, 10, 30, 26 });
    panel.add (textButton (glyph (0xf00d)), looks.symbol, { 330, 10, 30, 26 }).setEnabled (false);
    return gallery::snapshot (panel, surface);
});

const GalleryRegistration tooltip ("overlays_tooltip", [] (float scale)
{
    Looks looks (scale);
    const juce::String tip = "Heats the stylus so that the lacquer cuts cleanly. Raise it when the groove walls look rough, lower it when the swarf curls.";
    // Only the size of the result is used; the area of 2000 by 2000 just has to be big enough to
    // hold the tip.
    const auto bounds = looks.overlay.getTooltipBounds (tip, {}, { 0, 0, 2000, 2000 });
    // The measured size comes from a look that already carries the scale, so 1.0 is passed to keep
    // it from being applied twice.
    return gallery::draw (bounds.getWidth() + 20, bounds.getHeight() + 20, 1.0f, [&] (juce::Graphics& g)
    {
        // Centres the tip: the image is 20 larger each way, which leaves 10 on every side.
        g.setOrigin (10, 10);
        looks.overlay.drawTooltip (g, tip, bounds.getWidth(), bounds.getHeight());
    });
});
} // namespace
