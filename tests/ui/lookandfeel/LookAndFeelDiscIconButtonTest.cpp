#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "support/RecordingRenderer.h"
#include "ui/lookandfeel/LookAndFeelDiscIconButton.h"
#include "ui/lookandfeel/LookAndFeelMicroscopeIconButton.h"

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;

TEST (LookAndFeelDiscIconButton, TheDiscLeavesItsHoleTheRingAroundItsLabelAndItsGroovesEmpty)
{
    // 547.74 design units into 109.548 pixels: a scale of 0.2 about the centre (55, 55).
    LookAndFeelDiscIconButton lf;
    auto image = testsupport::paintInto (110, 110, [&] (juce::Graphics& g) {
        g.setColour (juce::Colours::white);
        lf.drawIcon (g, { 0, 0, 110, 110 });
    });

    const auto filled = juce::Colours::white, empty = juce::Colours::transparentBlack;
    testsupport::expectPixels (image, {
        { 55, 55, empty },       // centre
        { 55, 49, empty },       // hole, radius 30 units
        { 55, 43, filled },      // label, radius 60
        { 55, 39, empty },       // ring, radius 80
        { 55, 31, filled },      // disc, radius 120
        { 76, 34, empty },       // inner groove, radius 150 at 45 degrees
        { 34, 76, filled },      // the same radius lower left
        { 86, 24, empty },       // outer groove, radius 219 at 45 degrees
        { 55, 4, filled },       // rim, radius 255
        { 2, 2, empty },         // outside the disc
    });
}

TEST (LookAndFeelDiscIconButton, AButtonTooSmallForItsIconDrawsNone)
{
    // At 20 pixels high the icon area is (9, 9, -6, -4): nothing, never the unscaled path.
    LookAndFeelMicroscopeIconButton microscope;
    LookAndFeelDiscIconButton disc;

    for (LookAndFeelIconButton* lf : { (LookAndFeelIconButton*) &microscope, (LookAndFeelIconButton*) &disc })
    {
        juce::TextButton button;
        button.setLookAndFeel (lf);
        button.setButtonText ("Go");
        button.setBounds (0, 0, 100, 20);
        Recording r (100, 20);
        lf->drawButtonText (r.g, button, false, false);
        EXPECT_TRUE (r.renderer.ofKind (Kind::fillPath).empty());
        button.setLookAndFeel (nullptr);
    }
}
