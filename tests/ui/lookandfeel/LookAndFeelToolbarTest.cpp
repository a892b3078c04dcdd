/*
 * Pins down the sizes, colours and positions that LookAndFeelToolbar produces for buttons, menus,
 * combo boxes, labels, text editors and tooltips. Most tests set the public scale, call one
 * drawing or measuring method directly and compare the result with a table of numbers worked out
 * per scale. Drawing is checked either through a Recording, which lists fills and glyphs in
 * painting order, or through single pixels of a painted image. The colour table is also checked on
 * the Symbol, AB and BA classes, and the focus and tooltip window tests use live components.
 */
#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "support/FrameworkColourTable.h"
#include "support/RecordingRenderer.h"
#include "support/TooltipHost.h"
#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/LookAndFeelToolbar.h"
#include "ui/lookandfeel/LookAndFeelToolbarAB.h"
#include "ui/lookandfeel/LookAndFeelToolbarBA.h"
#include "ui/lookandfeel/LookAndFeelToolbarSymbol.h"

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;

namespace
{
// Expected ARGB values keyed by JUCE colour id, merged by the first test into the light menu
// colours. Tests further down repeat some of them as literals, such as 0xff323232 for the menu
// body and 0x99222222 for the highlighted item, so a changed colour has to be changed there as
// well.
const std::map<int, juce::uint32> toolbarColours {
    { 0x1000100, 0xff666666 }, { 0x1000200, 0xffffffff }, { 0x1000202, 0xff000000 }, { 0x1000203, 0xffffffff },
    { 0x1000206, 0xff666666 }, { 0x1000700, 0xff323232 }, { 0x1000600, 0xffffffff }, { 0x1000601, 0x66ffffff },
    { 0x1000800, 0xffffffff }, { 0x1000900, 0x99222222 }, { 0x1000c00, 0x99808080 }, { 0x100e403, 0x99808080 },
    { 0x1002810, 0x99808080 }, { 0x1001300, 0xff666666 }, { 0x1001600, 0xff000000 }, { 0x1001700, 0x99808080 },
    { 0x1003210, 0x20000000 }, { 0x1000540, 0xff000000 }, { 0x1004502, 0xff000000 },
};

// Passes a tolerance of 1, because multiplying the brightness and reading a gradient both round to
// 8-bit channels and may land one step apart.
void expectColourNear (juce::Colour actual, juce::Colour expected)
{
    EXPECT_TRUE (testsupport::coloursClose (actual, expected, 1))
        << actual.toDisplayString (true) << " vs " << expected.toDisplayString (true);
}
} // namespace

TEST (LookAndFeelToolbar, EveryClassOfTheFamilySetsTheToolbarColours)
{
    const auto expected = testsupport::lightMenuColoursWith (toolbarColours);
    std::unique_ptr<juce::LookAndFeel> family[] = { std::make_unique<LookAndFeelToolbar>(), std::make_unique<LookAndFeelToolbarSymbol>(),
                                                    std::make_unique<LookAndFeelToolbarAB>(), std::make_unique<LookAndFeelToolbarBA>() };

    // All four classes are held to the same table, so a subclass that sets a colour of its own
    // over one of these ids fails here.
    for (auto& lf : family)
        for (const auto& pair : expected)
            EXPECT_EQ (lf->findColour (pair.colourId).getARGB(), pair.argb) << std::hex << "colour id 0x" << pair.colourId;
}

TEST (LookAndFeelToolbar, ButtonBackgroundsAreThreeShadedLayers)
{
    // The factors are brightness pairs, top then bottom, for the outer, middle and inner layer.
    // Pressing multiplies all six by 0.7, as in 0.52 * 0.7 = 0.364. Disabling halves five of them,
    // as in 0.34 to 0.17, while the top of the outer layer keeps 0.52 and gets half its alpha
    // instead; outerAlpha carries that exception.
    struct Case { bool pressed, enabled; float factors[6]; float outerAlpha; };
    const Case cases[] = {
        { false, true, { 0.52f, 0.34f, 1.0f, 0.7f, 0.64f, 0.36f }, 1.0f },
        { true, true, { 0.364f, 0.238f, 0.7f, 0.49f, 0.448f, 0.252f }, 1.0f },
        { false, false, { 0.52f, 0.17f, 0.5f, 0.35f, 0.32f, 0.18f }, 0.5f },
    };
    const juce::Colour c (0xff3a6ea5);

    for (const auto& k : cases)
    {
        SCOPED_TRACE (testing::Message() << "pressed " << k.pressed << " enabled " << k.enabled);
        LookAndFeelToolbar lf;
        Recording r (60, 28);
        lf.drawToolbarButtonBackground (r.g, k.pressed, k.enabled, c, 60.0f, 28.0f);

        auto layers = r.renderer.ofKind (Kind::fillPath);
        ASSERT_EQ (layers.size(), 3u);
        // Given as x, y, width and height. The outer layer spans x 1 to 59 and y 1 to 28; the
        // other two are smaller and shifted against each other by one pixel, so thin strips of the
        // lower layers stay visible as edges. The gradients have ends of their own: the outer one
        // stops at y 27 although its shape reaches 28.
        const juce::Rectangle<float> bounds[] = { { 1, 1, 58, 27 }, { 1, 1, 56, 26 }, { 2, 2, 56, 25 } };
        const float gradientY[][2] = { { 1, 27 }, { 1, 25 }, { 2, 25 } };

        for (int i = 0; i < 3; ++i)
        {
            ASSERT_TRUE (layers[(size_t) i].fill.isGradient());
            const auto& gradient = *layers[(size_t) i].fill.gradient;
            EXPECT_EQ (layers[(size_t) i].bounds, bounds[i]);
            EXPECT_FLOAT_EQ (gradient.point1.y, gradientY[i][0]);
            EXPECT_FLOAT_EQ (gradient.point2.y, gradientY[i][1]);
            expectColourNear (gradient.getColourAtPosition (0.0), c.withMultipliedBrightness (k.factors[2 * i]).withMultipliedAlpha (i == 0 ? k.outerAlpha : 1.0f));
            expectColourNear (gradient.getColourAtPosition (1.0), c.withMultipliedBrightness (k.factors[2 * i + 1]));
        }
    }
}

TEST (LookAndFeelToolbar, CornersFollowTheScale)
{
    for (auto scale : testsupport::uiScales)
    {
        LookAndFeelToolbar lf;
        lf.scale = scale;
        Recording r (60, 28);
        lf.drawToolbarButtonBackground (r.g, false, true, juce::Colours::grey, 60.0f, 28.0f);

        juce::Path expected;
        // Only the corner radius grows with the scale, to 4.5 at 1.5 for instance; the box follows
        // from the button's size alone. Path comparison is exact, so the expected shape has to be
        // built with the same call and the same numbers.
        expected.addRoundedRectangle (1.0f, 1.0f, 58.0f, 27.0f, 3.0f * scale);
        EXPECT_TRUE (r.renderer.ofKind (Kind::fillPath)[0].path == expected) << scale;
    }
}

TEST (LookAndFeelToolbar, TextInsetIsAThirdOfTheHeightUpToFour)
{
    // A third is rounded to the nearest pixel: 5 gives 1.67 and so 2, 10 gives 3.33 and so 3. From
    // there the cap takes over, as 15 would give 5 but stays at 4. A height of zero gives no
    // inset.
    const std::pair<int, int> cases[] = { { 5, 2 }, { 10, 3 }, { 15, 4 }, { 28, 4 }, { 0, 0 } };

    for (auto [height, inset] : cases)
        EXPECT_EQ (LookAndFeelToolbar::textInset (height), inset) << height;
}

TEST (LookAndFeelToolbar, ButtonTextIsScaledShadowedAndFadedWhenDisabled)
{
    for (auto scale : testsupport::uiScales)
        for (bool enabled : { true, false })
        {
            LookAndFeelToolbar lf;
            lf.scale = scale;
            juce::TextButton button ("Copy");
            button.setSize (80, 24);
            button.setEnabled (enabled);
            button.setToggleState (true, juce::dontSendNotification);
            // With the toggle on, the text has to take the "on" colour, and a value found nowhere
            // else in the test shows that it does.
            button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffa0c0e0));

            Recording r (80, 24);
            lf.drawButtonText (r.g, button, false, false);

            auto glyphs = r.renderer.ofKind (Kind::glyph);
            // The four letters of "Copy" are drawn twice: entries 0 to 3 are the shadow, 4 to 7
            // the text. The shadow keeps its alpha of 0x55 in both states, while the text drops to
            // half when the button is disabled.
            ASSERT_EQ (glyphs.size(), 8u);
            EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 14.0f * scale);
            EXPECT_TRUE (glyphs[0].isColour (juce::Colour (0x55000000)));
            EXPECT_EQ (glyphs[4].fill.colour, juce::Colour (0xffa0c0e0).withMultipliedAlpha (enabled ? 1.0f : 0.5f));
            EXPECT_EQ (glyphs[0].glyphOrigin, glyphs[4].glyphOrigin + juce::Point<float> (1.0f, 1.0f));
        }
}

TEST (LookAndFeelToolbar, AToggleIsDrawnPressedWhileItIsOn)
{
    for (bool on : { false, true })
    {
        LookAndFeelToolbar lf;
        juce::ToggleButton button ("Bypass");
        button.setLookAndFeel (&lf);
        button.setSize (60, 28);
        button.setToggleState (on, juce::dontSendNotification);

        Recording r (60, 28);
        // The down argument is false in both passes, so the factor 0.7 can come only from the
        // toggle state. This is the reverse of LookAndFeelToolbarSymbol, which ignores that state
        // and follows the argument.
        lf.drawToggleButton (r.g, button, false, false);

        auto layers = r.renderer.ofKind (Kind::fillPath);
        ASSERT_EQ (layers.size(), 3u);
        expectColourNear (layers[1].fill.gradient->getColourAtPosition (0.0),
                          juce::Colour (0xff666666).withMultipliedBrightness (on ? 0.7f : 1.0f));
        EXPECT_FLOAT_EQ (r.renderer.ofKind (Kind::glyph)[0].font.getHeight(), 14.0f);
        button.setLookAndFeel (nullptr);
    }
}

TEST (LookAndFeelToolbar, MenuItemsAreScaledAndNeverShrunk)
{
    struct Case { float scale; int inset; };
    // The inset is 15 times the scale in whole pixels, with the half going up: 18.75 becomes 19
    // and 22.5 becomes 23. It applies on both sides, so at scale 1 the line is 200 - 30 = 170
    // pixels wide.
    const Case cases[] = { { 1.0f, 15 }, { 1.25f, 19 }, { 1.5f, 23 } };

    for (const auto& c : cases)
    {
        LookAndFeelToolbar lf;
        lf.scale = c.scale;

        Recording separator (200, 20);
        lf.drawPopupMenuItem (separator.g, { 0, 0, 200, 20 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
        auto lines = separator.renderer.ofKind (Kind::fillRect);
        ASSERT_EQ (lines.size(), 2u);
        EXPECT_EQ (lines[0].bounds, juce::Rectangle<float> ((float) c.inset, 9, (float) (200 - 2 * c.inset), 1));
        EXPECT_TRUE (lines[0].isColour (juce::Colour (0x33000000)));
        EXPECT_EQ (lines[1].bounds, lines[0].bounds.translated (0, 1));
        EXPECT_TRUE (lines[1].isColour (juce::Colour (0x22ffffff)));

        // A 13-pixel item keeps the full font; the shortcut has its own.
        Recording item (300, 13);
        lf.drawPopupMenuItem (item.g, { 0, 0, 300, 13 }, false, true, true, false, false, "Undo", "Z", nullptr, nullptr);
        auto highlight = item.renderer.ofKind (Kind::fillRect);
        ASSERT_FALSE (highlight.empty());
        EXPECT_TRUE (highlight[0].isColour (juce::Colour (0x99222222)));
        auto glyphs = item.renderer.ofKind (Kind::glyph);
        // Four letters of "Undo" and one of the shortcut, without a shadow, unlike button text.
        // The front entry is therefore the item's text and the back entry the shortcut.
        ASSERT_EQ (glyphs.size(), 5u);
        EXPECT_FLOAT_EQ (glyphs.front().font.getHeight(), 14.0f * c.scale);
        EXPECT_TRUE (glyphs.front().isColour (juce::Colours::white));
        EXPECT_FLOAT_EQ (glyphs.back().font.getHeight(), 11.0f * c.scale);
    }
}

TEST (LookAndFeelToolbar, IdealItemSizesIgnoreTheStandardHeight)
{
    struct Case { float scale; bool separator; int standard; int height; };
    // Text items are 21 pixels high times the scale, rounded: 26.25 gives 26 and 31.5 gives 32,
    // whether the standard height is 0, 13 or 60. Separators do use it: they take half, so 24
    // gives 12, and fall back to 10 when it is 0. The width is twice the height for items and a
    // fixed 50 for separators.
    const Case cases[] = {
        { 1.0f, false, 0, 21 }, { 1.25f, false, 0, 26 }, { 1.5f, false, 0, 32 },
        { 1.0f, false, 13, 21 }, { 1.5f, false, 60, 32 },
        { 1.0f, true, 0, 10 }, { 1.0f, true, 24, 12 },
    };

    for (const auto& c : cases)
    {
        LookAndFeelToolbar lf;
        lf.scale = c.scale;
        int w = 0, h = 0;
        lf.getIdealPopupMenuItemSize ({}, c.separator, c.standard, w, h);
        EXPECT_EQ (h, c.height) << c.scale << " " << c.standard;
        EXPECT_EQ (w, c.separator ? 50 : 2 * c.height);
    }
}

TEST (LookAndFeelToolbar, TheMenuBackgroundHasAnOutlineAndALitTopLeftEdge)
{
    LookAndFeelToolbar lf;
    auto image = testsupport::paintInto (100, 60, [&] (juce::Graphics& g) { lf.drawPopupMenuBackground (g, 100, 60); });
    const auto body = juce::Colour (0xff323232);
    // The dark outline runs along all four sides and the light line covers it again at the top and
    // left. Overlaying is not commutative, so the expected colours are blended in painting order,
    // dark first. The samples sit mid-edge, away from the corners where sides meet.
    testsupport::expectPixels (image, {
        { 50, 30, body },
        { 50, 0, body.overlaidWith (juce::Colour (0x33000000)).overlaidWith (juce::Colour (0x33ffffff)) },
        { 0, 30, body.overlaidWith (juce::Colour (0x33000000)).overlaidWith (juce::Colour (0x33ffffff)) },
        { 99, 30, body.overlaidWith (juce::Colour (0x33000000)) },
        { 50, 59, body.overlaidWith (juce::Colour (0x33000000)) },
    });
}

TEST (LookAndFeelToolbar, AComboBoxIsAButtonWhoseMenuColourIsPassedOn)
{
    LookAndFeelToolbar lf;
    juce::ComboBox box;
    box.setLookAndFeel (&lf);
    box.setSize (120, 24);

    Recording plain (120, 24);
    lf.drawComboBox (plain.g, 120, 24, true, 0, 0, 0, 0, box);
    EXPECT_EQ (plain.renderer.ofKind (Kind::fillPath).size(), 3u);
    // The box has no menu colour of its own yet, so the look must keep its default. This check has
    // to come before setColour below, because the later call to drawComboBox changes the look
    // itself.
    EXPECT_EQ (lf.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff323232));

    box.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff104020));
    Recording r (120, 24);
    lf.drawComboBox (r.g, 120, 24, false, 0, 0, 0, 0, box);
    // Painting has a lasting side effect: the box's menu colour is written into the look, where it
    // can still be found after the call.
    EXPECT_EQ (lf.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff104020));
    box.setLookAndFeel (nullptr);
}

TEST (LookAndFeelToolbar, ComboBoxTextIsInsetByTheScale)
{
    struct Case { float scale; juce::Rectangle<int> bounds; };
    // The text is inset by 8 pixels times the scale on the left and right, so 1.25 leaves 120 - 2
    // * 10 = 100. The pixel above and below does not scale.
    const Case cases[] = { { 1.0f, { 8, 1, 104, 22 } }, { 1.25f, { 10, 1, 100, 22 } }, { 1.5f, { 12, 1, 96, 22 } } };

    for (const auto& c : cases)
    {
        LookAndFeelToolbar lf;
        lf.scale = c.scale;
        juce::ComboBox box;
        box.setSize (120, 24);
        juce::Label label;
        lf.positionComboBoxText (box, label);
        EXPECT_EQ (label.getBounds(), c.bounds) << c.scale;
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 14.0f * c.scale);
    }
}

TEST (LookAndFeelToolbar, LabelsHaveAShadowThatFadesWithThem)
{
    struct Case { bool enabled, editing; int shadowAlpha; float textAlpha; };
    // A shadow alpha of 85 is 0x55, and disabling halves it to 42. The -1 marks the case with an
    // open editor, where the label paints its background but no text, as the editor shows the text
    // instead.
    const Case cases[] = { { true, false, 85, 1.0f }, { false, false, 42, 0.5f }, { true, true, -1, 0.0f } };

    for (const auto& c : cases)
    {
        LookAndFeelToolbar lf;
        juce::Label label ({}, "Preset");
        label.setSize (100, 20);
        label.setEditable (true);
        label.setEnabled (c.enabled);
        label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff112233));
        label.setColour (juce::Label::textColourId, juce::Colour (0xffddeeff));
        if (c.editing)
            label.showEditor();

        Recording r (100, 20);
        lf.drawLabel (r.g, label);

        auto rects = r.renderer.ofKind (Kind::fillRect);
        ASSERT_FALSE (rects.empty());
        EXPECT_TRUE (rects[0].isColour (juce::Colour (0xff112233)));
        auto glyphs = r.renderer.ofKind (Kind::glyph);

        if (c.shadowAlpha < 0)
        {
            EXPECT_TRUE (glyphs.empty());
            continue;
        }

        ASSERT_EQ (glyphs.size(), 12u);
        EXPECT_EQ (glyphs[0].fill.colour, juce::Colours::black.withAlpha ((juce::uint8) c.shadowAlpha));
        EXPECT_EQ (glyphs[6].fill.colour, juce::Colour (0xffddeeff).withMultipliedAlpha (c.textAlpha));
        // Here the shadow shares the text's origin, whereas the shadow of button text lies one
        // pixel to the right and below.
        EXPECT_EQ (glyphs[0].glyphOrigin, glyphs[6].glyphOrigin);
    }
}

TEST (LookAndFeelToolbar, TextEditorOutlineFollowsFocusReadOnlyAndEnablement)
{
    juce::Component window;
    juce::TextEditor editor;
    window.setBounds (50, 50, 200, 60);
    editor.setBounds (10, 10, 100, 24);
    window.addAndMakeVisible (editor);
    // A component can take keyboard focus only while it is showing in a window, so the editor's
    // parent is put on the desktop and brought to the front.
    window.addToDesktop (0);
    window.setVisible (true);
    window.toFront (true);

    LookAndFeelToolbar lf;
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::red);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::blue);

    // A transparent shadow colour cannot tint the pixels sampled below, which leaves the outline
    // as their only source.
    editor.setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);

    // The focused outline is two pixels wide, the plain one a single pixel.
    struct Case { bool focused, readOnly, enabled; juce::Colour outer, inner; };
    const auto none = juce::Colours::transparentBlack;
    // The focused colour needs an editor that has focus and accepts typing: a read-only one keeps
    // the plain outline even with focus, and a disabled one has no outline at all.
    const Case cases[] = {
        { true, false, true, juce::Colours::red, juce::Colours::red },
        { true, true, true, juce::Colours::blue, none },
        { false, false, true, juce::Colours::blue, none },
        { false, false, false, none, none },
    };

    for (const auto& c : cases)
    {
        editor.setReadOnly (c.readOnly);
        editor.setEnabled (c.enabled);
        // Focus is taken and drawn at once, before another process on the display could take it.
        if (c.focused)
            editor.grabKeyboardFocus();
        else
            editor.giveAwayKeyboardFocus();
        // Stops the test if focus did not end up as the case asks, since the outline would then be
        // judged against the wrong state.
        ASSERT_EQ (editor.hasKeyboardFocus (true), c.focused && c.enabled);

        auto image = testsupport::paintInto (100, 24, [&] (juce::Graphics& g) { lf.drawTextEditorOutline (g, 100, 24, editor); });
        // The first two samples lie on the outermost ring, the third on the second ring, which is
        // painted just for the two-pixel outline, and the last in the middle, which must stay
        // untouched.
        testsupport::expectPixels (image, { { 50, 0, c.outer }, { 0, 12, c.outer }, { 50, 1, c.inner }, { 50, 12, none } });
    }
}

TEST (LookAndFeelToolbar, TooltipsWrapAtTheScaledWidth)
{
    struct Case { float scale; float maxWidth; };
    const Case cases[] = { { 1.0f, 360 }, { 1.25f, 450 }, { 1.5f, 540 } };
    const juce::String oneLine ("Copies the settings of A into B and keeps them");
    const juce::String twoLines ("Copies every setting of the current state into the other one, which is then overwritten");

    for (const auto& c : cases)
    {
        LookAndFeelToolbar lf;
        lf.scale = c.scale;
        // These two lines check the sample texts rather than the look: one must fit the limit of
        // 360 pixels times the scale and the other exceed it. If the font or a text changes, they
        // fail first and show that the line counts below no longer mean anything.
        EXPECT_LT (makeRegularFont (13.0f * c.scale).getStringWidthFloat (oneLine), c.maxWidth);
        EXPECT_GT (makeRegularFont (13.0f * c.scale).getStringWidthFloat (twoLines), c.maxWidth);

        EXPECT_EQ (lf.buildTooltipLayout (oneLine, juce::Colours::black).getNumLines(), 1) << c.scale;
        auto wrapped = lf.buildTooltipLayout (twoLines, juce::Colours::black);
        EXPECT_EQ (wrapped.getNumLines(), 2) << c.scale;
        EXPECT_LE (wrapped.getWidth(), c.maxWidth);
        EXPECT_FLOAT_EQ (wrapped.getLine (0).runs[0]->font.getHeight(), 13.0f * c.scale);
    }
}

TEST (LookAndFeelToolbar, ATipSitsBesideTheMouseInsideTheParentArea)
{
    struct Case { float scale; juce::Point<int> mouse; juce::Point<int> topLeft; };
    const juce::Rectangle<int> parent (0, 0, 400, 300);

    for (auto scale : testsupport::uiScales)
    {
        LookAndFeelToolbar lf;
        lf.scale = scale;
        const auto layout = lf.buildTooltipLayout ("Undo", juce::Colours::black);
        // The text size and the padding are cut to whole pixels separately before they are added,
        // and the expectation has to do the same to match exactly. At 1.25 the horizontal padding
        // is 20.625, cut to 20, and the mouse offset is 13.125, cut to 13.
        const auto w = (int) layout.getWidth() + (int) (16.5f * scale);
        const auto h = (int) layout.getHeight() + (int) (8.5f * scale);
        const auto offset = (int) (10.5f * scale);
        EXPECT_EQ (offset, scale == 1.0f ? 10 : (scale == 1.25f ? 13 : 15));

        // A tip normally starts one offset to the right of and below the mouse. Where it would
        // leave the parent, it ends one offset before the mouse instead, and the two axes flip
        // independently of each other.
        const std::pair<juce::Point<int>, juce::Point<int>> cases[] = {
            { { 100, 80 }, { 100 + offset, 80 + offset } },
            { { 399, 80 }, { 399 - offset - w, 80 + offset } },   // flipped left at the right edge
            { { 100, 299 }, { 100 + offset, 299 - offset - h } }, // flipped up at the bottom
        };

        for (auto [mouse, topLeft] : cases)
            EXPECT_EQ (lf.getTooltipBounds ("Undo", mouse, parent), juce::Rectangle<int> (topLeft.x, topLeft.y, w, h))
                << scale << " " << mouse.toString();
    }
}

TEST (LookAndFeelToolbar, ATooltipWindowShowsItsTipBesideTheMouseInsideItsParent)
{
    LookAndFeelToolbar lf;
    lf.scale = 1.25f;
    testsupport::TooltipHost host (lf);

    // The offset at this scale is 13, so 40 and 30 become 53 and 43. The second tip, near the
    // bottom right corner, flips on both axes and ends at 295 - 13 = 282 and 195 - 13 = 182.
    EXPECT_EQ (host.show ({ 40, 30 }, "Redo").getPosition(), juce::Point<int> (53, 43));
    EXPECT_TRUE (host.tips.isVisible());
    EXPECT_EQ (host.show ({ 295, 195 }, "Redo").getBottomRight(), juce::Point<int> (282, 182));

    auto image = testsupport::paintComponent (host.tips);
    testsupport::expectPixels (image, { { 1, 1, juce::Colours::white } });
}
