/*
 * Checks a look that reduces buttons, labels and combo boxes to text and arrows without
 * backgrounds. The colour test compares its table, row by row, with the one of LookAndFeelCustom
 * plus a list of changes; the drawing tests call the look's methods directly and read the recorded
 * operations in drawing order. Where a look is attached to a component, the look is declared
 * first, so the component that refers to it is destroyed before it.
 */
#include <gtest/gtest.h>

#include "support/RecordingRenderer.h"
#include "ui/lookandfeel/LookAndFeelNakedButton.h"

#include <juce_gui_extra/juce_gui_extra.h>

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;

TEST (LookAndFeelNakedButton, SetsTheProductColoursWithoutTheEditingTextColourAndChanges27)
{
    // Colours that differ from the base table, keyed by colour id. An id without a row here is
    // expected to keep its colour from LookAndFeelCustom::colourTable().
    const std::pair<int, juce::uint32> changed[] = {
        { juce::TextButton::buttonColourId, 0xffffffff },
        { juce::TextButton::buttonOnColourId, 0xffffffff },
        { juce::TextButton::textColourOnId, 0xffffffff },
        { juce::TextButton::textColourOffId, 0xffffffff },
        { juce::TextEditor::backgroundColourId, 0xffe0e0e0 },
        { juce::TextEditor::textColourId, 0xff000000 },
        { juce::TextEditor::highlightColourId, 0xffaaaaaa },
        { juce::TextEditor::highlightedTextColourId, 0xff000000 },
        { juce::TextEditor::focusedOutlineColourId, 0x00000000 },
        { juce::CaretComponent::caretColourId, 0xff000000 },
        { juce::Label::backgroundColourId, 0x00000000 },
        { juce::ScrollBar::thumbColourId, 0xffffffff },
        { juce::PopupMenu::backgroundColourId, 0xff151515 },
        { juce::PopupMenu::textColourId, 0xffffffff },
        { juce::PopupMenu::headerTextColourId, 0x66ffffff },
        { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff323232 },
        { juce::ComboBox::buttonColourId, 0xffbbbbff },
        { juce::ComboBox::backgroundColourId, 0xff000000 },
        { juce::ComboBox::arrowColourId, 0x99000000 },
        { juce::Slider::trackColourId, 0x7fffffff },
        { juce::Slider::rotarySliderFillColourId, 0x7f0000ff },
        { juce::Slider::textBoxTextColourId, 0xff000000 },
        { juce::Slider::textBoxBackgroundColourId, 0xffffffff },
        { juce::Slider::textBoxHighlightColourId, 0xffaaaaaa },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, 0xffaaaaaa },
        { juce::CodeEditorComponent::highlightColourId, 0xffaaaaaa },
    };
    // Searches the changes for the id and falls back to the base colour, so the expected table
    // follows the base table when that one is edited.
    auto expectedColour = [&] (const LookAndFeelCustom::ColourSetting& base) {
        for (auto [id, argb] : changed)
            if (id == base.id)
                return juce::Colour (argb);
        return base.colour;
    };

    const auto& table = LookAndFeelNakedButton::nakedColourTable();
    ASSERT_EQ (table.size(), 97u);

    LookAndFeelNakedButton lf;
    // Counts compared rows only. The skipped id does not advance it, which keeps table[i] in step
    // with the base row although the naked table has no row at that place.
    size_t i = 0;
    for (const auto& base : LookAndFeelCustom::colourTable())
    {
        if (base.id == juce::Label::textWhenEditingColourId)
            continue;
        SCOPED_TRACE (juce::String::toHexString (base.id).toStdString());
        EXPECT_EQ (table[i].id, base.id);
        EXPECT_EQ (table[i].colour, expectedColour (base));
        EXPECT_EQ (lf.findColour (base.id), expectedColour (base));
        ++i;
    }
    // The id skipped in the loop must still resolve to a colour in the look.
    EXPECT_EQ (lf.findColour (juce::Label::textWhenEditingColourId), juce::Colour (0xffffffff));
}

namespace
{
// The using-declaration makes textArea public in this type, so the test can call it without
// creating a look.
struct NakedProbe : LookAndFeelNakedButton
{
    using LookAndFeelNakedButton::textArea;
};
} // namespace

TEST (LookAndFeelNakedButton, TheTextAreaIsInsetFromTopAndBottomByAtMost4)
{
    // inset = min (round (0.3 * H), 4)
    const struct { int height; juce::Rectangle<int> area; } cases[] = {
        { 30, { 1, 4, 78, 22 } }, { 12, { 1, 4, 78, 4 } }, { 10, { 1, 3, 78, 4 } }, { 3, { 1, 1, 78, 1 } },
    };

    // Height 12 gives round (3.6) = 4 and leaves 12 - 2 * 4 = 4. Height 3 gives round (0.9) = 1
    // and leaves 1. The width is 80 less one pixel at either side.
    for (auto c : cases)
    {
        juce::TextButton button;
        button.setSize (80, c.height);
        EXPECT_EQ (NakedProbe::textArea (button), c.area) << c.height;
    }
}

TEST (LookAndFeelNakedButton, DrawsNoBackgroundAndTheTextRightAlignedInItsArea)
{
    LookAndFeelNakedButton lf;
    lf.scale = 1.5f;
    juce::TextButton button ("b");
    button.setLookAndFeel (&lf);
    button.setButtonText ("Go");
    button.setBounds (0, 0, 80, 30);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::red);

    Recording r (80, 30);
    // Asked for in the highlighted and pressed state, the background still records nothing, so the
    // glyphs read below come from the text call alone.
    lf.drawButtonBackground (r.g, button, juce::Colours::green, true, true);
    EXPECT_TRUE (r.renderer.operations.empty());

    lf.drawButtonText (r.g, button, false, false);
    auto glyphs = r.renderer.ofKind (Kind::glyph);
    ASSERT_EQ (glyphs.size(), 2u);
    const auto& font = glyphs[0].font;
    EXPECT_FLOAT_EQ (font.getHeight(), 14.0f); // never scaled
    // The origin of the last letter plus its width is the right end of the text, expected at the
    // area's right edge: 1 + 78 = 79.
    EXPECT_NEAR (glyphs[1].glyphOrigin.x + font.getStringWidthFloat ("o"), 79.0f, 1.0f);
    EXPECT_TRUE (glyphs[0].isColour (juce::Colours::red));

    // Two lines share the inset area's height: (30 - 2 * 4) / 2.
    button.setButtonText ("Record the next side");
    button.setSize (60, 30);
    // A second recording is needed because the first still holds the glyphs of the short text.
    Recording twoLines (60, 30);
    lf.drawButtonText (twoLines.g, button, false, false);
    auto wrapped = twoLines.renderer.ofKind (Kind::glyph);
    ASSERT_FALSE (wrapped.empty());
    EXPECT_FLOAT_EQ (wrapped[0].font.getHeight(), 11.0f);
    // Different baselines for the first and last glyph show that the text was really wrapped.
    EXPECT_NE (wrapped.front().glyphOrigin.y, wrapped.back().glyphOrigin.y);
}

TEST (LookAndFeelNakedButton, TextIsTheOnColourInEveryState)
{
    LookAndFeelNakedButton lf;
    juce::TextButton button ("b");
    button.setLookAndFeel (&lf);
    button.setButtonText ("Go");
    button.setBounds (0, 0, 80, 30);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::red);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::blue);

    // JUCE's stock look picks the on or off colour by the toggle state. Here the off colour must
    // stay unused in all eight combinations of toggle, hover and press.
    for (bool toggled : { false, true })
        for (bool highlighted : { false, true })
            for (bool down : { false, true })
            {
                button.setToggleState (toggled, juce::dontSendNotification);
                Recording r (80, 30);
                lf.drawButtonText (r.g, button, highlighted, down);
                for (const auto& glyph : r.renderer.ofKind (Kind::glyph))
                    EXPECT_TRUE (glyph.isColour (juce::Colours::red)) << toggled << highlighted << down;
            }
}

TEST (LookAndFeelNakedButton, ALabelHasAHalfBlackShadowMovedWithTheScaleAndNoBackground)
{
    // The shadow moves by whole pixels: scale 1.25 still gives 1, while 1.5 gives 2. Disabling
    // halves both alphas, 0x80 to 0x40 and 0xff to 0x80.
    const struct { float scale; bool enabled; int offset; juce::uint32 shadow, text; } cases[] = {
        { 1.0f, true, 1, 0x80000000, 0xff00ff00 },
        { 1.25f, true, 1, 0x80000000, 0xff00ff00 },
        { 1.5f, true, 2, 0x80000000, 0xff00ff00 },
        { 1.0f, false, 1, 0x40000000, 0x8000ff00 },
    };

    for (auto c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.scale << (c.enabled ? " enabled" : " disabled"));
        LookAndFeelNakedButton lf;
        lf.scale = c.scale;
        juce::Component parent;
        juce::Label label ("l", "Gain");
        label.setLookAndFeel (&lf);
        parent.addAndMakeVisible (label);
        label.setBounds (0, 0, 100, 30);
        label.setEditable (true);
        label.setColour (juce::Label::textColourId, juce::Colour (0xff00ff00));
        // A component counts as disabled when its parent is, so the label dims although its own
        // flag is unchanged.
        parent.setEnabled (c.enabled);

        Recording r (100, 30);
        lf.drawLabel (r.g, label);

        EXPECT_TRUE (r.renderer.ofKind (Kind::fillPath).empty());
        EXPECT_TRUE (r.renderer.ofKind (Kind::fillRect).empty());
        auto glyphs = r.renderer.ofKind (Kind::glyph);
        // The four letters are drawn twice, shadow first: glyphs 0 to 3 are the shadow and 4 to 7
        // the text.
        ASSERT_EQ (glyphs.size(), 8u);
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 15.5f * c.scale);
        EXPECT_TRUE (glyphs[0].isColour (juce::Colour (c.shadow)));
        EXPECT_TRUE (glyphs[4].isColour (juce::Colour (c.text)));
        EXPECT_EQ (glyphs[0].glyphOrigin - glyphs[4].glyphOrigin, juce::Point<float> ((float) c.offset, (float) c.offset));
    }
}

TEST (LookAndFeelNakedButton, AComboBoxIsOnlyItsArrowDimmedWhenDisabled)
{
    for (bool enabled : { true, false })
    {
        LookAndFeelNakedButton lf;
        lf.scale = 1.5f;
        juce::ComboBox box;
        box.setLookAndFeel (&lf);
        box.setBounds (0, 0, 120, 30);
        // Disabling multiplies the arrow's alpha: 0x80 is 128, and 128 * 0.3 = 38.4 is stored as
        // 0x26 = 38.
        box.setEnabled (enabled);

        Recording r (120, 30);
        lf.drawComboBox (r.g, 120, 30, false, 0, 0, 120, 30, box);

        auto paths = r.renderer.ofKind (Kind::fillPath);
        ASSERT_EQ (paths.size(), 1u);
        EXPECT_EQ (paths[0].bounds, juce::Rectangle<float> (102.0f, 12.0f, 9.0f, 7.5f));
        // Half the white text colour; a disabled box at opacity 0.3 on top.
        EXPECT_TRUE (paths[0].isColour (juce::Colours::white.withAlpha ((juce::uint8) (enabled ? 0x80 : 0x26))))
            << paths[0].fill.colour.toString();
    }
}
