/*
 * Checks how LookAndFeelOverlay and the looks related to it set colours, choose fonts and draw
 * boxes, buttons, labels, menus, tooltips, title bars and alerts. Drawing is examined in two ways:
 * a Recording keeps the operations in drawing order, so layers and glyphs are found by index, and
 * painted images are sampled where opacity or a component's complete painting matters. Case tables
 * repeat the same steps for several scales or states. Tests of focus, tooltips and modal keys need
 * real desktop windows, and the modal ones also run the message loop.
 */
#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "support/FrameworkColourTable.h"
#include "support/RecordingRenderer.h"
#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/LfBubbleTextEditor.h"
#include "ui/lookandfeel/LfTextEditor.h"
#include "ui/lookandfeel/LookAndFeelBigLabel.h"
#include "ui/lookandfeel/LookAndFeelOverlay.h"
#include "ui/lookandfeel/LookAndFeelOverlayButton.h"
#include "ui/lookandfeel/LookAndFeelOverlayCheckbox.h"
#include "ui/lookandfeel/LookAndFeelOverlaySymbol.h"

#include <functional>
#include <memory>

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;
using Rect = juce::Rectangle<float>;

namespace
{
// Colour id to ARGB, passed to lightMenuColoursWith as changes to the shared light menu table. The
// symbol look is checked against the same rows, so a change here affects two looks.
const std::map<int, juce::uint32> overlayColours {
    { 0x1000100, 0xff111111 }, { 0x1000101, 0xff111111 }, { 0x1000103, 0xff111111 }, { 0x1000102, 0xff111111 },
    { 0x1006501, 0xff000000 }, { 0x1000200, 0xfff2f2f2 }, { 0x1000201, 0xff222222 }, { 0x1000202, 0x20000000 },
    { 0x1000207, 0x30000000 }, { 0x1000281, 0xff000000 }, { 0x1000400, 0xaa222222 }, { 0x1000700, 0xff383838 },
    { 0x1000600, 0xffffffff }, { 0x1000601, 0x66ffffff }, { 0x1000800, 0xffffffff }, { 0x1000900, 0x99222222 },
    { 0x1000c00, 0x00000000 }, { 0x100e403, 0x00000000 }, { 0x1002810, 0x00000000 }, { 0x1001300, 0x00000000 },
    { 0x1001310, 0x00ffffff }, { 0x1001312, 0x00000000 }, { 0x1001600, 0x00000000 }, { 0x1001700, 0x00000000 },
    { 0x1001810, 0xff111111 }, { 0x1001820, 0xffffffff }, { 0x1000540, 0x20000000 }, { 0x1004502, 0x20000000 },
    // Dark framed tips, apart from the light panels.
    { 0x1001b00, 0xff383838 }, { 0x1001c00, 0xffffffff }, { 0x1001c10, 0xff111111 },
};

// Shared by LfTextEditor, its short table and the checkbox look, and with two more changes by the
// bubble editor. Editing a row changes what is expected of all of them.
const std::map<int, juce::uint32> textEditorColours {
    { 0x1000103, 0xff111111 }, { 0x1000102, 0xff111111 }, { 0x1006501, 0xff000000 }, { 0x1000200, 0xffe3e3e3 },
    { 0x1000201, 0xff111111 }, { 0x1000202, 0x20000000 }, { 0x1000203, 0xff111111 }, { 0x1000207, 0x50000000 },
    { 0x1000204, 0xff111111 }, { 0x1000281, 0xff111111 }, { 0x1000400, 0xaa222222 }, { 0x1000700, 0xff383838 },
    { 0x1000600, 0xffffffff }, { 0x1000601, 0x66ffffff }, { 0x1000800, 0xffffffff }, { 0x1000900, 0x99222222 },
    { 0x1000c00, 0x00000000 }, { 0x100e403, 0x00000000 }, { 0x1002810, 0x00000000 }, { 0x1001600, 0x20000000 },
    { 0x1001700, 0x00000000 }, { 0x1000540, 0x20000000 }, { 0x1004502, 0x20000000 },
};

// The changes for LookAndFeelOverlayButton, applied to the light menu table directly and not on
// top of the overlay's rows.
const std::map<int, juce::uint32> overlayButtonColours {
    { 0x1006501, 0xff000000 }, { 0x1000200, 0xffffffff }, { 0x1000202, 0xff000000 }, { 0x1000203, 0xffffffff },
    { 0x1000206, 0xffffffff }, { 0x1000281, 0xff000000 }, { 0x1000700, 0xff383838 }, { 0x1000600, 0xffffffff },
    { 0x1000601, 0x66ffffff }, { 0x1000800, 0xffffffff }, { 0x1000900, 0x99222222 }, { 0x1000c00, 0x99808080 },
    { 0x100e403, 0x99808080 }, { 0x1002810, 0x99808080 }, { 0x1001600, 0xff000000 }, { 0x1001700, 0x99808080 },
    { 0x1000540, 0xff000000 }, { 0x1004502, 0xff000000 },
};

// Takes the table by value, so the caller's map stays as it was. A change replaces the colour of
// an id already present and adds an id that is missing.
std::map<int, juce::uint32> with (std::map<int, juce::uint32> table, const std::map<int, juce::uint32>& changes)
{
    for (auto [id, argb] : changes)
        table[id] = argb;
    return table;
}

// The colours of the library's own look for the framework's ids.
std::vector<testsupport::ColourPair> libraryColours()
{
    // Just the ids and their order come from the light menu table. Each colour is replaced by what
    // a plain LookAndFeel_V4 answers, which is what a look that sets none of them should give.
    juce::LookAndFeel_V4 library;
    auto table = testsupport::lightMenuColours;
    for (auto& pair : table)
        pair.argb = library.findColour (pair.colourId).getARGB();
    return table;
}

// A fill without a gradient holds a null pointer. Returning an empty gradient instead makes the
// colour comparisons fail normally rather than crash the test.
juce::ColourGradient gradientOf (const testsupport::RecordingRenderer::Operation& op)
{
    return op.fill.isGradient() ? *op.fill.gradient : juce::ColourGradient();
}

juce::Colour argb (juce::uint32 v) { return juce::Colour (v); }
} // namespace

TEST (LookAndFeelOverlay, EveryMemberOfTheFamilySetsItsColourTable)
{
    struct Case
    {
        const char* name;
        // A factory instead of an object, so that looks of different types fit one table and each
        // is created when its row is reached.
        std::function<std::unique_ptr<juce::LookAndFeel>()> make;
        std::vector<testsupport::ColourPair> expected;
    };

    const auto textEditor = testsupport::lightMenuColoursWith (textEditorColours);
    const Case cases[] = {
        { "LookAndFeelOverlay", [] { return std::make_unique<LookAndFeelOverlay>(); }, testsupport::lightMenuColoursWith (overlayColours) },
        { "LfTextEditor", [] { return std::make_unique<LfTextEditor>(); }, textEditor },
        // The short table over the overlay's colours ends in the text editor's colours.
        { "LookAndFeelOverlayCheckbox", [] { return std::make_unique<LookAndFeelOverlayCheckbox>(); }, textEditor },
        { "LfBubbleTextEditor", [] { return std::make_unique<LfBubbleTextEditor>(); },
          testsupport::lightMenuColoursWith (with (textEditorColours, { { 0x1000201, 0xff000000 }, { 0x1000281, 0xff000000 } })) },
        { "LookAndFeelOverlaySymbol", [] { return std::make_unique<LookAndFeelOverlaySymbol>(); }, testsupport::lightMenuColoursWith (overlayColours) },
        { "LookAndFeelOverlayButton", [] { return std::make_unique<LookAndFeelOverlayButton>(); }, testsupport::lightMenuColoursWith (overlayButtonColours) },
        { "LookAndFeelBigLabel", [] { return std::make_unique<LookAndFeelBigLabel>(); }, libraryColours() },
    };

    for (const auto& c : cases)
    {
        auto lf = c.make();
        // Guards the loop below: a table that came back short would otherwise pass with fewer
        // comparisons.
        ASSERT_EQ (c.expected.size(), 98u);
        for (const auto& pair : c.expected)
            EXPECT_EQ (lf->findColour (pair.colourId).getARGB(), pair.argb) << c.name << std::hex << " colour id 0x" << pair.colourId;
    }
}

TEST (LookAndFeelOverlay, TheShortTableLeavesOutTheComponentsOverlaysNeverHold)
{
    // These 19 ids are absent from the short table: 98 rows less 19 leaves the 79 checked below.
    const int leftOut[] = { 0x1000440, 0x1000441, 0x1005000, 0x1005001, 0x1005002, 0x1005003, 0x1005004,
                            0x1005005, 0x1004000, 0x1004001, 0x1004500, 0x1004502, 0x1004503, 0x1004504,
                            0x1004505, 0x1007000, 0x1007001, 0x100ad00, 0x100ad01 };

    std::vector<testsupport::ColourPair> expected;
    for (const auto& pair : testsupport::lightMenuColoursWith (textEditorColours))
        if (std::find (std::begin (leftOut), std::end (leftOut), pair.colourId) == std::end (leftOut))
            expected.push_back (pair);

    // The remaining rows must also keep their order, because the tables are compared index by
    // index.
    const auto table = LfTextEditor::shortColourTable();
    ASSERT_EQ (table.size(), 79u);
    for (size_t i = 0; i < table.size(); ++i)
    {
        EXPECT_EQ (table[i].colourId, expected[i].colourId) << "row " << i;
        EXPECT_EQ (table[i].argb, expected[i].argb) << "row " << i;
    }
}

TEST (LookAndFeelOverlay, EveryFontWithoutAFaceOfItsOwnIsOpenSansRegular)
{
    LookAndFeelOverlay lf;
    // A default font, a bold one and a named italic one all lead to the same embedded face, so
    // neither the style nor the unknown family changes the typeface. The pointers are compared,
    // which means the shared face object itself must be returned.
    for (const auto& font : { juce::Font (12.0f), juce::Font (20.0f, juce::Font::bold), juce::Font ("Serif", 10.0f, juce::Font::italic) })
        EXPECT_EQ (lf.getTypefaceForFont (font).get(), EmbeddedFonts::getFace (EmbeddedFonts::regular).get());
}

TEST (LookAndFeelOverlay, TheOverlayBoxIsAShadowABevelAndAGradient)
{
    struct Case
    {
        bool highlighted, down;
        std::vector<Rect> layers;
        juce::uint32 top, bottom;
    };
    // Layers run from back to front: one or two shadows, the white bevel inset by 1 and the face
    // inset by 2. For a height of 30 the raised box uses 29, so its face is 29 - 4 = 25 high; the
    // pressed one uses 30 and gets 26. Being pressed overrides the highlight, so the last two rows
    // have the same colours.
    const Case cases[] = {
        { false, false, { { 0, 0, 100, 29 }, { 0.5f, 0.5f, 100, 29 }, { 1, 1, 98, 27 }, { 2, 2, 96, 25 } }, 0xffeaeaea, 0xffdddddd },
        { true, false, { { 0, 0, 100, 29 }, { 0.5f, 0.5f, 100, 29 }, { 1, 1, 98, 27 }, { 2, 2, 96, 25 } }, 0xfff9f9f9, 0xffebebeb },
        // Pressed: a pixel taller and without the second shadow.
        { false, true, { { 0, 0, 100, 30 }, { 1, 1, 98, 28 }, { 2, 2, 96, 26 } }, 0xffe7e7e7, 0xffd9d9d9 },
        { true, true, { { 0, 0, 100, 30 }, { 1, 1, 98, 28 }, { 2, 2, 96, 26 } }, 0xffe7e7e7, 0xffd9d9d9 },
    };

    for (const auto& c : cases)
    {
        LookAndFeelOverlay lf;
        Recording r (120, 40);
        lf.drawOverlayBox (r.g, c.highlighted, c.down, true, 0, 0, 100, 30);

        const auto fills = r.renderer.ofKind (Kind::fillPath);
        ASSERT_EQ (fills.size(), c.layers.size());
        for (size_t i = 0; i < fills.size(); ++i)
            EXPECT_EQ (fills[i].bounds, c.layers[i]) << "layer " << i << " down " << c.down;

        EXPECT_TRUE (fills[0].isColour (argb (0x33000000)));
        // Counted from the end, because the pressed box has one shadow less and the bevel's index
        // from the front differs.
        EXPECT_TRUE (fills[fills.size() - 2].isColour (juce::Colours::white));
        const auto gradient = gradientOf (fills.back());
        EXPECT_EQ (gradient.getColour (0), argb (c.top));
        EXPECT_EQ (gradient.getColour (1), argb (c.bottom));
        // The gradient's end points are the same in all four states, although the face is a pixel
        // taller when pressed.
        EXPECT_EQ (gradient.point1, juce::Point<float> (0, 2));
        EXPECT_EQ (gradient.point2, juce::Point<float> (0, 26));
    }
}

TEST (LookAndFeelOverlay, ADisabledOverlayBoxIsDrawnAtHalfOpacity)
{
    LookAndFeelOverlay lf;
    auto enabled = testsupport::paintInto (60, 30, [&] (juce::Graphics& g) { lf.drawOverlayBox (g, false, false, true, 0, 0, 60, 30); });
    auto disabled = testsupport::paintInto (60, 30, [&] (juce::Graphics& g) { lf.drawOverlayBox (g, false, false, false, 0, 0, 60, 30); });

    // The sample has to be opaque when enabled; half opacity then leaves the same colour with
    // alpha 0x80.
    const auto face = enabled.getPixelAt (30, 15);
    EXPECT_EQ (face.getAlpha(), 0xff);
    testsupport::expectPixels (disabled, { { 30, 15, face.withAlpha ((juce::uint8) 0x80) } });
}

TEST (LookAndFeelOverlay, TheTickBoxIsMovedDownAndGrownByTheScale)
{
    struct Case
    {
        float scale;
        Rect asked;
        std::vector<Rect> rects; // shadows, white, gradient, tick shadow, tick
    };
    // The first rectangle is 3 lower than asked at scale 1 and 3.5 lower at 1.5, where the size
    // also grows by 1, from 22.5 to 23.5. The next layers shrink by 2, 5 and 10. In the last row 4
    // - 5 and 4 - 10 would be negative, so those sizes stay at 0.
    const Case cases[] = {
        { 1.0f, { 0, 2, 15, 15 }, { { 1.5f, 5, 15, 15 }, { 2.5f, 6, 13, 13 }, { 2, 5, 13, 13 }, { 3.5f, 6.5f, 10, 10 }, { 7, 10, 5, 5 }, { 6, 9, 5, 5 } } },
        { 1.5f, { 0, 2, 22.5f, 22.5f }, { { 1.5f, 5.5f, 23.5f, 23.5f }, { 2.5f, 6.5f, 21.5f, 21.5f }, { 2, 5.5f, 21.5f, 21.5f }, { 3.5f, 7, 18.5f, 18.5f }, { 10, 13.5f, 7.5f, 7.5f }, { 9, 12.5f, 7.5f, 7.5f } } },
        // Too small for the tick square: sizes clamp at zero.
        { 1.0f, { 0, 0, 4, 4 }, { { 1.5f, 3, 4, 4 }, { 2.5f, 4, 2, 2 }, { 2, 3, 2, 2 }, { 3.5f, 4.5f, 0, 0 }, { 7, 8, 0, 0 }, { 6, 7, 0, 0 } } },
    };

    for (const auto& c : cases)
    {
        LookAndFeelOverlay lf;
        lf.scale = c.scale;
        juce::Component component;
        Recording r (60, 60);
        lf.drawTickBox (r.g, component, c.asked.getX(), c.asked.getY(), c.asked.getWidth(), c.asked.getHeight(), true, true, false, false);

        const auto rects = r.renderer.ofKind (Kind::fillRect);
        // Rectangles of size zero are recorded too, so even the smallest box must give six
        // entries.
        ASSERT_EQ (rects.size(), c.rects.size()) << "scale " << c.scale;
        for (size_t i = 0; i < rects.size(); ++i)
            EXPECT_EQ (rects[i].bounds, c.rects[i]) << "rect " << i << " scale " << c.scale;
        EXPECT_TRUE (rects.back().isColour (juce::Colours::black));
        EXPECT_TRUE (rects[rects.size() - 2].isColour (argb (0x22000000)));
    }
}

TEST (LookAndFeelOverlay, AToggleButtonDrawsItsTickBoxLitAndItsTextBesideIt)
{
    for (float scale : testsupport::uiScales)
    {
        LookAndFeelOverlay lf;
        lf.scale = scale;
        juce::ToggleButton button ("Loop");
        button.setSize (120, 24);
        button.setLookAndFeel (&lf);
        Recording r (120, 24);
        lf.drawToggleButton (r.g, button, false, false);
        button.setLookAndFeel (nullptr);

        const auto rects = r.renderer.ofKind (Kind::fillRect);
        ASSERT_GE (rects.size(), 4u);
        // Index 3 is the gradient layer, after two shadows and the white one. Its top colour is
        // the one a highlighted overlay box has, although the call passes false for the highlight.
        EXPECT_EQ (gradientOf (rects[3]).getColour (0), argb (0xfff9f9f9)) << "the box is always drawn highlighted";

        const auto glyphs = r.renderer.ofKind (Kind::glyph);
        ASSERT_EQ (glyphs.size(), 8u);
        // Box, gap and margin are truncated separately: at scale 1.5 that is 22 + 5 + 6 = 33,
        // whereas truncating the sum of 34.5 would give 34.
        const int tx = (int) (15.0f * scale) + (int) (3.5f * scale) + (int) (4.5f * scale);
        EXPECT_GE (glyphs[0].glyphOrigin.x, (float) tx);
        EXPECT_TRUE (glyphs[0].isColour (juce::Colours::white));
        EXPECT_TRUE (glyphs[4].isColour (juce::Colours::black));
        // On a toggle the white copy lies above the black text, the reverse of the button text,
        // where it lies below.
        EXPECT_NEAR (glyphs[4].glyphOrigin.y - glyphs[0].glyphOrigin.y, 1.0f, 1e-4) << "white copy above";
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 14.0f * scale);
    }
}

TEST (LookAndFeelOverlay, ADisabledToggleButtonIsDimmed)
{
    LookAndFeelOverlay lf;
    juce::ToggleButton button ("Loop");
    button.setSize (100, 24);
    button.setLookAndFeel (&lf);
    auto enabled = testsupport::paintComponent (button);
    button.setEnabled (false);
    auto disabled = testsupport::paintComponent (button);
    button.setLookAndFeel (nullptr);

    // This point lies inside the tick box. It must be opaque before disabling, so that the dimmed
    // pixel can be predicted exactly.
    const auto box = enabled.getPixelAt (9, 11);
    EXPECT_EQ (box.getAlpha(), 0xff);
    testsupport::expectPixels (disabled, { { 9, 11, box.withAlpha ((juce::uint8) 0x80) } });
}

TEST (LookAndFeelOverlay, ButtonTextHasAWhiteCopyOnePixelBelow)
{
    struct Case { bool down, on, enabled; juce::Colour colour; float baselineShift; };
    // A press moves the text down by one pixel, the on state selects the other colour and a
    // disabled button halves the alpha. The first row must be a raised button, since the pressed
    // row after it is measured against that baseline.
    const Case cases[] = {
        { false, false, true, argb (0xff222222), 0.0f },
        { true, false, true, argb (0xff222222), 1.0f },
        { false, true, true, argb (0xff0000ff), 0.0f },
        { false, false, false, argb (0xff222222).withMultipliedAlpha (0.5f), 0.0f },
    };

    LookAndFeelOverlay lf;
    float upBaseline = 0.0f;
    for (const auto& c : cases)
    {
        juce::TextButton button ("OK");
        button.setSize (80, 24);
        button.setColour (juce::TextButton::textColourOffId, argb (0xff222222));
        button.setColour (juce::TextButton::textColourOnId, argb (0xff0000ff));
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setEnabled (c.enabled);

        Recording r (80, 24);
        lf.drawButtonText (r.g, button, false, c.down);
        const auto glyphs = r.renderer.ofKind (Kind::glyph);
        // Two letters drawn twice: glyphs 0 and 1 are the white copy, 2 and 3 the coloured text.
        ASSERT_EQ (glyphs.size(), 4u);
        EXPECT_TRUE (glyphs[0].isColour (juce::Colours::white));
        EXPECT_TRUE (glyphs[2].isColour (c.colour));
        EXPECT_FLOAT_EQ (glyphs[0].glyphOrigin.y - glyphs[2].glyphOrigin.y, 1.0f);
        // Remembers the baseline of the raised button. For the rows that are not pressed this
        // makes the shift below zero by definition.
        if (! c.down)
            upBaseline = glyphs[2].glyphOrigin.y;
        EXPECT_FLOAT_EQ (glyphs[2].glyphOrigin.y - upBaseline, c.baselineShift);
    }
}

TEST (LookAndFeelOverlay, ToggleWidthFollowsTheTextAndTheScale)
{
    struct Case { float scale; int height; int extra; };
    // The extra width is the box plus a gap, with each product truncated by itself. A height of 20
    // enters as 20.5 but 30 enters as 24.5, so the box stops growing with the button: 1.5 * 24.5 =
    // 36.75 gives 36, and 12.75 gives 12.
    const Case cases[] = {
        { 1.0f, 20, 20 + 8 },  // trunc (20.5) + trunc (8.5)
        { 1.25f, 30, 30 + 10 }, // trunc (1.25 * 24.5) + trunc (10.625)
        { 1.5f, 30, 36 + 12 },  // trunc (1.5 * 24.5) + trunc (12.75)
    };

    for (const auto& c : cases)
    {
        LookAndFeelOverlay lf;
        lf.scale = c.scale;
        juce::ToggleButton button ("Invert polarity");
        // An odd position and a width far too small show that the call replaces the width and
        // leaves position and height alone.
        button.setBounds (7, 9, 10, c.height);
        lf.changeToggleButtonWidthToFitText (button);

        // The text part does not use the scale. Its font is 0.6 of the height with a limit of 13:
        // height 20 gives 12, and height 30 gives 13 instead of 18.
        const int text = (int) std::ceil (juce::Font (juce::jmin (13.0f, 0.6f * (float) c.height)).getStringWidthFloat ("Invert polarity"));
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (7, 9, text + c.extra, c.height)) << "scale " << c.scale;
    }
}

TEST (LookAndFeelOverlay, TheAlertBoxHasATitleBandWithShadowLinesUnderIt)
{
    struct Case
    {
        float scale;
        float bandHeight, gradientTop, gradientBottom, faceTop;
        std::vector<juce::uint32> shadows;
    };
    // The band is 40 times the scale high, and the face starts at 33 * scale + 2, for example 49.5
    // + 2 = 51.5 at scale 1.5. Scale 1 has four shadow lines, the larger scales five.
    const Case cases[] = {
        { 1.0f, 40, 8, 34, 35, { 0x99000000, 0x55000000, 0x22000000, 0x11000000 } },
        { 1.25f, 50, 10, 42, 43.25f, { 0x99000000, 0x55000000, 0x22000000, 0x15000000, 0x10000000 } },
        { 1.5f, 60, 11, 50, 51.5f, { 0x99000000, 0x55000000, 0x22000000, 0x15000000, 0x10000000 } },
    };

    for (const auto& c : cases)
    {
        LookAndFeelOverlay lf;
        lf.scale = c.scale;
        juce::AlertWindow alert ("Title", "Message", juce::MessageBoxIconType::NoIcon);
        alert.setSize (300, 160);
        // The layout is left empty, so the alert's text adds no glyphs of its own to the recorded
        // box.
        juce::TextLayout layout;
        Recording r (300, 160);
        lf.drawAlertBox (r.g, alert, { 10, 10, 280, 100 }, layout);

        const auto paths = r.renderer.ofKind (Kind::fillPath);
        ASSERT_EQ (paths.size(), 4u);
        EXPECT_EQ (paths[0].bounds, Rect (1, 2, 298, 158));
        EXPECT_EQ (paths[1].bounds, Rect (2, 2, 296, 156));
        EXPECT_EQ (paths[2].bounds, Rect (3, 3, 294, 154));
        // The title band has the same left, top and width as the innermost of the three nested
        // boxes before it, but covers just its upper part.
        EXPECT_EQ (paths[3].bounds, Rect (3, 3, 294, c.bandHeight));
        const auto band = gradientOf (paths[3]);
        EXPECT_EQ (band.point1.y, c.gradientTop);
        EXPECT_EQ (band.point2.y, c.gradientBottom);
        EXPECT_EQ (band.getColour (1), argb (0xffd1d1d1));

        const auto rects = r.renderer.ofKind (Kind::fillRect);
        ASSERT_EQ (rects.size(), 1u);
        EXPECT_EQ (rects[0].bounds.getY(), c.faceTop);

        const auto lines = r.renderer.ofKind (Kind::line);
        ASSERT_EQ (lines.size(), c.shadows.size() + 1) << "scale " << c.scale;
        // Shadow lines start here and go down one pixel at a time: at scale 1.5 the edge is 48 +
        // 2.5 = 50.5, and the next line is at 51.5.
        const float edge = 32.0f * c.scale + 2.5f;
        for (size_t k = 0; k < c.shadows.size(); ++k)
        {
            EXPECT_EQ (lines[k].bounds, Rect (3, edge + (float) k, 293.5f, 0)) << "line " << k << " scale " << c.scale;
            EXPECT_TRUE (lines[k].isColour (argb (c.shadows[k])));
        }
        // The white line comes last and at the height of the first shadow line, so the order of
        // drawing decides which of the two is on top there.
        EXPECT_EQ (lines.back().bounds, Rect (2.5f, edge, 295, 0));
        EXPECT_TRUE (lines.back().isColour (juce::Colours::white));
    }
}

TEST (LookAndFeelOverlay, AlertWindowsGetTheirButtonsAndKeys)
{
    using KP = juce::KeyPress;
    const KP escape (KP::escapeKey), enter (KP::returnKey);
    struct Expected { juce::String text; int result; std::vector<KP> keys, notKeys; };
    struct Case { juce::StringArray texts; int count; std::vector<Expected> buttons; };
    // A single button answers both Escape and Return with 0. Of two, the first gives 1 on Return
    // and the second 0 on Escape, and both may have a letter key. Of three, the results are 1, 2
    // and 0; Return is not bound to the first, and the last has Escape but no letter. A count
    // outside 1 to 3 adds no buttons, whatever the texts are.
    const Case cases[] = {
        { { "OK", "", "" }, 1, { { "OK", 0, { escape, enter }, { KP ('o') } } } },
        { { "Save", "Discard", "" }, 2, { { "Save", 1, { enter, KP ('s') }, { escape } }, { "Discard", 0, { escape, KP ('d') }, { enter } } } },
        // Both start with y: only the first answers its letter.
        { { "Yes", "yes", "" }, 2, { { "Yes", 1, { enter, KP ('y') }, {} }, { "yes", 0, { escape }, { KP ('y') } } } },
        { { "Yes", "No", "Cancel" }, 3, { { "Yes", 1, { KP ('y') }, { enter } }, { "No", 2, { KP ('n') }, {} }, { "Cancel", 0, { escape }, { KP ('c') } } } },
        { { "A", "B", "C" }, 0, {} },
        { { "A", "B", "C" }, 4, {} },
    };

    LookAndFeelOverlay lf;
    // At this scale the title is 18 * 1.5 = 27 high and the message 14 * 1.5 = 21.
    lf.scale = 1.5f;
    // The title grows with the message below it.
    EXPECT_FLOAT_EQ (lf.getAlertWindowTitleFont().getHeight(), 27.0f);
    EXPECT_FLOAT_EQ (lf.getAlertWindowMessageFont().getHeight(), 21.0f);

    for (const auto& c : cases)
    {
        // The look hands back a new window that the caller owns, so the unique_ptr deletes it at
        // the end of the round.
        std::unique_ptr<juce::AlertWindow> window (lf.createAlertWindow ("Title", "Message", c.texts[0], c.texts[1], c.texts[2],
                                                                         juce::MessageBoxIconType::WarningIcon, c.count, nullptr));
        EXPECT_FALSE (window->isOpaque());
        // The window must already use this look when it is returned; the caller does not attach
        // it.
        EXPECT_EQ (&window->getLookAndFeel(), &lf);
        ASSERT_EQ (window->getNumButtons(), (int) c.buttons.size()) << c.count << " buttons";

        for (const auto& expected : c.buttons)
        {
            // Buttons are searched by text, as the window may have other children. The comparison
            // respects case, which is what tells "Yes" from "yes".
            juce::TextButton* button = nullptr;
            for (auto* child : window->getChildren())
                if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == expected.text)
                    button = b;
            ASSERT_NE (button, nullptr) << expected.text;
            // The command id carries the number the alert returns when this button is chosen.
            EXPECT_EQ (button->getCommandID(), expected.result) << expected.text;
            EXPECT_EQ (button->getHeight(), 33) << "trunc (22.5 * 1.5)";
            for (const auto& key : expected.keys)
                EXPECT_TRUE (button->isRegisteredForShortcut (key)) << expected.text << " " << key.getTextDescription();
            for (const auto& key : expected.notKeys)
                EXPECT_FALSE (button->isRegisteredForShortcut (key)) << expected.text << " " << key.getTextDescription();
        }
        window->setLookAndFeel (nullptr);
    }
}

TEST (LookAndFeelOverlay, TextEditorOutlineFollowsFocusAndReadOnly)
{
    // A window on the desktop, so that the editor can take the keyboard focus.
    juce::Component window;
    juce::TextEditor editor;
    window.setBounds (50, 50, 200, 60);
    editor.setBounds (10, 10, 100, 24);
    window.addAndMakeVisible (editor);
    window.addToDesktop (0);
    window.setVisible (true);

    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::red);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::blue);
    // The shadow is made invisible so that the sampled edge pixels show the outline colour alone.
    editor.setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);

    struct Case { bool focused, readOnly, enabled; juce::Colour edge; };
    // The focus colour needs an editor that is focused, writable and enabled. A read-only or
    // unfocused one gets the plain outline at 0.75 alpha, and a disabled one gets none.
    const Case cases[] = {
        { true, false, true, juce::Colours::red },
        { true, true, true, juce::Colours::blue.withAlpha (0.75f) },
        { false, false, true, juce::Colours::blue.withAlpha (0.75f) },
        { true, false, false, juce::Colours::transparentBlack },
    };

    // The overlay outlines its editors; the text-editor and bubble looks never do.
    LookAndFeelOverlay overlay;
    LfTextEditor textEditor;
    LfBubbleTextEditor bubble;
    // The three looks are called through a base pointer, so the virtual call reaches the outline
    // method of the actual look.
    for (auto* lf : std::initializer_list<LookAndFeelOverlay*> { &overlay, &textEditor, &bubble })
        for (const auto& c : cases)
        {
            editor.setReadOnly (c.readOnly);
            // Enabling or disabling has to come before the focus request, because a disabled
            // editor does not take the focus.
            editor.setEnabled (c.enabled);
            if (c.focused)
                editor.grabKeyboardFocus();
            else
                juce::Component::unfocusAllComponents();
            // Confirms that the focus state was really reached. Without this, a desktop that
            // refuses the focus would look like a drawing error.
            ASSERT_EQ (editor.hasKeyboardFocus (true), c.focused && c.enabled);

            const auto edge = lf == &overlay ? c.edge : juce::Colours::transparentBlack;
            auto image = testsupport::paintInto (100, 24, [&] (juce::Graphics& g) { lf->drawTextEditorOutline (g, 100, 24, editor); });
            // Samples the left and right borders at half height and the middle, which must stay
            // clear because an outline fills nothing.
            testsupport::expectPixels (image, { { 0, 12, edge }, { 99, 12, edge }, { 50, 12, juce::Colours::transparentBlack } });
        }
    window.removeFromDesktop();
}

TEST (LookAndFeelOverlay, MenuItemSizesFollowTheScale)
{
    struct Case { float scale; juce::String text; bool separator; int standard; int width, height; };
    // A separator is 50 times the scale wide, so 62.5 becomes 63, and either 10 or half the
    // standard height high, so 24 gives 12. An item with no text is twice as wide as high: 18
    // gives 36, and 13 gives 26.
    const Case cases[] = {
        { 1.0f, "", true, 0, 50, 10 },
        { 1.5f, "", true, 0, 75, 10 },
        { 1.25f, "", true, 24, 63, 12 },
        { 1.0f, "", false, 0, 36, 18 },   // round (1.3 * 14)
        { 1.25f, "", false, 0, 46, 23 },  // round (1.3 * 17.5)
        { 1.5f, "", false, 0, 54, 27 },   // round (1.3 * 21)
        { 1.5f, "", false, 13, 26, 13 },  // the standard height wins
    };

    for (const auto& c : cases)
    {
        LookAndFeelOverlay lf;
        lf.scale = c.scale;
        // Values that cannot be a valid size, so an output the call left unset would show.
        int w = -1, h = -1;
        lf.getIdealPopupMenuItemSize (c.text, c.separator, c.standard, w, h);
        EXPECT_EQ (w, c.width) << "scale " << c.scale << " standard " << c.standard;
        EXPECT_EQ (h, c.height) << "scale " << c.scale << " standard " << c.standard;
    }

    // Text is measured in the menu font, capped by the standard height.
    LookAndFeelOverlay lf;
    int w = 0, h = 0;
    lf.getIdealPopupMenuItemSize ("Export", false, 13, w, h);
    // The standard height of 13 limits the font to 13 / 1.3 = 10, and the margin is twice the
    // height, 26.
    EXPECT_EQ (w, (int) std::ceil (makeRegularFont (10.0f).getStringWidthFloat ("Export")) + 26);
}

TEST (LookAndFeelOverlay, TheWholeComboBoxIsAnOverlayBox)
{
    LookAndFeelOverlay lf;
    juce::ComboBox box;
    box.setSize (120, 24);
    Recording r (300, 60);
    // The arguments describe a separate button area from x = 100, but the fills must span the full
    // 120 by 24.
    lf.drawComboBox (r.g, 120, 24, true, 100, 0, 20, 24, box);

    const auto fills = r.renderer.ofKind (Kind::fillPath);
    ASSERT_EQ (fills.size(), 3u) << "pressed: one shadow";
    EXPECT_EQ (fills[0].bounds, Rect (0, 0, 120, 24));
    // The same top colour as the face of a pressed overlay box.
    EXPECT_EQ (gradientOf (fills[2]).getColour (0), argb (0xffe7e7e7));

    juce::Label label;
    lf.scale = 1.5f;
    lf.positionComboBoxText (box, label);
    // The label leaves one pixel free at the left and top and two at the right and bottom: 120 - 1
    // - 117 = 2.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, 1, 117, 21));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 15.0f);
}

TEST (LookAndFeelOverlay, TooltipsWrapAtAScaledWidthAndAppearBesideTheMouse)
{
    const juce::String tip = "Cuts the groove deeper where the level rises, so that loud passages keep their space on the disc side without running into the next turn.";
    const juce::Rectangle<int> parent (0, 0, 800, 600);

    // The wrap width is 300 times the scale.
    for (auto [scale, wrap] : { std::pair (1.0f, 300), std::pair (1.25f, 375), std::pair (1.5f, 450) })
    {
        LookAndFeelOverlay lf;
        lf.scale = scale;
        const auto layout = lf.buildTooltipLayout (tip, juce::Colours::black);
        EXPECT_LE (layout.getWidth(), (float) wrap) << "scale " << scale;

        // Words up to just under the wrap width stay on one line; two words more wrap.
        const auto font = makeRegularFont (14.0f * scale);
        // Grows the line until one more word would reach the wrap width less 2. The margin keeps
        // the one-line case away from the exact limit, and two further words are then certain to
        // pass it.
        juce::String line = "ab";
        while (font.getStringWidthFloat (line + " ab") < (float) wrap - 2.0f)
            line << " ab";
        EXPECT_EQ (lf.buildTooltipLayout (line, juce::Colours::black).getNumLines(), 1) << "scale " << scale;
        EXPECT_EQ (lf.buildTooltipLayout (line + " ab ab", juce::Colours::black).getNumLines(), 2) << "scale " << scale;

        // Offsets and padding are truncated to whole pixels: at scale 1.5 the offset is 15, and
        // the padding is 9 and 6 from 9.75 and 6.75.
        const auto offset = (int) (10.5f * scale);
        const juce::Point<int> padding ((int) (6.5f * scale), (int) (4.5f * scale));
        const auto bounds = lf.getTooltipBounds (tip, { 200, 150 }, parent);
        EXPECT_EQ (bounds.getPosition(), juce::Point<int> (200 + offset, 150 + offset)) << "scale " << scale;
        EXPECT_EQ (bounds.getWidth(), (int) layout.getWidth() + 2 * padding.x);
        EXPECT_EQ (bounds.getHeight(), (int) layout.getHeight() + 2 * padding.y);

        // Near the far corner the tip flips to the pointer's left and top, off the pointer.
        const auto corner = lf.getTooltipBounds (tip, { 790, 590 }, parent);
        EXPECT_TRUE (parent.contains (corner)) << corner.toString();
        // With the pointer at (790, 590) and scale 1 the tip's lower right corner is at (780,
        // 580), the same distance away as on the other side.
        EXPECT_EQ (corner.getBottomRight(), juce::Point<int> (790 - offset, 590 - offset));
    }
}

TEST (LookAndFeelOverlay, ATooltipWindowShowsTheTipBesideTheMouseInsideItsWindow)
{
    LookAndFeelOverlay lf;
    juce::Component window;
    window.setBounds (100, 100, 500, 300);
    window.addToDesktop (0);
    window.setVisible (true);
    // With a parent given, the tip is a child of the window, so its bounds are in the window's
    // coordinates and can be compared with the local mouse points.
    juce::TooltipWindow tips (&window, 10);
    tips.setLookAndFeel (&lf);

    // One point near the top left, one in the middle and one five pixels from the bottom right
    // corner, where the tip has no room on its usual side.
    for (auto mouse : { juce::Point<int> (40, 30), juce::Point<int> (250, 150), juce::Point<int> (495, 295) })
    {
        // displayTip expects a screen position, so the local point is converted first.
        tips.displayTip (window.localPointToGlobal (mouse), "Groove pitch in lines per centimetre, from the outer edge to the run-out.");

        const auto bounds = tips.getBounds();
        EXPECT_TRUE (tips.isShowing());
        EXPECT_FALSE (bounds.isEmpty());
        EXPECT_TRUE (window.getLocalBounds().contains (bounds)) << bounds.toString() << " for mouse " << mouse.toString();
        // Beside the mouse, never under it: the tip would take the mouse and hide.
        EXPECT_FALSE (bounds.contains (mouse)) << bounds.toString();
        EXPECT_LT (bounds.getPosition().getDistanceFrom (mouse), 320);
    }

    tips.hideTip();
    tips.setLookAndFeel (nullptr);
    window.removeFromDesktop();
}

TEST (LookAndFeelOverlay, TheTitleBarHasOnlyACloseCrossAtTheRight)
{
    LookAndFeelOverlay lf;
    // The look returns null for the minimise and maximise buttons, and the positioning call below
    // gets null in their places too.
    EXPECT_EQ (lf.createDocumentWindowButton (juce::DocumentWindow::minimiseButton), nullptr);
    EXPECT_EQ (lf.createDocumentWindowButton (juce::DocumentWindow::maximiseButton), nullptr);
    std::unique_ptr<juce::Button> close (lf.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    ASSERT_NE (dynamic_cast<juce::ShapeButton*> (close.get()), nullptr);
    EXPECT_EQ (close->getName(), "close");

    struct Case { float scale; juce::Rectangle<int> bar; juce::Rectangle<int> expected; };
    // The button keeps clear of the bar's right end: at scale 1 it ends at 369 + 23 = 392 of 400.
    // The second bar starts at (4, 2), so a position that ignored the bar's origin would fail
    // there.
    const Case cases[] = {
        { 1.0f, { 0, 0, 400, 26 }, { 369, 9, 23, 10 } },   // e = 23, f = 10
        { 1.25f, { 4, 2, 400, 33 }, { 364, 13, 29, 12 } }, // e = 29, f = 12
        { 1.5f, { 0, 0, 400, 39 }, { 352, 14, 35, 15 } },  // e = 35, f = 15
    };

    juce::DocumentWindow window ("Settings", juce::Colours::grey, juce::DocumentWindow::allButtons, false);
    for (const auto& c : cases)
    {
        lf.scale = c.scale;
        lf.positionDocumentWindowButtons (window, c.bar.getX(), c.bar.getY(), c.bar.getWidth(), c.bar.getHeight(),
                                          nullptr, nullptr, close.get(), false);
        EXPECT_EQ (close->getBounds(), c.expected) << "scale " << c.scale;
    }

    // The cross is near-black and fills the middle of the button, not its corners.
    close->setBounds (0, 0, 20, 20);
    // The point (10, 10) is where the strokes cross. The point (10, 1) lies above it, between the
    // upper arms, and must show nothing.
    auto image = testsupport::paintComponent (*close);
    testsupport::expectPixels (image, { { 10, 10, argb (0xff050505), 40 }, { 10, 1, juce::Colours::transparentBlack } });
}

TEST (LookAndFeelOverlay, TheTitleIsBoldAndDarkOverAWhiteCopy)
{
    for (float scale : testsupport::uiScales)
    {
        LookAndFeelOverlay lf;
        lf.scale = scale;
        juce::DocumentWindow window ("Save", juce::Colours::grey, 0, false);
        Recording r (300, 40);
        lf.drawDocumentWindowTitleBar (window, r.g, 300, 30, 0, 300, nullptr, true);

        const auto rects = r.renderer.ofKind (Kind::fillRect);
        ASSERT_EQ (rects.size(), 2u);
        // The rectangles are 60 high in a recording of 40, so the bounds are kept as drawn and not
        // clipped to the image.
        EXPECT_EQ (rects[0].bounds, Rect (0, 0, 300, 60));
        // The gradient's end is truncated: 32.5 * 1.25 = 40.625 gives 40. The second rectangle
        // starts at 33 times the scale plus 0.5, which is 50 at scale 1.5.
        EXPECT_EQ (gradientOf (rects[0]).point2.y, (float) (int) (32.5f * scale));
        EXPECT_EQ (rects[1].bounds, Rect (0.5f, 33.0f * scale + 0.5f, 298, 60));

        const auto glyphs = r.renderer.ofKind (Kind::glyph);
        ASSERT_EQ (glyphs.size(), 8u);
        EXPECT_TRUE (glyphs[4].isColour (argb (0xff111111)));
        EXPECT_FLOAT_EQ (glyphs[0].glyphOrigin.y - glyphs[4].glyphOrigin.y, 1.0f);
        EXPECT_FLOAT_EQ (glyphs[4].font.getHeight(), 16.0f * scale);
        EXPECT_EQ (glyphs[4].font.getTypefacePtr().get(), EmbeddedFonts::getFace (EmbeddedFonts::bold).get());
        // The title's indent is truncated as well, 10.5 * 1.5 = 15.75 to 15. The tolerance allows
        // for the space in front of the first letter's shape.
        EXPECT_NEAR (glyphs[4].glyphOrigin.x, (float) (int) (10.5f * scale), 1.5f);
    }
}

// A component that a window lays on the left of its title bar (the Standalone window's
// Options button) moves the title past it; the window's content and its close button,
// on the right, do not.
TEST (LookAndFeelOverlay, TheTitleStartsPastAButtonOnTheLeftOfTheTitleBar)
{
    for (const bool withOptions : { false, true })
    {
        LookAndFeelOverlay lf;
        juce::DocumentWindow window ("VMR Gravora REF", juce::Colours::grey, juce::DocumentWindow::closeButton, false);
        window.setLookAndFeel (&lf);
        window.setTitleBarHeight (30);
        window.setBounds (0, 0, 400, 300);
        juce::Component content;
        content.setSize (400, 270);
        window.setContentNonOwned (&content, false);
        juce::TextButton options ("Options");
        // Qualified with Component, because ResizableWindow has its own version that warns in
        // debug builds about children added beside the content component.
        window.Component::addAndMakeVisible (options);
        options.setBounds (8, 6, 60, 22);
        // The button is a child of the window in both rounds. A hidden one must leave the title
        // where it is, so its mere presence is not enough to move it.
        options.setVisible (withOptions);

        Recording r (400, 40);
        lf.drawDocumentWindowTitleBar (window, r.g, 400, 30, 0, 360, nullptr, true);
        const auto glyphs = r.renderer.ofKind (Kind::glyph);
        ASSERT_FALSE (glyphs.empty());
        // The button's bounds are in window coordinates but the title is drawn relative to the
        // title bar, so the bar's left edge is subtracted.
        const int start = withOptions ? options.getRight() - window.getTitleBarArea().getX() : 0;
        EXPECT_NEAR (glyphs.front().glyphOrigin.x, (float) (start + 10), 1.5f) << "options button " << withOptions;
        window.setLookAndFeel (nullptr);
    }
}

namespace
{
// Pumps the message loop until done () holds, for at most about two seconds.
bool pumpUntil (const std::function<bool()>& done)
{
    for (int i = 0; i < 200 && ! done(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    // Asks again after the loop, since the last round of messages may have made the condition
    // true.
    return done();
}
} // namespace

TEST (LookAndFeelOverlay, AnAlertWindowShowsItsButtonsAndAnswersItsKeys)
{
    using KP = juce::KeyPress;
    struct Case { int count; KP key; int result; };
    // Returns 0 for the closing choice and otherwise the button's number. With two buttons Return
    // picks the first; with three the first is reached here by its letter.
    const Case cases[] = {
        { 1, KP (KP::returnKey), 0 },
        { 2, KP (KP::returnKey), 1 },
        { 2, KP ('d'), 0 },
        { 2, KP (KP::escapeKey), 0 },
        { 3, KP ('n'), 2 },
        { 3, KP ('s'), 1 },
        { 3, KP (KP::escapeKey), 0 },
    };

    LookAndFeelOverlay lf;
    for (const auto& c : cases)
    {
        std::unique_ptr<juce::AlertWindow> window (lf.createAlertWindow ("Replace the preset?", "The preset file exists.", "Save",
                                                                         c.count == 2 ? "Discard" : "No", "Cancel",
                                                                         juce::MessageBoxIconType::QuestionIcon, c.count, nullptr));
        // No button returns -1, so it marks the time until the callback has run.
        int result = -1;
        // The last argument keeps the window from being deleted when it is dismissed, because the
        // unique_ptr owns it.
        window->enterModalState (true, juce::ModalCallbackFunction::create ([&result] (int r) { result = r; }), false);
        ASSERT_TRUE (pumpUntil ([&] { return window->isShowing(); }));

        int shown = 0;
        for (auto* child : window->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
            {
                EXPECT_TRUE (button->isShowing());
                EXPECT_TRUE (window->getLocalBounds().contains (button->getBounds()));
                ++shown;
            }
        EXPECT_EQ (shown, c.count);

        // The buttons are overlay boxes: white bevel, grey face.
        const auto snapshot = window->createComponentSnapshot (window->getLocalBounds());
        auto* first = window->getChildren().getLast();
        // One pixel in from the left edge is the bevel, because the bevel is inset by 1 and the
        // face by 2. Half the height keeps the sample away from the rounded corners.
        EXPECT_TRUE (testsupport::coloursClose (snapshot.getPixelAt (first->getX() + 1, first->getY() + first->getHeight() / 2), juce::Colours::white, 2));

        // Sent as the window would get it from its peer.
        EXPECT_TRUE (static_cast<juce::Component&> (*window).keyPressed (c.key));
        // The modal callback arrives through the message loop, so the result is not there yet when
        // keyPressed returns.
        EXPECT_TRUE (pumpUntil ([&] { return result >= 0; })) << c.count << " buttons, " << c.key.getTextDescription();
        EXPECT_EQ (result, c.result) << c.count << " buttons, " << c.key.getTextDescription();
        window->setLookAndFeel (nullptr);
    }
}

TEST (LookAndFeelOverlay, LabelsOfTheFamilyDifferInFontFrameAndEmbossing)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<juce::ScalableLookAndFeel>()> make;
        float height;
        int face;
        bool framed, embossed, fillsBackground;
    };
    // Heights are for scale 1 and are multiplied below. In these rows a label has either a frame
    // or a white copy behind its text. The bubble editor's label alone leaves its background
    // unpainted.
    const Case cases[] = {
        { "LookAndFeelOverlay", [] { return std::make_unique<LookAndFeelOverlay>(); }, 14, EmbeddedFonts::regular, true, false, true },
        { "LfTextEditor", [] { return std::make_unique<LfTextEditor>(); }, 15, EmbeddedFonts::regular, true, false, true },
        { "LfBubbleTextEditor", [] { return std::make_unique<LfBubbleTextEditor>(); }, 15, EmbeddedFonts::regular, true, false, false },
        { "LookAndFeelOverlayButton", [] { return std::make_unique<LookAndFeelOverlayButton>(); }, 16, EmbeddedFonts::bold, false, true, true },
        { "LookAndFeelBigLabel", [] { return std::make_unique<LookAndFeelBigLabel>(); }, 24, EmbeddedFonts::bold, false, true, true },
    };

    for (const auto& c : cases)
        for (float scale : testsupport::uiScales)
        {
            auto lf = c.make();
            lf->scale = scale;
            juce::Label label ({}, "Hi");
            label.setBounds (0, 0, 200, 60);
            label.setColour (juce::Label::backgroundColourId, juce::Colours::red);
            label.setLookAndFeel (lf.get());

            Recording r (200, 60);
            lf->drawLabel (r.g, label);
            const auto glyphs = r.renderer.ofKind (Kind::glyph);
            // Two letters, drawn twice when embossed. The white copy comes first, so back() is a
            // letter of the front text in both cases.
            ASSERT_EQ (glyphs.size(), c.embossed ? 4u : 2u) << c.name;
            EXPECT_FLOAT_EQ (glyphs.back().font.getHeight(), c.height * scale) << c.name;
            EXPECT_EQ (glyphs.back().font.getTypefacePtr().get(), EmbeddedFonts::getFace (c.face).get()) << c.name;
            if (c.embossed)
            {
                EXPECT_TRUE (glyphs[0].isColour (juce::Colours::white)) << c.name;
                EXPECT_NEAR (glyphs[0].glyphOrigin.y - glyphs[2].glyphOrigin.y, 1.0f, 1e-3) << c.name;
            }

            const auto image = testsupport::paintComponent (label);
            const auto background = c.fillsBackground ? juce::Colours::red : juce::Colours::transparentBlack;
            // The first sample is on the left border, which is black when framed and otherwise
            // shows the background. The second is well away from both the border and the short
            // text.
            testsupport::expectPixels (image, { { 0, 30, c.framed ? juce::Colours::black : background }, { 190, 50, background } });
            label.setLookAndFeel (nullptr);
        }
}

TEST (LookAndFeelOverlay, AnAlertWindowShowsNoFrameAroundItsMessage)
{
    // The window's screen-reader label lies over the message area; it must not be framed.
    LookAndFeelOverlay lf;
    juce::AlertWindow alert ("Replace the preset?", "A preset with this name exists.",
                             juce::MessageBoxIconType::NoIcon);
    alert.setLookAndFeel (&lf);
    alert.addButton ("Replace", 1);
    const auto image = testsupport::paintComponent (alert);
    // Where the label's left edge runs, below the title band: the face colour.
    testsupport::expectPixels (image, { { 10, alert.getHeight() - 20, juce::Colour (0xffeeeeee) } });
    alert.setLookAndFeel (nullptr);
}

// An alert open while the UI scale changes (a package import brings another scale) keeps
// the scale its text was laid out at: the title band never runs into the text.
TEST (LookAndFeelOverlay, AnOpenAlertKeepsTheScaleItWasLaidOutAt)
{
    for (const auto [from, to] : { std::pair (1.0f, 1.5f), std::pair (1.5f, 1.0f) })
    {
        LookAndFeelOverlay lf;
        lf.scale = from;
        std::unique_ptr<juce::AlertWindow> alert (lf.createAlertWindow ("Import Complete", "The package was imported.",
                                                                        "OK", {}, {}, juce::MessageBoxIconType::NoIcon,
                                                                        1, nullptr));
        // Starts from the window's full height and takes the smallest top among the buttons, so
        // the comparison below covers the area above them.
        int buttonsTop = alert->getHeight();
        for (auto* child : alert->getChildren())
            if (dynamic_cast<juce::Button*> (child) != nullptr)
                buttonsTop = juce::jmin (buttonsTop, child->getY());
        const auto laidOut = testsupport::paintComponent (*alert);
        // The same window is painted again with just the scale of its look changed, so a
        // difference in the pixels can only come from reading the scale while painting.
        lf.scale = to;
        const auto afterChange = testsupport::paintComponent (*alert);
        // The title band and the text, above the buttons.
        for (int y = 0; y < buttonsTop; y += 2)
            for (int x = 0; x < laidOut.getWidth(); x += 2)
                ASSERT_EQ (afterChange.getPixelAt (x, y), laidOut.getPixelAt (x, y)) << from << " to " << to << " at " << x << ", " << y;
        alert->setLookAndFeel (nullptr);
    }
}

TEST (LookAndFeelOverlay, ASliderTextBoxIsSeeThroughOnABar)
{
    struct Case { juce::Slider::SliderStyle style; juce::Colour background; float editorAlpha; };
    // On a bar the label has no background, so the bar shows through it, and the editor is green
    // at alpha 0.7. In the other style the label keeps the slider's colour with its 0.2 alpha,
    // while the editor gets the same green made opaque.
    const Case cases[] = {
        { juce::Slider::LinearBar, juce::Colours::transparentBlack, 0.7f },
        { juce::Slider::LinearHorizontal, juce::Colours::green.withAlpha (0.2f), 1.0f },
    };

    LookAndFeelOverlay lf;
    lf.scale = 1.5f;
    for (const auto& c : cases)
    {
        juce::Slider slider (c.style, juce::Slider::TextBoxLeft);
        slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::green.withAlpha (0.2f));
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::blue);
        // Red and blue separate the two sources: the label's text follows the Label id, and the
        // editor's text follows the slider's text box id.
        slider.setColour (juce::Label::textColourId, juce::Colours::red);

        // The new label belongs to the caller, so it is held in a unique_ptr.
        std::unique_ptr<juce::Label> label (lf.createSliderTextBox (slider));
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, 0, 50, 20));
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 14.0f) << "not scaled";
        EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));
        EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colours::red);
        EXPECT_EQ (label->findColour (juce::Label::backgroundColourId), c.background);
        EXPECT_EQ (label->findColour (juce::Label::outlineColourId), juce::Colours::transparentBlack);
        EXPECT_EQ (label->findColour (juce::TextEditor::textColourId), juce::Colours::blue);
        EXPECT_EQ (label->findColour (juce::TextEditor::backgroundColourId), juce::Colours::green.withAlpha (c.editorAlpha));
        EXPECT_EQ (label->findColour (juce::TextEditor::outlineColourId), juce::Colours::transparentBlack);
    }
}
