/*
 * Checks the drawing and layout that LookAndFeelCustom does for buttons, menus, combo boxes,
 * labels, sliders and tabs against fixed numbers. A typical test walks a table of cases, sets the
 * scale and the component state, calls one method directly, and compares the result or the
 * recorded operations with expected bounds, colours, fonts and glyphs. Operations stay in paint
 * order, so layers are picked by index, often after an assertion on their count that also keeps
 * the index in range. Tests that loop over uiScales show which sizes follow the scale and which
 * stay fixed.
 */
#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "support/RecordingRenderer.h"
#include "ui/foundations/EmbeddedFonts.h"
#include "ui/foundations/FontAwesome.h"
#include "ui/lookandfeel/LookAndFeelCustom.h"

#include <juce_audio_utils/juce_audio_utils.h>

using testsupport::Recording;
using testsupport::uiScales;
using Kind = testsupport::RecordingRenderer::Kind;
using Op = testsupport::RecordingRenderer::Operation;

namespace
{
// An expected colour as plain numbers. The array below must keep the order of the table under
// test, because the two are compared index by index.
struct ColourPair
{
    int id;
    juce::uint32 argb;
};

// The keyboard's up/down button colours are named by their JUCE 7 constants, which moved
// from 0x1005006 and 0x1005007 (now the keyboard's shadow) to 0x1004000 and 0x1004001.
const ColourPair expectedColours[] = {
    { 0x1000100, 0xff707070 }, { 0x1000101, 0xff8bb9e7 }, { 0x1000103, 0xfff0f0f0 },
    { 0x1000102, 0xff999999 }, { 0x1006501, 0xffffffff }, { 0x1000200, 0xff222222 },
    { 0x1000201, 0xffffffff }, { 0x1000202, 0xff606060 }, { 0x1000203, 0xffffffff },
    { 0x1000205, 0x00000000 }, { 0x1000206, 0xffffcc99 }, { 0x1000207, 0x38000000 },
    { 0x1000204, 0xffaaaaaa }, { 0x1000280, 0xff222222 }, { 0x1000281, 0xffffffff },
    { 0x1000282, 0x00000000 }, { 0x1000284, 0xffffffff }, { 0x1000300, 0x00000000 },
    { 0x1000400, 0xff656565 }, { 0x1000501, 0x4c000000 }, { 0x1000500, 0x00000000 },
    { 0x1000502, 0x80ff0000 }, { 0x1000700, 0xffffffff }, { 0x1000600, 0xff000000 },
    { 0x1000601, 0xff000000 }, { 0x1000800, 0xff000000 }, { 0x1000900, 0xffa0a0a0 },
    { 0x1000d00, 0xffffffff }, { 0x1000c00, 0xb2808080 }, { 0x1000a00, 0xffffffff },
    { 0x1000b00, 0xff222222 }, { 0x1000e00, 0x99ffffff }, { 0x100e401, 0xffffffff },
    { 0x100e402, 0xff000000 }, { 0x100e403, 0xb2808080 }, { 0x1002800, 0xffffffff },
    { 0x1002810, 0xb2808080 }, { 0x1002820, 0xff000000 }, { 0x1001200, 0x00000000 },
    { 0x1001300, 0xffffffff }, { 0x1001310, 0xff404040 }, { 0x1001311, 0xff4b8699 },
    { 0x1001312, 0x66000000 }, { 0x1001400, 0xffffffff }, { 0x1001500, 0xff222222 },
    { 0x1001600, 0xff606060 }, { 0x1001700, 0xb2808080 }, { 0x1005700, 0xff777777 },
    { 0x1001800, 0xffededed }, { 0x1001810, 0xff000000 }, { 0x1001820, 0xff666666 },
    { 0x1001900, 0xffeeeeee }, { 0x1001a00, 0xffaaaaee }, { 0x1001b00, 0xffffffff },
    { 0x1001c00, 0xff000000 }, { 0x1001c10, 0x4c000000 }, { 0x1005800, 0x00000000 },
    { 0x1005801, 0xff777777 }, { 0x1005812, 0x80000000 }, { 0x1005814, 0x90000000 },
    { 0x1003200, 0xfff6f8f9 }, { 0x1003210, 0x4c000000 }, { 0x1003220, 0x4c0000ff },
    { 0x1003230, 0x800000ff }, { 0x1003240, 0xff000000 }, { 0x1003250, 0xffff0000 },
    { 0x1004010, 0xff000000 }, { 0x1004013, 0xff000000 }, { 0x1004011, 0x00000000 },
    { 0x1004012, 0xaabbbbff }, { 0x1001f00, 0xcc1111ee }, { 0x1005400, 0x66000000 },
    { 0x1005410, 0xff000000 }, { 0x1000af0, 0xeeeeeebb }, { 0x1000af1, 0x77000000 },
    { 0x1000540, 0xff606060 }, { 0x1000541, 0xff000000 }, { 0x1000440, 0x66dddddd },
    { 0x1000441, 0x99111111 }, { 0x1005000, 0xffffffff }, { 0x1005001, 0xff000000 },
    { 0x1005002, 0x66000000 }, { 0x1005003, 0x80ffff00 }, { 0x1005004, 0xffb6b600 },
    { 0x1005005, 0xff000000 }, { juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, 0xffd3d3d3 }, { juce::MidiKeyboardComponent::upDownButtonArrowColourId, 0xff000000 },
    { 0x1004500, 0xffffffff }, { 0x1004502, 0xff606060 }, { 0x1004503, 0xff000000 },
    { 0x1004504, 0x44999999 }, { 0x1004505, 0x44000000 }, { 0x1007000, 0xffe5e5e5 },
    { 0x1007001, 0xffffffff }, { 0x100ad00, 0x00000000 }, { 0x100ad01, 0xff000000 },
    { 0x1004100, 0xffffffff }, { 0x1000850, 0xff000000 },
};

// Compares position and size with a small tolerance, because scaled coordinates are float products
// and need not be exact. The label goes into the failure trace, since a failed line in here would
// not tell which rectangle was meant.
void expectRect (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const char* what)
{
    SCOPED_TRACE (what);
    EXPECT_NEAR (actual.getX(), expected.getX(), 1.0e-3f);
    EXPECT_NEAR (actual.getY(), expected.getY(), 1.0e-3f);
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 1.0e-3f);
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 1.0e-3f);
}

// Separates text from its shadow by colour. Paint order is kept, so entry i of the shadow belongs
// to entry i of the text when both draw the same string.
std::vector<Op> glyphsInColour (const Recording& r, juce::Colour c)
{
    std::vector<Op> result;
    for (const auto& op : r.renderer.ofKind (Kind::glyph))
        if (op.isColour (c))
            result.push_back (op);
    return result;
}

// Also notes where each blurred shadow mask is placed.
struct ShadowRecorder : testsupport::RecordingRenderer
{
    using RecordingRenderer::RecordingRenderer;

    // Notes the mask first and then passes the call on, so the base class still handles the clip
    // and the operation list is the same as with the plain recorder.
    void clipToImageAlpha (const juce::Image& mask, const juce::AffineTransform& t) override
    {
        // An image's own bounds start at (0, 0), so adding the translation gives its place on the
        // target. Only the translation is used, cut to whole pixels; a scaled or rotated mask
        // would be noted wrongly.
        masks.push_back (mask.getBounds() + juce::Point<int> ((int) t.getTranslationX(), (int) t.getTranslationY()));
        RecordingRenderer::clipToImageAlpha (mask, t);
    }

    std::vector<juce::Rectangle<int>> masks;
};

// The recorder stores glyph numbers of a typeface, not characters, so an expected code point has
// to be mapped through the same font before the two can be compared. Gives -1 when the typeface
// returns no glyph.
int glyphIndex (const juce::Font& font, juce::juce_wchar codePoint)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    font.getTypefacePtr()->getGlyphPositions (juce::String::charToString (codePoint), glyphs, offsets);
    return glyphs.isEmpty() ? -1 : glyphs[0];
}
} // namespace

TEST (LookAndFeelCustom, EveryColourOfTheTableIsSetInOrder)
{
    LookAndFeelCustom lf;
    const auto& table = LookAndFeelCustom::colourTable();
    // Must stop the test on a mismatch, because the loop uses one index for both arrays.
    ASSERT_EQ (table.size(), std::size (expectedColours));

    for (size_t i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE (juce::String::toHexString (expectedColours[i].id).toStdString());
        EXPECT_EQ (table[i].id, expectedColours[i].id);
        EXPECT_EQ (table[i].colour.getARGB(), expectedColours[i].argb);
        // Asks the look-and-feel as well as the table. It holds one colour per id, so an id listed
        // twice with different colours would fail here even if both table rows matched.
        EXPECT_EQ (lf.findColour (expectedColours[i].id).getARGB(), expectedColours[i].argb);
    }

    // Ids the table leaves out keep the library's scheme.
    juce::LookAndFeel_V4 library;
    EXPECT_EQ (lf.findColour (juce::ScrollBar::trackColourId), library.findColour (juce::ScrollBar::trackColourId));
    // Scale 1 is the default that the tests which never set it rely on.
    EXPECT_FLOAT_EQ (lf.scale, 1.0f);
}

// The amount is added to red, green and blue one by one and clamped to 0..255, while alpha stays
// as it is. For 0x10ff0080 with -18, ff becomes ed, 00 stays 00 and 80 becomes 6e (128 - 18 =
// 110), still with alpha 0x10.
TEST (LookAndFeelCustom, ShadeMovesEachChannelWithinRange)
{
    struct Case { juce::uint32 in; int n; juce::uint32 out; };
    const Case cases[] = {
        { 0x80020202, -4, 0x80000000 },
        { 0xfffdfdfd, 4, 0xffffffff },
        { 0xff323232, 30, 0xff505050 },
        { 0x10ff0080, -18, 0x10ed006e },
        { 0xff00ff10, 26, 0xff1aff2a },
    };
    for (const auto& c : cases)
        EXPECT_EQ (LookAndFeelCustom::shade (juce::Colour (c.in), c.n).getARGB(), c.out) << std::hex << c.in << " " << std::dec << c.n;
}

TEST (LookAndFeelCustom, FontsAndWindowsUseTheProductFaceWithoutShadows)
{
    LookAndFeelCustom lf;
    // Asks for a bold serif font on purpose: the regular embedded face must come back whatever
    // name and style are requested, and it must be the same shared typeface object.
    EXPECT_EQ (lf.getTypefaceForFont (juce::Font (juce::Font::getDefaultSerifFontName(), 12.0f, juce::Font::bold)).get(),
               EmbeddedFonts::getFace (EmbeddedFonts::regular).get());

    juce::Component window;
    // A null result means the window gets no shadow object at all.
    EXPECT_EQ (lf.createDropShadowerForComponent (window), nullptr);

    juce::TextEditor editor;
    juce::ToggleButton toggle;
    Recording r (40, 40);
    lf.drawTextEditorOutline (r.g, 40, 40, editor);
    // Ticked and enabled, yet nothing is drawn here. The box and the mark of a toggle are drawn by
    // drawToggleButton instead, as the toggle tests show.
    lf.drawTickBox (r.g, toggle, 0.0f, 0.0f, 20.0f, 20.0f, true, true, true, false);
    EXPECT_TRUE (r.renderer.operations.empty());
}

// Five layers, each a rounded rectangle; the two drop shadows (blurred masks filled with the
// shadow colour) come after the first and the second.
TEST (LookAndFeelCustom, ButtonBackgroundLayersAndShadowsFollowScaleAndPress)
{
    // When pressed, layers 2 to 4 move down by the scale in pixels and keep their size. Layer 1
    // moves its top edge by the same amount but loses that much height, so its bottom edge stays:
    // at scale 1.25, 1.5 + 21 and 2.75 + 19.75 are both 22.5. Layer 0 does not move. Layers 3 and
    // 4 are each inset by the scale from the layer below.
    struct Case
    {
        float scale;
        bool down;
        // In paint order, from the base at index 0 to the innermost face at index 4.
        juce::Rectangle<float> layers[5];
        juce::Point<int> shadowOffset;
    };
    const Case cases[] = {
        { 1.0f, false, { { 2, 2, 94, 23 }, { 2.5f, 1.5f, 93, 22 }, { 2, 2, 94, 21 }, { 3, 3, 92, 19 }, { 4, 4, 90, 17 } }, { 1, 2 } },
        { 1.0f, true, { { 2, 2, 94, 23 }, { 2.5f, 2.5f, 93, 21 }, { 2, 3, 94, 21 }, { 3, 4, 92, 19 }, { 4, 5, 90, 17 } }, { 1, 1 } },
        { 1.25f, false, { { 2, 2, 93, 22 }, { 2.5f, 1.5f, 92, 21 }, { 2, 2, 93, 19.25f }, { 3.25f, 3.25f, 90.5f, 16.75f }, { 4.5f, 4.5f, 88, 14.25f } }, { 1, 3 } },
        { 1.25f, true, { { 2, 2, 93, 22 }, { 2.5f, 2.75f, 92, 19.75f }, { 2, 3.25f, 93, 19.25f }, { 3.25f, 4.5f, 90.5f, 16.75f }, { 4.5f, 5.75f, 88, 14.25f } }, { 1, 1 } },
        { 1.5f, false, { { 3, 3, 91, 20 }, { 3.5f, 2.5f, 90, 19 }, { 3, 3, 91, 16.5f }, { 4.5f, 4.5f, 88, 13.5f }, { 6, 6, 85, 10.5f } }, { 1, 3 } },
        { 1.5f, true, { { 3, 3, 91, 20 }, { 3.5f, 4, 90, 17.5f }, { 3, 4.5f, 91, 16.5f }, { 4.5f, 6, 88, 13.5f }, { 6, 7.5f, 85, 10.5f } }, { 1, 1 } },
    };
    // One set of corner radii serves every case, so the corners do not follow the scale.
    const float corners[] = { 6, 6, 4, 4, 3 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "scale " << c.scale << (c.down ? " down" : " up"));
        LookAndFeelCustom lf;
        lf.scale = c.scale;
        juce::TextButton button;
        button.setLookAndFeel (&lf);
        button.setSize (100, 30);
        juce::Image image (juce::Image::ARGB, 200, 100, true);
        // Used in place of Recording because the shadow positions are needed too, and only this
        // recorder notes the masks.
        ShadowRecorder recorder (image);
        {
            juce::Graphics g (recorder);
            lf.drawButtonBackground (g, button, juce::Colours::red, true, c.down);
        }

        const auto paths = recorder.ofKind (Kind::fillPath);
        ASSERT_EQ (paths.size(), 5u);
        for (int i = 0; i < 5; ++i)
        {
            expectRect (paths[(size_t) i].bounds, c.layers[i], ("layer " + std::to_string (i)).c_str());
            juce::Path expected;
            expected.addRoundedRectangle (c.layers[i], corners[i]);
            EXPECT_TRUE (paths[(size_t) i].path.getBounds() == expected.getBounds());
            // Checks that the corner is really rounded, which equal bounds cannot show. A point
            // 0.8 pixels in from both edges lies inside a square corner but outside these: for
            // radius 3 it is 2.2 * 1.414 = 3.11 from the centre of the arc, more than 3.
            EXPECT_EQ (paths[(size_t) i].path.contains (c.layers[i].getTopLeft() + juce::Point<float> (0.8f, 0.8f)),
                       expected.contains (c.layers[i].getTopLeft() + juce::Point<float> (0.8f, 0.8f)));
        }

        // Each shadow image covers the layer-1 shape moved by the offset, grown by radius + 1.
        std::vector<Kind> order;
        for (const auto& op : recorder.operations)
            order.push_back (op.kind);
        // A drop shadow is recorded as a fillRect, a rectangle filled through the blurred mask.
        // The order matters: each shadow falls on the layers before it and is covered by those
        // after it.
        EXPECT_EQ (order, (std::vector<Kind> { Kind::fillPath, Kind::fillRect, Kind::fillPath, Kind::fillRect, Kind::fillPath, Kind::fillPath, Kind::fillPath }));
        // At scale 1, not pressed, layer 1 spans x 2.5 to 95.5 and y 1.5 to 23.5. Its whole-pixel
        // container is (2, 1, 94, 23); moved by (1, 2) and grown by 3 it becomes (0, 0, 100, 29).
        // Both shadows share this area, as both are cast from the same shape.
        const auto shadowArea = (c.layers[1].getSmallestIntegerContainer() + c.shadowOffset).expanded (3);
        EXPECT_EQ (recorder.masks, (std::vector<juce::Rectangle<int>> { shadowArea, shadowArea }));
    }
}

TEST (LookAndFeelCustom, ButtonBackgroundColoursFollowToggleAndEnablement)
{
    // Darkening by 1.2 divides each channel by 2.2: 139 / 2.2 = 63 (0x3f), 185 / 2.2 = 84 (0x54),
    // 231 / 2.2 = 105 (0x69). The saturation is reduced after that.
    const auto onBase = juce::Colour (0xff3f5469).withMultipliedSaturation (0.81f); // 0xff8bb9e7 darkened by 1.2
    struct Case
    {
        bool on, enabled;
        juce::Colour base;
        int layer1Bottom, layer2Bottom;
        juce::uint32 shadow;
    };
    // Two choices are independent here. The base colour is the blue one only when the button is
    // both on and enabled, but the gradient ends of layers 1 and 2 follow the on state alone, so a
    // disabled button that is on keeps -18 and 26 over the grey base.
    const Case cases[] = {
        { false, true, juce::Colour (0xff323232), -5, 10, 0x26000000 },
        { true, true, onBase, -18, 26, 0x26000000 },
        { true, false, juce::Colour (0xff323232), -18, 26, 0x04000000 },
        { false, false, juce::Colour (0xff323232), -5, 10, 0x04000000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.on ? "on " : "off ") << (c.enabled ? "enabled" : "disabled"));
        LookAndFeelCustom lf;
        juce::Component parent;
        juce::TextButton button;
        button.setLookAndFeel (&lf);
        parent.addAndMakeVisible (button);
        button.setSize (100, 30);
        button.setToggleState (c.on, juce::dontSendNotification);
        // Disables the parent, not the button: a component counts as enabled only if its parents
        // are, so this also covers a button inside a disabled panel.
        parent.setEnabled (c.enabled);
        Recording r (100, 30);
        // Red is passed as the background colour and appears in no expected value: the faces are
        // built from the base colours above, not from this argument.
        lf.drawButtonBackground (r.g, button, juce::Colours::red, false, false);

        const auto paths = r.renderer.ofKind (Kind::fillPath);
        ASSERT_EQ (paths.size(), 5u);
        EXPECT_TRUE (paths[0].isColour (juce::Colour (0x48000000)));

        // Expects a vertical linear gradient from the top-left to the bottom-left of the layer,
        // with both ends shaded from the base colour. For the first case layer 1 runs from 50 - 4
        // = 46 to 50 - 5 = 45 in each channel. The assertion protects the dereference of the
        // gradient, but on failure it leaves only this lambda and the test goes on.
        auto expectGradient = [&] (const Op& op, int top, int bottom, const juce::Rectangle<float>& area) {
            ASSERT_TRUE (op.fill.isGradient());
            const auto& gradient = *op.fill.gradient;
            EXPECT_EQ (gradient.getColour (0), LookAndFeelCustom::shade (c.base, top));
            EXPECT_EQ (gradient.getColour (1), LookAndFeelCustom::shade (c.base, bottom));
            EXPECT_EQ (gradient.point1, area.getTopLeft());
            EXPECT_EQ (gradient.point2, area.getBottomLeft());
            EXPECT_FALSE (gradient.isRadial);
        };
        // Takes the area from the recorded layer itself, because the geometry is covered by the
        // previous test and only the link between gradient and layer matters here.
        expectGradient (paths[1], -4, c.layer1Bottom, paths[1].bounds);
        expectGradient (paths[2], 30, c.layer2Bottom, paths[2].bounds);
        expectGradient (paths[3], 12, -11, paths[3].bounds);
        expectGradient (paths[4], 4, -4, paths[4].bounds);

        for (const auto& shadow : r.renderer.ofKind (Kind::fillRect))
            EXPECT_TRUE (shadow.isColour (juce::Colour (c.shadow)));
    }
}

// The shadow disappears when the button is on, pressed, or hovered while enabled; hovering a
// disabled button keeps it. The light opaque text goes with on or pressed, even if disabled.
// Otherwise the grey text has alpha 0.35 (89, 0x59), or 0.9 (0xe6) when highlighted, and being
// disabled does not change that.
TEST (LookAndFeelCustom, ButtonTextShadowAndColourFollowState)
{
    struct Case
    {
        bool on, down, highlighted, enabled;
        bool shadow;
        juce::uint32 colour;
    };
    const Case cases[] = {
        { false, false, false, true, true, 0x59999999 },
        { false, false, true, true, false, 0xe6999999 },
        { false, false, true, false, true, 0xe6999999 },
        { false, false, false, false, true, 0x59999999 },
        { true, false, false, true, false, 0xfff0f0f0 },
        { true, false, true, false, false, 0xfff0f0f0 },
        { false, true, false, true, false, 0xfff0f0f0 },
    };

    for (const auto scale : uiScales)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "scale " << scale << " on " << c.on << " down " << c.down
                                             << " highlighted " << c.highlighted << " enabled " << c.enabled);
            LookAndFeelCustom lf;
            lf.scale = scale;
            juce::TextButton button ("Cut");
            button.setLookAndFeel (&lf);
            button.setSize (100, 30);
            button.setToggleState (c.on, juce::dontSendNotification);
            button.setEnabled (c.enabled);
            Recording r (100, 30);
            lf.drawButtonText (r.g, button, c.highlighted, c.down);

            const auto main = glyphsInColour (r, juce::Colour (c.colour));
            const auto shadow = glyphsInColour (r, juce::Colour (0x26000000));
            ASSERT_EQ (main.size(), 3u);
            EXPECT_EQ (shadow.size(), c.shadow ? 3u : 0u);
            // Together the two colours must account for every recorded glyph, so text in an
            // unexpected colour cannot slip through.
            EXPECT_EQ (r.renderer.ofKind (Kind::glyph).size(), main.size() + shadow.size());
            EXPECT_FLOAT_EQ (main[0].font.getHeight(), 15.0f * scale);
            EXPECT_TRUE (main[0].font.isBold());
            for (size_t i = 0; i < shadow.size(); ++i)
                EXPECT_EQ (shadow[i].glyphOrigin, main[i].glyphOrigin + juce::Point<float> (1.0f, 1.0f));

            // Pressed text sits lower by the scaled offset instead of 1 pixel.
            const auto textArea = juce::Rectangle<float> ((float) (int) (2.5f * scale), c.down ? (float) (int) (2.5f * scale) : 1.0f,
                                                          100.0f - (float) (int) (6.5f * scale), 30.0f - (float) (int) (8.5f * scale));
            // At scale 1, not pressed, the area is (2, 1, 94, 22): the insets 2.5, 6.5 and 8.5 are
            // cut to 2, 6 and 8 after scaling. Its centre is x 49, so the first glyph starts at 49
            // less half the text width.
            const auto width = main[0].font.getStringWidthFloat ("Cut");
            EXPECT_NEAR (main[0].glyphOrigin.x, textArea.getCentreX() - width / 2.0f, 0.6f);
            // The baseline lies below the centre by half the difference of ascent and descent,
            // which centres the line of text vertically. The tolerance of 0.6 still accepts a
            // baseline rounded to a whole pixel.
            EXPECT_NEAR (main[0].glyphOrigin.y, textArea.getCentreY() + (main[0].font.getAscent() - main[0].font.getDescent()) / 2.0f, 0.6f);
        }
}

// Group id 0 means no radio group and gives a square box with a mark of 0.42 times the height (30
// gives 12.6). Any other id used here gives a round box with a mark of 0.28 times the height (30
// gives 8.4). The expected sizes are the same at each scale, so neither box nor mark follows it.
TEST (LookAndFeelCustom, ToggleBoxCornerAndGlyphFollowTheRadioGroup)
{
    struct Case
    {
        int radioGroup, height;
        bool roundBox;
        juce::juce_wchar glyph;
        float glyphHeight;
    };
    const Case cases[] = {
        { 1, 30, true, 0xf111, 8.4f },
        { 0, 30, false, 0xf00c, 12.6f },
        { 2, 40, true, 0xf111, 11.2f },
        { 0, 16, false, 0xf00c, 6.72f },
    };

    for (const auto scale : uiScales)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "scale " << scale << " radio " << c.radioGroup << " height " << c.height);
            LookAndFeelCustom lf;
            lf.scale = scale;
            juce::ToggleButton toggle ("Mono");
            toggle.setLookAndFeel (&lf);
            toggle.setRadioGroupId (c.radioGroup);
            toggle.setToggleState (true, juce::dontSendNotification);
            toggle.setSize (120, c.height);
            Recording r (120, c.height);
            lf.drawToggleButton (r.g, toggle, false, false);

            // The box is always 20 pixels and centred, so on a toggle of height 16 it starts at
            // -2, above the component's top edge.
            const auto top = (c.height - 20) / 2;
            const auto paths = r.renderer.ofKind (Kind::fillPath);
            ASSERT_FALSE (paths.empty());
            expectRect (paths[0].bounds, { 0.0f, (float) top, 20.0f, 20.0f }, "box");
            EXPECT_TRUE (paths[0].isColour (juce::Colour (0x4c303030)));
            // A corner 2 pixels in is inside a box with corner 5, outside a circle.
            EXPECT_EQ (paths[0].path.contains (2.0f, (float) top + 2.0f), ! c.roundBox);

            const auto glyphs = r.renderer.ofKind (Kind::glyph);
            // The mark comes first, then the four letters of the label.
            ASSERT_EQ (glyphs.size(), 5u);
            EXPECT_EQ (glyphs[0].font.getTypefacePtr().get(), getFontAwesomeTypeface().get());
            EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), c.glyphHeight);
            EXPECT_EQ (glyphs[0].glyph, glyphIndex (glyphs[0].font, c.glyph));
            EXPECT_TRUE (glyphs[0].isColour (juce::Colours::white));

            // The label does not follow the UI scale.
            EXPECT_FLOAT_EQ (glyphs[1].font.getHeight(), 18.0f);
            EXPECT_GE (glyphs[1].glyphOrigin.x, 30.0f);
            EXPECT_LT (glyphs[1].glyphOrigin.x, 31.0f);
        }
}

// The box shade depends on hover and press, not on the toggle or enabled state. The third row sets
// both highlighted and down and expects the darker 0x28, so press wins over hover. Disabling fades
// the label and the mark to 0.3 alpha but leaves the box alone. A toggle that is off has no mark,
// hence four glyphs in place of five.
TEST (LookAndFeelCustom, ToggleBoxShadeAndTextFollowState)
{
    struct Case
    {
        bool highlighted, down, enabled, on;
        juce::uint32 box, text;
        size_t glyphs;
    };
    const Case cases[] = {
        { false, false, true, false, 0x4c303030, 0xffffffff, 4 },
        { true, false, true, true, 0x4c5f5f5f, 0xffffffff, 5 },
        { true, true, true, true, 0x4c282828, 0xffffffff, 5 },
        { false, false, false, true, 0x4c303030, 0x4cffffff, 5 },
    };

    for (const auto& c : cases)
    {
        LookAndFeelCustom lf;
        juce::ToggleButton toggle ("Mono");
        toggle.setLookAndFeel (&lf);
        toggle.setToggleState (c.on, juce::dontSendNotification);
        toggle.setEnabled (c.enabled);
        toggle.setSize (120, 24);
        Recording r (120, 24);
        lf.drawToggleButton (r.g, toggle, c.highlighted, c.down);

        EXPECT_TRUE (r.renderer.ofKind (Kind::fillPath)[0].isColour (juce::Colour (c.box)));
        const auto glyphs = r.renderer.ofKind (Kind::glyph);
        ASSERT_EQ (glyphs.size(), c.glyphs);
        for (const auto& glyph : glyphs)
            EXPECT_TRUE (glyph.isColour (juce::Colour (c.text)));
    }
}

TEST (LookAndFeelCustom, PopupMenuBackgroundIsWhiteWithAFrameAndAHighlightEdge)
{
    LookAndFeelCustom lf;
    Recording r (80, 60);
    lf.drawPopupMenuBackground (r.g, 80, 60);

    const auto rects = r.renderer.ofKind (Kind::fillRect);
    ASSERT_FALSE (rects.empty());
    // The background has to be the first rectangle, since the frame and the highlight are painted
    // over it.
    expectRect (rects[0].bounds, { 0, 0, 80, 60 }, "background");
    EXPECT_TRUE (rects[0].isColour (juce::Colours::white));

    // The frame darkens the outer pixels; the top and left edges are lightened again.
    testsupport::expectPixels (r.image, { { 40, 30, juce::Colour (0xffffffff) },
                                          { 40, 59, juce::Colour (0xffcccccc) },
                                          { 79, 30, juce::Colour (0xffcccccc) },
                                          { 40, 0, juce::Colour (0xffcecece) },
                                          { 0, 30, juce::Colour (0xffcecece) } });

    // The left line starts at y 1, below the top line, so the corner pixel is not lightened twice,
    // and it ends at 59, before the bottom row of the frame.
    const auto lines = r.renderer.ofKind (Kind::line);
    ASSERT_EQ (lines.size(), 2u);
    expectRect (lines[0].bounds, { 0, 0, 80, 0 }, "top edge");
    expectRect (lines[1].bounds, { 0, 1, 0, 58 }, "left edge");
    for (const auto& line : lines)
        EXPECT_TRUE (line.isColour (juce::Colour (0x19ffffff)));
}

// The line is inset by 5 pixels at both ends, and its width stops at 0 when the area is narrower
// than 10. Its offset from the top fits height / 2 - 0.5 rounded to the nearest whole number,
// halves to even: 20 gives 9.5 and so 10, 10 gives 4.5 and so 4, 3 gives 1 and 1 gives 0.
TEST (LookAndFeelCustom, PopupSeparatorIsOneFaintLineAcrossTheMiddle)
{
    struct Case
    {
        juce::Rectangle<int> area;
        juce::Rectangle<float> line;
    };
    const Case cases[] = {
        { { 0, 0, 100, 20 }, { 5, 10, 90, 1 } },
        { { 10, 30, 100, 3 }, { 15, 31, 90, 1 } },
        { { 0, 0, 100, 1 }, { 5, 0, 90, 1 } },
        { { 0, 0, 8, 10 }, { 5, 4, 0, 1 } },
    };

    for (const auto& c : cases)
    {
        LookAndFeelCustom lf;
        Recording r (200, 60);
        // The separator flag overrides the rest: active, highlighted, ticked and submenu are set
        // and texts are given, yet only the line may be drawn.
        lf.drawPopupMenuItem (r.g, c.area, true, true, true, true, true, "Hidden", "Ctrl+H", nullptr, nullptr);

        ASSERT_EQ (r.renderer.operations.size(), 1u);
        expectRect (r.renderer.operations[0].bounds, c.line, "separator");
        EXPECT_TRUE (r.renderer.operations[0].isColour (juce::Colour (0x4c000000)));
    }
}

TEST (LookAndFeelCustom, PopupItemHighlightTickSubmenuAndShortcut)
{
    LookAndFeelCustom lf;
    const juce::Rectangle<int> area (0, 0, 200, 20);

    {
        SCOPED_TRACE ("highlighted and ticked, with submenu and shortcut");
        Recording r (200, 20);
        lf.drawPopupMenuItem (r.g, area, false, true, true, true, true, "Open", "Ctrl+O", nullptr, nullptr);

        const auto rects = r.renderer.ofKind (Kind::fillRect);
        ASSERT_EQ (rects.size(), 1u);
        expectRect (rects[0].bounds, { 1, 1, 198, 18 }, "highlight");
        EXPECT_TRUE (rects[0].isColour (juce::Colour (0xffa0a0a0)));

        // The tick in the icon area (left 14 pixels after a 5-pixel margin), then the arrow.
        const auto paths = r.renderer.ofKind (Kind::fillPath);
        // The tick is painted before the submenu arrow, so index 0 is at the left and index 1 near
        // the right edge.
        ASSERT_EQ (paths.size(), 2u);
        EXPECT_GE (paths[0].bounds.getX(), 6.0f + 2.0f);
        EXPECT_LE (paths[0].bounds.getRight(), 6.0f + 14.0f - 2.0f + 0.01f);
        EXPECT_GT (paths[1].bounds.getX(), 180.0f);

        const auto glyphs = r.renderer.ofKind (Kind::glyph);
        // Four letters of the item text, then six characters of the shortcut, so index 0 tests the
        // first font and index 9 the second.
        ASSERT_EQ (glyphs.size(), 10u);
        // The font size comes from the highlighted area, which is one pixel smaller on each side:
        // 20 - 2 = 18, and 18 / 1.3 is about 13.85. The shortcut uses three quarters of that and
        // is slightly narrowed.
        EXPECT_NEAR (glyphs[0].font.getHeight(), 18.0f / 1.3f, 1.0e-4f);
        EXPECT_GE (glyphs[0].glyphOrigin.x, 20.0f);
        EXPECT_NEAR (glyphs[9].font.getHeight(), 0.75f * 18.0f / 1.3f, 1.0e-4f);
        EXPECT_FLOAT_EQ (glyphs[9].font.getHorizontalScale(), 0.95f);
        for (const auto& glyph : glyphs)
            EXPECT_TRUE (glyph.isColour (juce::Colours::black));
    }
    {
        SCOPED_TRACE ("inactive, own colour");
        Recording r (200, 20);
        const auto own = juce::Colour (0xff2050a0);
        // The highlighted flag is set but the item is inactive, so no highlight may appear. The
        // colour passed in is used for the text, at half alpha because of the inactive state.
        lf.drawPopupMenuItem (r.g, area, false, false, true, false, false, "Open", {}, nullptr, &own);

        EXPECT_TRUE (r.renderer.ofKind (Kind::fillRect).empty());
        EXPECT_TRUE (r.renderer.ofKind (Kind::fillPath).empty());
        const auto glyphs = r.renderer.ofKind (Kind::glyph);
        ASSERT_EQ (glyphs.size(), 4u);
        EXPECT_TRUE (glyphs[0].isColour (own.withAlpha ((juce::uint8) 0x80)));
    }
}

// A separator is 50 by 10 times the scale, rounded (62.5 gives 63), unless a standard height is
// given; then its height is half of that, 24 giving 12 at each scale. Item heights fit 1.5 * 17 *
// scale rounded: 25.5 gives 26, 31.875 gives 32 and 38.25 gives 38. The standard height of 40
// passed for items has no effect on them.
TEST (LookAndFeelCustom, IdealPopupItemSizes)
{
    struct Case
    {
        float scale;
        int separatorWidth, separatorHeight, itemHeight;
    };
    const Case cases[] = { { 1.0f, 50, 10, 26 }, { 1.25f, 63, 13, 32 }, { 1.5f, 75, 15, 38 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "scale " << c.scale);
        LookAndFeelCustom lf;
        lf.scale = c.scale;
        int w = 0, h = 0;
        lf.getIdealPopupMenuItemSize ({}, true, 0, w, h);
        EXPECT_EQ (w, c.separatorWidth);
        EXPECT_EQ (h, c.separatorHeight);
        lf.getIdealPopupMenuItemSize ({}, true, 24, w, h);
        EXPECT_EQ (w, c.separatorWidth);
        EXPECT_EQ (h, 12);

        lf.getIdealPopupMenuItemSize ({}, false, 40, w, h);
        EXPECT_EQ (h, c.itemHeight);
        // Without text the width is just the padding, one item height on each side.
        EXPECT_EQ (w, 2 * c.itemHeight);
        lf.getIdealPopupMenuItemSize ("Export settings", false, 40, w, h);
        EXPECT_EQ (h, c.itemHeight);
        // The width is measured with the bold font at 17 times the scale, not with
        // getPopupMenuFont, whose height is 14 times the scale. It is rounded up so the text is
        // not cut short.
        EXPECT_EQ (w, (int) std::ceil (makeBoldFont (17.0f * c.scale).getStringWidthFloat ("Export settings")) + 2 * c.itemHeight);
    }
}

TEST (LookAndFeelCustom, MenuBarIsFilledWithItsMenuBackground)
{
    LookAndFeelCustom lf;
    juce::MenuBarComponent bar;
    // Set on the bar itself, where it takes precedence over the look-and-feel's own colour for the
    // same id. The expected fill shows that the colour is looked up through the component.
    bar.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff123456));
    Recording r (50, 20);
    lf.drawMenuBarBackground (r.g, 50, 20, false, bar);
    ASSERT_EQ (r.renderer.operations.size(), 1u);
    expectRect (r.renderer.operations[0].bounds, { 0, 0, 50, 20 }, "bar");
    EXPECT_TRUE (r.renderer.operations[0].isColour (juce::Colour (0xff123456)));
}

// The background is inset by 1.5 pixels at top and bottom whatever the scale, while the arrow's
// place and size follow it: at scale 1 it is 6 by 5 pixels at (88, 10), at scale 1.5 it is 9 by
// 7.5 at (82, 9).
TEST (LookAndFeelCustom, ComboBoxBackgroundArrowAndOpacity)
{
    for (const auto scale : uiScales)
        for (const auto enabled : { true, false })
        {
            SCOPED_TRACE (testing::Message() << "scale " << scale << (enabled ? " enabled" : " disabled"));
            LookAndFeelCustom lf;
            lf.scale = scale;
            juce::Component parent;
            juce::ComboBox box;
            box.setLookAndFeel (&lf);
            parent.addAndMakeVisible (box);
            box.setSize (100, 24);
            parent.setEnabled (enabled);
            Recording r (100, 24);
            lf.drawComboBox (r.g, 100, 24, false, 0, 0, 100, 24, box);

            const auto paths = r.renderer.ofKind (Kind::fillPath);
            ASSERT_EQ (paths.size(), 2u);
            expectRect (paths[0].bounds, { 0, 1.5f, 100, 21 }, "background");
            const auto yc = (24.0f - 4.0f * scale) * 0.5f;
            expectRect (paths[1].bounds, { 100.0f - 12.0f * scale, yc, 6.0f * scale, 5.0f * scale }, "arrow");

            // Disabled, background and arrow alike are at 30 % of their usual opacity.
            EXPECT_TRUE (paths[0].isColour (juce::Colour (enabled ? 0xff222222 : 0x4c222222)));
            // The arrow is half transparent to begin with, so disabled it has 128 * 0.3 = 38
            // (0x26), where the opaque background goes from 255 to 76 (0x4c).
            EXPECT_TRUE (paths[1].isColour (juce::Colour (enabled ? 0x80ffffff : 0x26ffffff)));
        }
}

TEST (LookAndFeelCustom, ComboBoxTextIsPlacedInsetWithTheComboFont)
{
    for (const auto scale : uiScales)
    {
        LookAndFeelCustom lf;
        lf.scale = scale;
        juce::ComboBox box;
        box.setSize (120, 26);
        juce::Label label;
        lf.positionComboBoxText (box, label);
        // The inset is cut to whole pixels: 4.5 gives 4 at scale 1 and 6.75 gives 6 at scale 1.5.
        // The label keeps the full size of the box and is only shifted.
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> ((int) (4.5f * scale), 0, 120, 26));
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 14.0f * scale);
        EXPECT_EQ (label.getJustificationType(), juce::Justification::left);
        EXPECT_FLOAT_EQ (lf.getComboBoxFont (box).getHeight(), 14.0f * scale);
        EXPECT_FLOAT_EQ (lf.getPopupMenuFont().getHeight(), 14.0f * scale);
    }
}

// Only an editable label gets a background. Disabling halves the alpha of the text and leaves the
// background opaque.
TEST (LookAndFeelCustom, LabelBackgroundOnlyWhenEditableAndDimmedWhenDisabled)
{
    struct Case
    {
        bool editable, enabled;
        juce::uint32 text;
    };
    const Case cases[] = { { false, true, 0xffffffff }, { true, true, 0xffffffff }, { true, false, 0x80ffffff } };

    for (const auto scale : uiScales)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "scale " << scale << " editable " << c.editable << " enabled " << c.enabled);
            LookAndFeelCustom lf;
            lf.scale = scale;
            juce::Label label ({}, "Level");
            label.setLookAndFeel (&lf);
            // An odd size on purpose: drawing must ignore the label's own font and use 15 times
            // the scale, while getLabelFont must still return the 40 set here.
            label.setFont (juce::Font (40.0f));
            // The first argument is for single clicks, the second for double clicks; the label
            // counts as editable with either one.
            label.setEditable (false, c.editable);
            label.setEnabled (c.enabled);
            label.setSize (100, 30);
            Recording r (100, 30);
            lf.drawLabel (r.g, label);

            const auto paths = r.renderer.ofKind (Kind::fillPath);
            ASSERT_EQ (paths.size(), c.editable ? 1u : 0u);
            if (c.editable)
            {
                expectRect (paths[0].bounds, { 0, 1.5f * scale, 100, 30 - 3 * scale }, "background");
                EXPECT_TRUE (paths[0].isColour (juce::Colour (0xff222222)));
            }

            const auto glyphs = r.renderer.ofKind (Kind::glyph);
            ASSERT_EQ (glyphs.size(), 5u);
            EXPECT_TRUE (glyphs[0].isColour (juce::Colour (c.text)));
            EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 15.0f * scale);
            EXPECT_EQ (glyphs[0].font.getTypefacePtr().get(), EmbeddedFonts::getFace (EmbeddedFonts::semiBold).get());
            EXPECT_NEAR (glyphs[0].glyphOrigin.x, (float) (int) (4.5f * scale), 1.0f);
            EXPECT_EQ (lf.getLabelFont (label).getHeight(), 40.0f);
        }
}

// The two bar styles return without drawing even a background. The other styles fill the whole
// slider with its own background colour first and then draw more on top.
TEST (LookAndFeelCustom, LinearBarsDrawNothingOtherStylesFillTheBackground)
{
    LookAndFeelCustom lf;
    for (const auto style : { juce::Slider::LinearBar, juce::Slider::LinearBarVertical, juce::Slider::LinearHorizontal, juce::Slider::LinearVertical })
    {
        juce::Slider slider (style, juce::Slider::NoTextBox);
        slider.setLookAndFeel (&lf);
        slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff102030));
        slider.setSize (100, 40);
        Recording r (100, 40);
        lf.drawLinearSlider (r.g, 0, 0, 100, 40, 50.0f, 0.0f, 100.0f, style, slider);

        const auto bar = style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
        if (bar)
        {
            EXPECT_TRUE (r.renderer.operations.empty());
            continue;
        }
        ASSERT_FALSE (r.renderer.operations.empty());
        expectRect (r.renderer.operations[0].bounds, { 0, 0, 100, 40 }, "background");
        EXPECT_TRUE (r.renderer.operations[0].isColour (juce::Colour (0xff102030)));
        EXPECT_GT (r.renderer.operations.size(), 1u);
    }
}

// The text box is at most 64 * scale wide on a rotary slider and is centred: 80 requested at scale
// 1 gives 64 at x 18. Placed below, it does not reduce the rotary area; placed above, it takes its
// 20 pixels off the top. Linear sliders lose the text box and then 8 * scale at both ends for the
// thumb: 200 - 50 - 16 = 134, starting at 50 + 8 = 58.
TEST (LookAndFeelCustom, SliderLayoutPlacesTheTextBoxAndTheThumbRange)
{
    using S = juce::Slider;
    struct Case
    {
        float scale;
        S::SliderStyle style;
        S::TextEntryBoxPosition position;
        int width, height, boxWidth, boxHeight;
        juce::Rectangle<int> textBox, slider;
    };
    // The tight rows show the limits. A text box at the side leaves 30 pixels for the slider, so a
    // width of 50 allows only 20 for the box; at scale 1.5 the thumb then takes 24 of the 30 and
    // leaves 6. A height of 30 cuts the rotary text box to 15. A thumb range that would go
    // negative becomes 0, as in 20 - 24. In bar styles a text box covers the whole slider, and the
    // range is inset by one pixel.
    const Case cases[] = {
        { 1.0f, S::RotaryHorizontalVerticalDrag, S::TextBoxBelow, 60, 100, 60, 20, { 0, 47, 60, 20 }, { 0, 0, 60, 100 } },
        { 1.0f, S::RotaryHorizontalVerticalDrag, S::TextBoxBelow, 100, 100, 80, 20, { 18, 47, 64, 20 }, { 0, 0, 100, 100 } },
        { 1.25f, S::RotaryHorizontalVerticalDrag, S::TextBoxBelow, 100, 100, 80, 20, { 10, 47, 80, 20 }, { 0, 0, 100, 100 } },
        { 1.5f, S::RotaryHorizontalVerticalDrag, S::TextBoxBelow, 100, 100, 100, 20, { 2, 47, 96, 20 }, { 0, 0, 100, 100 } },
        { 1.0f, S::RotaryHorizontalVerticalDrag, S::TextBoxAbove, 60, 100, 60, 20, { 0, 0, 60, 20 }, { 0, 20, 60, 80 } },
        { 1.0f, S::RotaryHorizontalVerticalDrag, S::TextBoxBelow, 60, 30, 60, 20, { 0, 8, 60, 15 }, { 0, 0, 60, 30 } },
        { 1.0f, S::LinearHorizontal, S::TextBoxLeft, 200, 30, 50, 20, { 0, 5, 50, 20 }, { 58, 0, 134, 30 } },
        { 1.25f, S::LinearHorizontal, S::TextBoxRight, 200, 30, 50, 20, { 150, 5, 50, 20 }, { 10, 0, 130, 30 } },
        { 1.5f, S::LinearHorizontal, S::TextBoxLeft, 50, 30, 50, 20, { 0, 5, 20, 20 }, { 32, 0, 6, 30 } },
        { 1.0f, S::LinearVertical, S::TextBoxAbove, 40, 200, 40, 20, { 0, 0, 40, 20 }, { 0, 28, 40, 164 } },
        { 1.5f, S::TwoValueVertical, S::NoTextBox, 40, 20, 40, 20, {}, { 0, 12, 40, 0 } },
        { 1.0f, S::LinearBar, S::TextBoxBelow, 100, 20, 50, 20, { 0, 0, 100, 20 }, { 1, 1, 98, 18 } },
        { 1.0f, S::LinearBarVertical, S::NoTextBox, 20, 100, 50, 20, {}, { 1, 1, 18, 98 } },
        { 1.0f, S::IncDecButtons, S::TextBoxLeft, 100, 20, 50, 20, { 0, 0, 50, 20 }, { 50, 0, 50, 20 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "scale " << c.scale << " style " << (int) c.style << " position " << (int) c.position
                                         << " " << c.width << "x" << c.height);
        LookAndFeelCustom lf;
        lf.scale = c.scale;
        S slider;
        slider.setLookAndFeel (&lf);
        slider.setSliderStyle (c.style);
        slider.setTextBoxStyle (c.position, false, c.boxWidth, c.boxHeight);
        slider.setSize (c.width, c.height);
        const auto layout = lf.getSliderLayout (slider);
        slider.setLookAndFeel (nullptr);
        EXPECT_EQ (layout.textBoxBounds, c.textBox);
        EXPECT_EQ (layout.sliderBounds, c.slider);
    }
}

// The initial size is 64 by 20 times the scale. LinearBar alone gets a transparent label and an
// editor background at 0.7 alpha; LinearBarVertical keeps the opaque colours of the other styles.
TEST (LookAndFeelCustom, SliderTextBoxSizeAndColours)
{
    struct Case
    {
        float scale;
        juce::Slider::SliderStyle style;
        int width, height;
        juce::uint32 background, editorBackground;
    };
    const Case cases[] = {
        { 1.0f, juce::Slider::RotaryHorizontalVerticalDrag, 64, 20, 0xff222222, 0xff222222 },
        { 1.25f, juce::Slider::LinearBar, 80, 25, 0x00000000, 0xb2222222 },
        { 1.5f, juce::Slider::LinearBarVertical, 96, 30, 0xff222222, 0xff222222 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "scale " << c.scale);
        LookAndFeelCustom lf;
        lf.scale = c.scale;
        juce::Slider slider (c.style, juce::Slider::TextBoxBelow);
        slider.setLookAndFeel (&lf);
        // Set on the slider, not on the box: both text colours of the box must be taken over from
        // here.
        slider.setColour (juce::Label::textColourId, juce::Colour (0xffeeddcc));
        // The method hands back a raw pointer that the caller owns, so the test must delete the
        // label.
        std::unique_ptr<juce::Label> box (lf.createSliderTextBox (slider));

        EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height));
        EXPECT_TRUE (box->getText().isEmpty());
        EXPECT_TRUE (box->getName().isEmpty());
        EXPECT_FLOAT_EQ (box->getFont().getHeight(), 15.0f * c.scale);
        EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);

        const std::pair<int, juce::uint32> colours[] = {
            { juce::Label::textColourId, 0xffeeddcc },
            { juce::Label::textWhenEditingColourId, 0xffeeddcc },
            { juce::Label::backgroundWhenEditingColourId, 0xff222222 },
            { juce::Label::backgroundColourId, c.background },
            { juce::Label::outlineColourId, 0xb2808080 },
            { juce::TextEditor::outlineColourId, 0xb2808080 },
            { juce::TextEditor::textColourId, 0xffffffff },
            { juce::TextEditor::highlightedTextColourId, 0xffffffff },
            { juce::TextEditor::backgroundColourId, c.editorBackground },
        };
        for (const auto& [id, argb] : colours)
        {
            // A colour found through the look-and-feel would pass the next check as well, so this
            // makes sure that it was set on the box itself.
            EXPECT_TRUE (box->isColourSpecified (id)) << std::hex << id;
            EXPECT_EQ (box->findColour (id).getARGB(), argb) << std::hex << id;
        }
    }
}

// The radius is 8 times the scale, the same amount the slider layout keeps free at each end of a
// linear track.
TEST (LookAndFeelCustom, ThumbRadiusFollowsScale)
{
    const std::pair<float, int> cases[] = { { 1.0f, 8 }, { 1.25f, 10 }, { 1.5f, 12 } };
    for (const auto& [scale, radius] : cases)
    {
        LookAndFeelCustom lf;
        lf.scale = scale;
        juce::Slider slider;
        EXPECT_EQ (lf.getSliderThumbRadius (slider), radius);
    }
}

// A front tab uses the front text colour if one is set, otherwise the general tab text colour, and
// without either the text is black on these white tabs. A tab behind uses the general colour even
// if a front colour exists. The result is then faded to 0.3 alpha when disabled, or to 0.8 (0xcc)
// when the mouse is not over it.
TEST (LookAndFeelCustom, TabTextColourFontAndDimming)
{
    struct Case
    {
        bool front, enabled, over;
        juce::Colour lookFront, lookTab;
        juce::uint32 expected;
    };
    const Case cases[] = {
        { true, true, true, juce::Colour (0xffff0000), juce::Colour (0xff00ff00), 0xffff0000 },
        { false, true, true, juce::Colour (0xffff0000), juce::Colour (0xff00ff00), 0xff00ff00 },
        { true, true, false, {}, juce::Colour (0xff00ff00), 0xcc00ff00 },
        { true, false, false, {}, {}, 0x4c000000 },
        { true, true, true, {}, {}, 0xff000000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "front " << c.front << " enabled " << c.enabled << " over " << c.over);
        LookAndFeelCustom lf;
        // A transparent entry in the case means that the id is left unset, which is what leads to
        // the fallback colours.
        if (! c.lookFront.isTransparent())
            lf.setColour (juce::TabbedButtonBar::frontTextColourId, c.lookFront);
        if (! c.lookTab.isTransparent())
            lf.setColour (juce::TabbedButtonBar::tabTextColourId, c.lookTab);

        juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
        bar.setLookAndFeel (&lf);
        bar.addTab ("First", juce::Colours::white, -1);
        bar.addTab ("Second", juce::Colours::white, -1);
        bar.setBounds (0, 0, 200, 30);
        // Tab 0 is the one examined; the second tab exists so that it can be brought to the front
        // and leave tab 0 behind.
        bar.setCurrentTabIndex (c.front ? 0 : 1, false);
        auto* tab = bar.getTabButton (0);
        tab->setEnabled (c.enabled);

        Recording r (tab->getWidth(), tab->getHeight());
        lf.drawTabButtonText (*tab, r.g, c.over, false);
        bar.setLookAndFeel (nullptr);

        const auto glyphs = r.renderer.ofKind (Kind::glyph);
        ASSERT_EQ (glyphs.size(), 5u);
        EXPECT_TRUE (glyphs[0].isColour (juce::Colour (c.expected)));
        // The size follows the height of the tab's text area and not the scale, so the expected
        // value is computed from the laid-out tab.
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 0.6f * (float) tab->getTextArea().getHeight());
    }
}
