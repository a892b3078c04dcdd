/*
 * Compares three look-and-feel classes where they differ: the flat field colour behind a text
 * editor and the way a label's text is fitted. The field is checked by pixels of a painted image,
 * the label by counting the glyphs that two looks draw for the same text.
 */
#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "support/RecordingRenderer.h"
#include "ui/lookandfeel/LfBubbleTextEditor.h"
#include "ui/lookandfeel/LfTextEditor.h"

#include <functional>
#include <memory>

using testsupport::Recording;

TEST (LfTextEditor, TextEditorsGetAFlatField)
{
    struct Case
    {
        const char* name;
        // A factory lets one table build three types through their common base, with a fresh look
        // for each case.
        std::function<std::unique_ptr<LookAndFeelOverlay>()> make;
        juce::Colour field;
    };
    const Case cases[] = {
        { "LookAndFeelOverlay", [] { return std::make_unique<LookAndFeelOverlay>(); }, juce::Colour (0xffe0e0e0) },
        { "LfTextEditor", [] { return std::make_unique<LfTextEditor>(); }, juce::Colour (0xffeeeeee) },
        { "LfBubbleTextEditor", [] { return std::make_unique<LfBubbleTextEditor>(); }, juce::Colours::white },
    };

    juce::TextEditor editor;
    // The field ignores the editor's own colour.
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::red);
    for (const auto& c : cases)
    {
        auto lf = c.make();
        auto image = testsupport::paintInto (100, 24, [&] (juce::Graphics& g) { lf->fillTextEditorBackground (g, 100, 24, editor); });
        // Opposite corners show that the fill covers the whole 100 by 24 area.
        testsupport::expectPixels (image, { { 0, 0, c.field }, { 99, 23, c.field } });
    }
}

TEST (LfTextEditor, LabelsSqueezeTextAsTheLabelAllows)
{
    const juce::String text = "A rather long preset name for a narrow label";

    // At 1 the label forbids squeezing, so both looks should fit about the same number of letters.
    // At 0.5 letters may shrink to half their width, and the second look should fit clearly more.
    for (float minimumScale : { 1.0f, 0.5f })
    {
        LookAndFeelOverlay overlay;
        LfTextEditor lf;
        juce::Label label ({}, text);
        label.setBounds (0, 0, 160, 20);
        label.setMinimumHorizontalScale (minimumScale);

        Recording plain (160, 20), own (160, 20);
        overlay.drawLabel (plain.g, label);
        lf.drawLabel (own.g, label);

        // The overlay never squeezes and so shows fewer letters; this one squeezes as far
        // as the label allows.
        const auto plainGlyphs = plain.renderer.ofKind (testsupport::RecordingRenderer::Kind::glyph).size();
        const auto ownGlyphs = own.renderer.ofKind (testsupport::RecordingRenderer::Kind::glyph).size();
        if (minimumScale < 1.0f)
            EXPECT_GT (ownGlyphs, plainGlyphs + 5);
        else
            EXPECT_LE (ownGlyphs, plainGlyphs + 1);
    }
}
