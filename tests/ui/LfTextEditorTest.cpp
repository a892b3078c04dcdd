/*
 * Checks how the text editor looks draw, by recording or painting their output without comparing
 * whole screenshots. One test expects a flat field and no outline with and without the focus; the
 * other compares a label's glyph count with that of the overlay look they build on.
 */
#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "support/RecordingRenderer.h"
#include "ui/LfBubbleTextEditor.h"
#include "ui/LfTextEditor.h"

#include <functional>
#include <memory>

using testsupport::Recording;

TEST (LfTextEditor, TextEditorsGetAFlatFieldAndNoOutlineFocusedOrNot)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<LookAndFeelOverlay>()> make;
        juce::Colour field;
    };
    const Case cases[] = {
        { "LfTextEditor", [] { return std::make_unique<LfTextEditor>(); }, juce::Colour (0xffeeeeee) },
        { "LfBubbleTextEditor", [] { return std::make_unique<LfBubbleTextEditor>(); }, juce::Colours::white },
    };

    // On the desktop, so that the editor can take the keyboard focus.
    juce::Component window;
    juce::TextEditor editor;
    window.setBounds (50, 50, 200, 60);
    editor.setBounds (10, 10, 100, 24);
    window.addAndMakeVisible (editor);
    window.addToDesktop (0);
    window.setVisible (true);
    // Both outline colours are set to strong ones, so a missing outline can't be put down to a
    // transparent colour.
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::red);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::blue);

    for (const auto& c : cases)
    {
        auto lf = c.make();
        // The unfocused pass has to come first, as the focused one takes the focus and keeps it.
        for (bool focused : { false, true })
        {
            if (focused)
                editor.grabKeyboardFocus();
            ASSERT_EQ (editor.hasKeyboardFocus (true), focused);

            Recording r (100, 24);
            lf->drawTextEditorOutline (r.g, 100, 24, editor);
            EXPECT_TRUE (r.renderer.operations.empty()) << c.name << " focused " << focused;
        }
        // Gives the focus back, or the next look would fail its unfocused check.
        juce::Component::unfocusAllComponents();

        auto image = testsupport::paintInto (100, 24, [&] (juce::Graphics& g) { lf->fillTextEditorBackground (g, 100, 24, editor); });
        // The two points are opposite corners of the 100 by 24 image, where an outline or rounded
        // corner would show.
        testsupport::expectPixels (image, { { 0, 0, c.field }, { 99, 23, c.field } });
    }
    window.removeFromDesktop();
}

TEST (LfTextEditor, LabelsSqueezeTextAsTheLabelAllows)
{
    const juce::String text = "A rather long preset name for a narrow label";

    // At 1.0 no squeezing is allowed and both looks should show about the same; at 0.5 the text
    // may shrink to half its width and more letters fit.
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
        // Glyphs are counted with some slack, one at full width and five when squeezed, so the
        // test doesn't hang on exact font widths.
        const auto ownGlyphs = own.renderer.ofKind (testsupport::RecordingRenderer::Kind::glyph).size();
        if (minimumScale < 1.0f)
            EXPECT_GT (ownGlyphs, plainGlyphs + 5);
        else
            EXPECT_LE (ownGlyphs, plainGlyphs + 1);
    }
}
