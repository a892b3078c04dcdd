/*
 * Compares how the label, list and naked button variants of LookAndFeelCustom paint labels and
 * build slider text boxes. Tables pair a factory for each variant with the values expected of it,
 * and the variant is used through the base class, so the same test body serves all of them. Labels
 * are drawn into a Recording and judged by their glyphs; slider text boxes are created and then
 * queried for font, bounds and colours.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/RecordingRenderer.h"
#include "ui/lookandfeel/LookAndFeelHugeLabel.h"
#include "ui/lookandfeel/LookAndFeelLargeLabel.h"
#include "ui/lookandfeel/LookAndFeelList.h"
#include "ui/lookandfeel/LookAndFeelNakedButton.h"
#include "ui/lookandfeel/LookAndFeelSmallLabel.h"

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;

TEST (LookAndFeelVariantPainting, LabelsOfEachVariantTakeTheirFontShadowAndArea)
{
    // At s = 1.5, in a label 300 x 40 with a border of 3 on every side, text colour 0xff00ff00.
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<LookAndFeelCustom>()> make;
        // Heights already include the scale of 1.5: the list font is 15.5 * 1.5 = 23.25 and the
        // huge one 100 * 1.5 = 150.
        float height, minimumScale;
        bool shadow;
        juce::Point<float> shadowOffset;
        // A value of 3 means the label's border is respected; the huge and naked variants ignore
        // it and start at 0.
        float left; // left edge of the text's area
    };
    const Case cases[] = {
        { "list", [] { return std::make_unique<LookAndFeelList>(); }, 23.25f, 1.0f, true, { 2, 2 }, 3 },
        { "small", [] { return std::make_unique<LookAndFeelSmallLabel>(); }, 22.5f, 0.75f, true, { 2, 2 }, 3 },
        { "large", [] { return std::make_unique<LookAndFeelLargeLabel>(); }, 25.5f, 1.0f, false, {}, 3 },
        { "huge", [] { return std::make_unique<LookAndFeelHugeLabel>(); }, 150.0f, 1.0f, false, {}, 0 },
        { "naked", [] { return std::make_unique<LookAndFeelNakedButton>(); }, 23.25f, 1.0f, true, { 2, 2 }, 0 },
    };

    for (const auto& c : cases)
    {
        for (bool enabled : { true, false })
        {
            SCOPED_TRACE (testing::Message() << c.name << (enabled ? "" : " disabled"));
            auto lf = c.make();
            lf->scale = 1.5f;
            juce::Label label ("l", "Ab");
            label.setLookAndFeel (lf.get());
            label.setBounds (0, 0, 300, 40);
            label.setBorderSize (juce::BorderSize<int> (3));
            label.setJustificationType (juce::Justification::centredLeft);
            label.setColour (juce::Label::textColourId, juce::Colour (0xff00ff00));
            label.setEnabled (enabled);

            Recording r (300, 40);
            lf->drawLabel (r.g, label);
            label.setLookAndFeel (nullptr);

            auto glyphs = r.renderer.ofKind (Kind::glyph);
            ASSERT_EQ (glyphs.size(), c.shadow ? 4u : 2u);
            // "Ab" gives two glyphs per pass and the shadow is painted first, so with a shadow the
            // text starts at entry 2.
            const auto& text = glyphs[c.shadow ? 2 : 0];
            EXPECT_FLOAT_EQ (text.font.getHeight(), c.height);
            // A typeface may carry its weight in the style name without the bold flag being set,
            // so either one counts.
            EXPECT_TRUE (text.font.isBold() || text.font.getTypefaceStyle().contains ("Bold")) << text.font.getTypefaceStyle();
            EXPECT_EQ (text.fill.colour, juce::Colour (enabled ? 0xff00ff00 : 0x8000ff00));
            // The tolerance leaves room for rounding in the text layout, yet is small enough to
            // tell a left edge of 0 from one of 3.
            EXPECT_NEAR (text.glyphOrigin.x, c.left, 1.5f);
            if (c.shadow)
            {
                EXPECT_EQ (glyphs[0].glyphOrigin - text.glyphOrigin, c.shadowOffset);
                // The mask drops the alpha, so the shadow must be black but may have any strength,
                // enabled or disabled.
                EXPECT_EQ (glyphs[0].fill.colour.getARGB() & 0xffffff, 0u);
            }
        }
    }
}

TEST (LookAndFeelVariantPainting, ShadowedLabelsSqueezeOnlyTheSmallVariant)
{
    // A text too wide for its label: the small label squeezes it to at most 0.75, the list
    // label never squeezes and cuts it short instead.
    for (bool small : { true, false })
    {
        std::unique_ptr<LookAndFeelCustom> lf;
        if (small)
            lf = std::make_unique<LookAndFeelSmallLabel>();
        else
            lf = std::make_unique<LookAndFeelList>();
        juce::Label label ("l", "Wow Wow Wow Wow Wow Wow");
        label.setLookAndFeel (lf.get());
        label.setBounds (0, 0, 100, 30);
        label.setBorderSize (juce::BorderSize<int> (0));

        Recording r (100, 30);
        lf->drawLabel (r.g, label);
        label.setLookAndFeel (nullptr);

        // Both variants paint a shadow first, so this is the first letter of the shadow pass.
        auto text = r.renderer.ofKind (Kind::glyph).front(); // the ellipsis at the end is never squeezed
        if (small)
            EXPECT_NEAR (text.font.getHorizontalScale(), 0.75f, 0.01f);
        else
            EXPECT_FLOAT_EQ (text.font.getHorizontalScale(), 1.0f);
    }
}

TEST (LookAndFeelVariantPainting, SliderTextBoxesOfNakedAndListLooksAreLeftAlignedAndSetNoEditingColours)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<LookAndFeelCustom>()> make;
        float scale, fontHeight;
        bool bold;
        juce::Slider::SliderStyle style;
        juce::Rectangle<int> bounds;
    };
    // The boxes are 50 x 20 times the scale, so 1.25 turns 62.5 into 63. Fonts scale from 14 for
    // the naked variant and 15 for the list, as in 15 * 1.25 = 18.75. Both variants appear once
    // with a linear bar and once with another style, because the bar changes the background
    // colours.
    const Case cases[] = {
        { "naked", [] { return std::make_unique<LookAndFeelNakedButton>(); }, 1.0f, 14.0f, false, juce::Slider::RotaryHorizontalVerticalDrag, { 0, 0, 50, 20 } },
        { "naked", [] { return std::make_unique<LookAndFeelNakedButton>(); }, 1.5f, 21.0f, false, juce::Slider::LinearBar, { 0, 0, 75, 30 } },
        { "list", [] { return std::make_unique<LookAndFeelList>(); }, 1.25f, 18.75f, true, juce::Slider::LinearBar, { 0, 0, 63, 25 } },
        { "list", [] { return std::make_unique<LookAndFeelList>(); }, 1.0f, 15.0f, true, juce::Slider::LinearHorizontal, { 0, 0, 50, 20 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.name << " " << c.scale);
        auto lf = c.make();
        lf->scale = c.scale;
        // Without a text box of its own the slider does not create one, and the test makes the
        // call itself.
        juce::Slider slider (c.style, juce::Slider::NoTextBox);
        slider.setLookAndFeel (lf.get());
        slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff102030));
        slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff405060));
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff708090));
        slider.setColour (juce::Label::textColourId, juce::Colour (0xffa0b0c0));

        // The method returns a raw pointer that the caller owns. The box is not added to the
        // slider, so the colours found below were set on the box itself or come from the default
        // look, not from the slider as a parent.
        std::unique_ptr<juce::Label> box (lf->createSliderTextBox (slider));
        slider.setLookAndFeel (nullptr);

        const bool bar = c.style == juce::Slider::LinearBar;
        EXPECT_EQ (box->getBounds(), c.bounds);
        EXPECT_FLOAT_EQ (box->getFont().getHeight(), c.fontHeight);
        EXPECT_EQ (box->getFont().getTypefaceStyle().contains ("Bold"), c.bold) << box->getFont().getTypefaceStyle();
        EXPECT_EQ (box->getJustificationType(), juce::Justification::left);
        // The label takes the slider's Label text colour; the slider's own text box colour goes to
        // the editor colours checked below.
        EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colour (0xffa0b0c0));
        // On a linear bar the label's background is fully transparent, so the bar stays visible
        // behind the value. The editor's background keeps an alpha of 0xb2 there, about 70
        // percent, and is opaque for other styles.
        EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), bar ? juce::Colour() : juce::Colour (0xff102030));
        EXPECT_EQ (box->findColour (juce::Label::outlineColourId), juce::Colour (0xff405060));
        EXPECT_EQ (box->findColour (juce::TextEditor::outlineColourId), juce::Colour (0xff405060));
        EXPECT_EQ (box->findColour (juce::TextEditor::textColourId), juce::Colour (0xff708090));
        EXPECT_EQ (box->findColour (juce::TextEditor::backgroundColourId), juce::Colour (bar ? 0xb2102030 : 0xff102030));
        // isColourSpecified looks at the box alone, so these ids must be left unset and resolve
        // through the look in use.
        for (int id : { (int) juce::Label::textWhenEditingColourId, (int) juce::Label::backgroundWhenEditingColourId,
                        (int) juce::TextEditor::highlightedTextColourId })
            EXPECT_FALSE (box->isColourSpecified (id)) << id;
    }
}
