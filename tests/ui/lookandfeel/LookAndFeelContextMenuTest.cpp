/*
 * Exercises the context menu look from single drawing calls up to a real popup and tooltip window.
 * Most tests call one drawing or measuring method directly and read positions, colours and fonts
 * back from a Recording, using tables of hand-computed numbers for several scales and sizes. The
 * last two let the framework create the windows, so they need a desktop, and the popup test also
 * needs keyboard focus and a running message loop. Item heights expected from the measuring method
 * appear again in the popup test, which ties the two levels together.
 */
#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "support/FrameworkColourTable.h"
#include "support/RecordingRenderer.h"
#include "support/TooltipHost.h"
#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/LookAndFeelContextMenu.h"

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;

namespace
{
// The tests fill this by position, so the order of the members matters: { false, true, false, true
// } is an active, ticked item. Left empty, it describes a plain active item without a shortcut.
struct ItemFlags
{
    bool separator = false, active = true, highlighted = false, ticked = false, subMenu = false;
    juce::String shortcut;
};

std::unique_ptr<Recording> drawItem (LookAndFeelContextMenu& lf, juce::Rectangle<int> area, const ItemFlags& f,
                                     const juce::String& text = "Item")
{
    // The image extends 10 pixels past the item's right and bottom edges, so areas away from the
    // origin fit in it as well.
    auto r = std::make_unique<Recording> (area.getRight() + 10, area.getBottom() + 10);
    lf.drawPopupMenuItem (r->g, area, f.separator, f.active, f.highlighted, f.ticked, f.subMenu, text, f.shortcut, nullptr, nullptr);
    return r;
}

float firstGlyphX (const Recording& r)
{
    auto glyphs = r.renderer.ofKind (Kind::glyph);
    // -1 stands for an item without text and cannot equal the positive positions the tests expect.
    return glyphs.empty() ? -1.0f : glyphs.front().glyphOrigin.x;
}

// A shape fitted into box with its proportions kept touches two opposite sides and is
// centred on the other axis.
void expectFittedInto (juce::Rectangle<float> shape, juce::Rectangle<float> box)
{
    const float tol = 0.01f;
    EXPECT_TRUE (box.expanded (tol).contains (shape)) << shape.toString() << " in " << box.toString();
    const bool fillsWidth = std::abs (shape.getWidth() - box.getWidth()) < tol;
    const bool fillsHeight = std::abs (shape.getHeight() - box.getHeight()) < tol;
    EXPECT_TRUE (fillsWidth || fillsHeight) << shape.toString() << " in " << box.toString();
    EXPECT_NEAR (shape.getCentreX(), box.getCentreX(), tol);
    EXPECT_NEAR (shape.getCentreY(), box.getCentreY(), tol);
}
} // namespace

TEST (LookAndFeelContextMenu, SetsEveryColourOfTheFrameworkList)
{
    LookAndFeelContextMenu lf;

    for (const auto& pair : testsupport::lightMenuColours)
    {
        // findColour falls back to a default for an unset id, so the test first makes sure that
        // this look sets the colour itself.
        EXPECT_TRUE (lf.isColourSpecified (pair.colourId)) << std::hex << "colour id 0x" << pair.colourId;
        EXPECT_EQ (lf.findColour (pair.colourId).getARGB(), pair.argb) << std::hex << "colour id 0x" << pair.colourId;
    }
}

TEST (LookAndFeelContextMenu, ASeparatorIsAnEtchedLineAcrossTheMiddleOfItsArea)
{
    struct Case { juce::Rectangle<int> area; juce::Rectangle<float> dark, light; };
    // The lines are inset by 4 on each side, and the dark one lies just above the middle: for a
    // height of 20 at 20 / 2 - 1 = 9. With height 11 the half is cut to 5, giving 30 + 5 - 1 = 34.
    // An area 6 wide has no room left, so the width is 0 rather than negative.
    const Case cases[] = {
        { { 0, 0, 100, 20 }, { 4, 9, 92, 1 }, { 4, 10, 92, 1 } },
        { { 10, 30, 60, 11 }, { 14, 34, 52, 1 }, { 14, 35, 52, 1 } },
        { { 0, 0, 6, 2 }, { 4, 0, 0, 1 }, { 4, 1, 0, 1 } },
    };

    for (const auto& c : cases)
    {
        LookAndFeelContextMenu lf;
        auto rec = drawItem (lf, c.area, { true });
        auto& r = *rec;
        auto rects = r.renderer.ofKind (Kind::fillRect);
        SCOPED_TRACE (c.area.toString());

        // For an item too narrow for a line it does not matter how many rectangles are emitted, as
        // long as they are empty.
        if (c.dark.getWidth() == 0.0f)
        {
            for (const auto& op : rects)
                EXPECT_TRUE (op.bounds.isEmpty());
            continue;
        }

        ASSERT_EQ (rects.size(), 2u);
        EXPECT_EQ (rects[0].bounds, c.dark);
        EXPECT_TRUE (rects[0].isColour (juce::Colour (0x20000000)));
        EXPECT_EQ (rects[1].bounds, c.light);
        EXPECT_TRUE (rects[1].isColour (juce::Colour (0x10ffffff)));
        EXPECT_TRUE (r.renderer.ofKind (Kind::glyph).empty());
    }
}

TEST (LookAndFeelContextMenu, TheTickFillsTheIconColumnInsetByTheScaledMargin)
{
    struct Case { float scale; juce::Rectangle<int> area; juce::Rectangle<float> tickBox; float textX; };
    // The item is first reduced by 1 on every side, and the icon column is 5 / 4 of the remaining
    // height: for height 21 that is 19 * 5 / 4 = 23 in whole pixels. The margin of 4 then leaves
    // 23 - 8 = 15 by 19 - 8 = 11, starting at 1 + 4 = 5, and the text starts at 1 + 23 = 24. The
    // margins for the other scales are 5 and 6.
    const Case cases[] = {
        { 1.0f, { 0, 0, 200, 21 }, { 5, 5, 15, 11 }, 24 },
        { 1.25f, { 0, 0, 200, 26 }, { 6, 6, 20, 14 }, 31 },
        { 1.5f, { 0, 0, 200, 32 }, { 7, 7, 25, 18 }, 38 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        LookAndFeelContextMenu lf;
        lf.scale = c.scale;
        auto rec = drawItem (lf, c.area, { false, true, false, true });
        auto& r = *rec;

        auto paths = r.renderer.ofKind (Kind::fillPath);
        ASSERT_EQ (paths.size(), 1u);
        expectFittedInto (paths[0].bounds, c.tickBox);
        EXPECT_TRUE (paths[0].isColour (juce::Colours::black));
        EXPECT_FLOAT_EQ (firstGlyphX (r), c.textX);
    }
}

TEST (LookAndFeelContextMenu, TheTextStartsAfterTheIconColumnOnEveryItem)
{
    struct Case { juce::Rectangle<int> area; float textX; };
    const Case cases[] = {
        { { 0, 0, 200, 21 }, 24 },   // 1 + 19 * 5 / 4
        { { 10, 5, 200, 30 }, 46 },  // 11 + 28 * 5 / 4
        { { 0, 0, 300, 40 }, 48 },   // 1 + 38 * 5 / 4
    };

    for (const auto& c : cases)
    {
        LookAndFeelContextMenu lf;
        auto rec = drawItem (lf, c.area, {});
        auto& r = *rec;
        EXPECT_FLOAT_EQ (firstGlyphX (r), c.textX) << c.area.toString();
        // The icon column is kept free although nothing is drawn in it, so texts of ticked and
        // plain items line up.
        EXPECT_TRUE (r.renderer.ofKind (Kind::fillPath).empty());
    }
}

TEST (LookAndFeelContextMenu, ANarrowItemClampsItsArrowAndText)
{
    LookAndFeelContextMenu lf;
    auto rec = drawItem (lf, { 0, 0, 26, 21 }, { false, true, false, false, true });
    auto& r = *rec;

    // r is 24 wide, the icon column 23: one pixel remains, which the arrow takes.
    auto paths = r.renderer.ofKind (Kind::fillPath);
    ASSERT_EQ (paths.size(), 1u);
    EXPECT_FLOAT_EQ (paths[0].bounds.getX(), 24.0f);
    EXPECT_TRUE (r.renderer.ofKind (Kind::glyph).empty());
}

TEST (LookAndFeelContextMenu, TheSubmenuArrowSitsAtTheRightAndNarrowsTheText)
{
    LookAndFeelContextMenu lf;
    const auto a = 0.6f * makeRegularFont (14.0f).getAscent();
    // The text is far too long on purpose: only then does it reach the limit set by the arrow.
    auto rec = drawItem (lf, { 0, 0, 200, 21 }, { false, true, false, false, true }, "A long item text that does not fit the narrowed room");
    auto& r = *rec;

    auto paths = r.renderer.ofKind (Kind::fillPath);
    ASSERT_EQ (paths.size(), 1u);
    // 199 is the right edge of the item after its reduction by 1, and the arrow's size is cut to a
    // whole pixel before it is subtracted.
    const auto ax = (float) (199 - (int) a);
    EXPECT_NEAR (paths[0].bounds.getX(), ax, 0.01f);
    EXPECT_NEAR (paths[0].bounds.getWidth(), 0.6f * a, 0.01f);
    EXPECT_NEAR (paths[0].bounds.getHeight(), a, 0.01f);
    EXPECT_NEAR (paths[0].bounds.getCentreY(), 10.0f, 0.01f); // 1 + 19 / 2

    // Three pixels stay free between the text and the arrow.
    for (const auto& glyph : r.renderer.ofKind (Kind::glyph))
        EXPECT_LT (glyph.glyphOrigin.x, ax - 3.0f);
}

TEST (LookAndFeelContextMenu, AHighlightedInactiveItemIsFilledAndItsTextFaded)
{
    LookAndFeelContextMenu lf;
    lf.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff102030));
    auto rec = drawItem (lf, { 0, 0, 200, 21 }, { false, false, true });
    auto& r = *rec;

    auto rects = r.renderer.ofKind (Kind::fillRect);
    ASSERT_FALSE (rects.empty());
    EXPECT_EQ (rects[0].bounds, juce::Rectangle<float> (1, 1, 198, 19));
    EXPECT_TRUE (rects[0].isColour (juce::Colour (0xffe0e0e0)));

    auto glyphs = r.renderer.ofKind (Kind::glyph);
    ASSERT_FALSE (glyphs.empty());
    // The colour and the fade are checked apart: with its alpha restored, the text must have the
    // highlighted colour, even though the item is inactive.
    EXPECT_EQ (glyphs[0].fill.colour.withAlpha (1.0f), juce::Colour (0xff102030));
    EXPECT_NEAR (glyphs[0].fill.colour.getFloatAlpha(), 0.3f, 0.01f);
}

TEST (LookAndFeelContextMenu, TheFontShrinksToTheItemAndTheShortcutIsSmaller)
{
    struct Case { float scale; int height; float font; };
    // The font is 14 times the scale, but at most the item's height divided by 1.3. Height 21
    // allows 16.15, so 14 stays; height 13 allows only 10; at scale 1.5 a height of 21 cuts the
    // font from 21 to 16.15.
    const Case cases[] = {
        { 1.0f, 21, 14.0f },
        { 1.5f, 32, 21.0f },
        { 1.0f, 13, 10.0f },
        { 1.5f, 21, 21.0f / 1.3f },
    };

    for (const auto& c : cases)
    {
        LookAndFeelContextMenu lf;
        lf.scale = c.scale;
        ItemFlags flags;
        flags.shortcut = "Ctrl+C";
        auto rec = drawItem (lf, { 0, 0, 300, c.height }, flags, "Copy");
        auto& r = *rec;

        auto glyphs = r.renderer.ofKind (Kind::glyph);
        // Four letters of "Copy" and six of "Ctrl+C", drawn in that order, so the last glyph
        // belongs to the shortcut.
        ASSERT_EQ (glyphs.size(), 10u);
        EXPECT_NEAR (glyphs.front().font.getHeight(), c.font, 0.01f);
        EXPECT_NEAR (glyphs.back().font.getHeight(), 0.75f * c.font, 0.01f);
        EXPECT_FLOAT_EQ (glyphs.back().font.getHorizontalScale(), 0.95f);
        EXPECT_GT (glyphs.back().glyphOrigin.x, 250.0f); // right-aligned
    }
}

TEST (LookAndFeelContextMenu, IdealItemSizes)
{
    struct Case { float scale; bool separator; int standard; int width, height; };
    // An item is 1.5 times its font high, rounded, and with an empty text twice as wide as high:
    // at scale 1.25 the font is 17.5, which gives 26.25, so 26 by 52. A separator is half the
    // standard height, or 10 when there is none, and ignores the scale.
    const Case cases[] = {
        { 1.0f, true, 0, 50, 10 },
        { 1.0f, true, 24, 50, 12 },
        { 1.5f, true, 0, 50, 10 },
        { 1.0f, false, 0, 42, 21 },
        { 1.25f, false, 0, 52, 26 },
        { 1.5f, false, 0, 64, 32 },
        { 1.5f, false, 40, 64, 32 },  // a tall standard height never enlarges the item
        { 1.0f, false, 13, 30, 15 },  // a short one caps the font at 10 pixels
    };

    for (const auto& c : cases)
    {
        LookAndFeelContextMenu lf;
        lf.scale = c.scale;
        // Starting from -1 makes an output that was never written fail the comparison.
        int w = -1, h = -1;
        lf.getIdealPopupMenuItemSize ({}, c.separator, c.standard, w, h);
        EXPECT_EQ (w, c.width) << c.scale << " " << c.standard;
        EXPECT_EQ (h, c.height) << c.scale << " " << c.standard;
    }

    LookAndFeelContextMenu lf;
    int w = 0, h = 0;
    lf.getIdealPopupMenuItemSize ("Paste state", false, 0, w, h);
    // The text's width is rounded up and added to the 42 pixels that an empty item takes at this
    // scale.
    EXPECT_EQ (w, (int) std::ceil (makeRegularFont (14.0f).getStringWidthFloat ("Paste state")) + 42);
}

TEST (LookAndFeelContextMenu, SectionHeadersAreBoldAndScaled)
{
    for (auto scale : { 1.0f, 1.25f, 1.5f })
    {
        LookAndFeelContextMenu lf;
        lf.scale = scale;
        Recording r (300, 100);
        lf.drawPopupMenuSectionHeader (r.g, { 10, 20, 200, 40 }, "Presets");

        auto glyphs = r.renderer.ofKind (Kind::glyph);
        ASSERT_FALSE (glyphs.empty());
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 14.0f * scale);
        // Comparing the face itself proves that the embedded bold font is used rather than a bold
        // style made from another face.
        EXPECT_EQ (glyphs[0].font.getTypefacePtr().get(), EmbeddedFonts::getFace (EmbeddedFonts::bold).get());
        EXPECT_TRUE (glyphs[0].isColour (juce::Colours::black));
        EXPECT_FLOAT_EQ (glyphs[0].glyphOrigin.x, 10.0f + (float) (int) (4.5f * scale));
        // Bottom-justified in the upper 0.8 of the area: the descent ends at y 52.
        EXPECT_NEAR (glyphs[0].glyphOrigin.y + glyphs[0].font.getDescent(), 52.0f, 0.5f);
    }
}

TEST (LookAndFeelContextMenu, ScrollArrowsPointTheirWay)
{
    for (bool up : { true, false })
    {
        LookAndFeelContextMenu lf;
        Recording r (100, 20);
        lf.drawPopupMenuUpDownArrow (r.g, 100, 20, up);

        auto paths = r.renderer.ofKind (Kind::fillPath);
        ASSERT_FALSE (paths.empty());
        // The arrow is the last fill, so a background painted before it does not disturb the test.
        const auto& arrow = paths.back();
        EXPECT_EQ (arrow.bounds, juce::Rectangle<float> (44, 6, 12, 6));
        EXPECT_EQ (arrow.fill.colour, juce::Colour (0x7f000000));
        // The point of the triangle is where it narrows.
        const auto tipY = up ? 6.0f : 12.0f;
        // Half a pixel inside the tip the triangle is very narrow, so x 50 is inside and x 45 is
        // not. Were the arrow upside down, this row would lie at the wide base and contain both
        // points.
        EXPECT_TRUE (arrow.path.contains (50.0f, tipY + (up ? 0.5f : -0.5f)));
        EXPECT_FALSE (arrow.path.contains (45.0f, tipY + (up ? 0.5f : -0.5f)));
    }
}

TEST (LookAndFeelContextMenu, ComboBoxTextFillsTheBoxInAFontThatFits)
{
    struct Case { int height; float font; };
    // The font is 0.85 of the box's height but no more than 15: a height of 10 gives 8.5, while 30
    // would give 25.5 and is capped.
    const Case cases[] = { { 10, 8.5f }, { 30, 15.0f } };

    for (const auto& c : cases)
    {
        LookAndFeelContextMenu lf;
        juce::ComboBox box;
        box.setSize (120, c.height);
        // The look hands over a new label that the caller has to delete.
        std::unique_ptr<juce::Label> label (lf.createComboBoxTextBox (box));
        EXPECT_TRUE (label->getText().isEmpty());
        lf.positionComboBoxText (box, *label);
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (1, 1, 118, c.height - 2));
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), c.font);
    }
}

TEST (LookAndFeelContextMenu, ButtonTextHasAShadowAndFadesWhenDisabled)
{
    for (bool enabled : { true, false })
    {
        LookAndFeelContextMenu lf;
        juce::TextButton button ("OK");
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff3060c0));
        button.setSize (80, 24);
        button.setEnabled (enabled);

        Recording r (80, 24);
        lf.drawButtonText (r.g, button, false, false);

        auto glyphs = r.renderer.ofKind (Kind::glyph);
        // "OK" is drawn twice: glyphs 0 and 1 are the shadow, 2 and 3 the text on top of it. The
        // shadow lies one pixel to the right and below.
        ASSERT_EQ (glyphs.size(), 4u);
        EXPECT_TRUE (glyphs[0].isColour (juce::Colour (0x55000000)));
        EXPECT_EQ (glyphs[2].fill.colour, juce::Colour (0xff3060c0).withMultipliedAlpha (enabled ? 1.0f : 0.5f));
        EXPECT_EQ (glyphs[0].glyphOrigin, glyphs[2].glyphOrigin + juce::Point<float> (1.0f, 1.0f));
    }
}

TEST (LookAndFeelContextMenu, TooltipsWrapAt200Pixels)
{
    LookAndFeelContextMenu lf;
    const juce::String longTip ("A tip long enough to need more than one line when it is wrapped by words at two hundred pixels.");
    auto layout = LookAndFeelContextMenu::buildTooltipLayout (longTip, juce::Colours::black);
    EXPECT_LE (layout.getWidth(), 200.0f);
    EXPECT_GT (layout.getNumLines(), 1);

    auto bounds = lf.getTooltipBounds (longTip, { 0, 0 }, { 0, 0, 1000, 1000 });
    // The window is 6 pixels larger than the text in both directions, with the fraction cut off
    // after the addition.
    EXPECT_EQ (bounds.getWidth(), (int) (layout.getWidth() + 6.0f));
    EXPECT_EQ (bounds.getHeight(), (int) (layout.getHeight() + 6.0f));
}

TEST (LookAndFeelContextMenu, ATipIsPlacedBesideTheMouseInsideTheParentArea)
{
    LookAndFeelContextMenu lf;
    // The tip's size depends on the font, so it is measured in a roomy area first and used in the
    // expected positions below.
    const auto bounds = lf.getTooltipBounds ("Tip", {}, { 0, 0, 1000, 1000 });
    const juce::Point<int> size (bounds.getWidth(), bounds.getHeight());
    const juce::Rectangle<int> parent (100, 50, 400, 300);

    struct Case { juce::Point<int> mouse; juce::Point<int> topLeft; };
    // The tip normally starts 10 pixels right of and below the mouse. When it would cross an edge
    // of the parent, which ends at x 500 and y 350, it moves to the other side and ends 10 pixels
    // before the mouse: 499 - 10 = 489. For the mouse at (20, 10) the start of (30, 20) is pushed
    // to the parent's corner.
    const Case cases[] = {
        { { 200, 100 }, { 210, 110 } },
        { { 499, 100 }, { 489 - size.x, 110 } },           // right edge: left of the mouse
        { { 200, 349 }, { 210, 339 - size.y } },           // bottom edge: above the mouse
        { { 20, 10 }, { 100, 50 } },                       // above and left of the parent
    };

    for (const auto& c : cases)
        EXPECT_EQ (lf.getTooltipBounds ("Tip", c.mouse, parent), juce::Rectangle<int> (c.topLeft.x, c.topLeft.y, size.x, size.y))
            << c.mouse.toString();
}

TEST (LookAndFeelContextMenu, TooltipsAreDrawnOnTheirBackground)
{
    LookAndFeelContextMenu lf;
    lf.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xff204060));
    Recording r (120, 30);
    lf.drawTooltip (r.g, "Tip", 120, 30);

    auto rects = r.renderer.ofKind (Kind::fillRect);
    ASSERT_FALSE (rects.empty());
    EXPECT_EQ (rects[0].bounds, juce::Rectangle<float> (0, 0, 120, 30));
    EXPECT_TRUE (rects[0].isColour (juce::Colour (0xff204060)));
    auto glyphs = r.renderer.ofKind (Kind::glyph);
    ASSERT_EQ (glyphs.size(), 3u);
    EXPECT_TRUE (glyphs[0].isColour (juce::Colours::black));
    EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 14.0f);
}

TEST (LookAndFeelContextMenu, APopupMenuOpensWithItsItemHeightsAndIsDismissed)
{
    // A menu stays open only while the application has the keyboard focus, as it has
    // when a menu is opened from the editor's window.
    juce::Component editor;
    editor.setBounds (50, 50, 300, 200);
    editor.setWantsKeyboardFocus (true);
    editor.addToDesktop (0);
    editor.setVisible (true);
    editor.toFront (true);
    editor.grabKeyboardFocus();

    const std::pair<float, int> itemHeights[] = { { 1.0f, 21 }, { 1.25f, 26 }, { 1.5f, 32 } };

    for (auto [scale, itemHeight] : itemHeights)
    {
        // A new look for each scale, declared before the menus that use it. The menu's window must
        // be gone before this goes out of scope, which is why each round ends by dismissing it.
        LookAndFeelContextMenu lf;
        lf.scale = scale;

        juce::PopupMenu sub;
        sub.addItem (10, "Inside");
        juce::PopupMenu menu;
        menu.setLookAndFeel (&lf);
        menu.addSectionHeader ("Presets");
        menu.addItem (1, "Copy state");
        menu.addItem (2, "Paste state", false);
        menu.addSeparator();
        menu.addItem (3, "Ticked", true, true);
        menu.addSubMenu ("More", sub);

        // -1 means the callback has not run. The callback writes through a reference to this
        // local, so it has to run before the round ends.
        int result = -1;
        // The menu's window is made at once; it is looked at before the message loop runs,
        // as another process on the display may take the focus, which closes menus.
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (editor),
                            [&result] (int r) { result = r; });

        juce::Component* window = nullptr;
        // The framework does not return the window, so it is found among the desktop's components
        // by the name "menu".
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* c = juce::Desktop::getInstance().getComponent (i); c->getName() == "menu" && c->isShowing())
                window = c;

        ASSERT_NE (window, nullptr) << scale;
        std::vector<int> heights;
        for (auto* item : window->getChildren())
            heights.push_back (item->getHeight());

        // Six entries: the header, two items, the separator, the ticked item and the submenu. The
        // header's height at index 0 is not compared.
        ASSERT_EQ (heights.size(), 6u);
        EXPECT_EQ (heights[1], itemHeight);
        EXPECT_EQ (heights[2], itemHeight);
        EXPECT_EQ (heights[3], 10);
        EXPECT_EQ (heights[4], itemHeight);
        EXPECT_EQ (heights[5], itemHeight);
        testsupport::expectPixels (window->createComponentSnapshot (window->getLocalBounds()),
                                   { { window->getWidth() - 3, 3, juce::Colours::white } });

        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        juce::PopupMenu::dismissAllActiveMenus();
        // Dismissal is delivered through the message loop, so it has to run again before the
        // result is read. A menu closed without a choice reports 0.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (result, 0);
        // Only the editor window is left; a menu that stayed open would also disturb the search in
        // the next round.
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 1);
    }
}

TEST (LookAndFeelContextMenu, ATooltipWindowShowsItsTipBesideTheMouseInsideItsParent)
{
    LookAndFeelContextMenu lf;
    // Declared after the look, so the host and its tooltip window are destroyed before the look
    // they use.
    testsupport::TooltipHost host (lf);

    const auto tip = host.show ({ 40, 30 }, "Copies the state");
    EXPECT_TRUE (host.tips.isVisible());
    EXPECT_EQ (tip.getPosition(), juce::Point<int> (50, 40));

    const auto cornered = host.show ({ 295, 195 }, "Copies the state");
    // Near the lower right corner the tip flips on both axes and ends 10 pixels before the mouse:
    // 295 - 10 = 285 and 195 - 10 = 185. Its width stays the same, so it was moved and not
    // squeezed.
    EXPECT_EQ (cornered.getBottomRight(), juce::Point<int> (285, 185));
    EXPECT_EQ (cornered.getWidth(), tip.getWidth());
}
