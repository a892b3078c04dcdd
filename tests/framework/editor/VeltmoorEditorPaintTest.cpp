#include "EditorFixture.h"

#include "support/ComponentPainter.h"

namespace
{
using VeltmoorEditorPaintTest = EditorFixture;

bool isBlack (juce::Colour c)
{
    return testsupport::coloursClose (c, juce::Colours::black, 2);
}
} // namespace

// Probes away from text: the black strip between the button groups, a preset box's
// bevelled surface beside its left edge, and the curtain over everything until it goes.
TEST_F (VeltmoorEditorPaintTest, CurtainThenToolbarAtTheThreeScales)
{
    for (const float scale : testsupport::uiScales)
    {
        auto editor = makeEditor();
        editor->setUIScale (scale);
        const auto box = editor->presetBox.getBounds();
        const juce::Point<int> boxSurface { box.getX() + box.getWidth() / 2, box.getY() + 2 };
        const juce::Point<int> gap { editor->redoButton.getRight() + 3, box.getCentreY() };
        const juce::Point<int> below { editor->getWidth() / 2, editor->toolbarHeight + 20 };

        auto image = testsupport::paintComponent (*editor);
        EXPECT_TRUE (isBlack (image.getPixelAt (boxSurface.x, boxSurface.y))) << scale;

        for (int tick = 0; tick < 4; ++tick)
            editor->editorTick();

        image = testsupport::paintComponent (*editor);
        EXPECT_FALSE (isBlack (image.getPixelAt (boxSurface.x, boxSurface.y))) << scale;
        EXPECT_TRUE (isBlack (image.getPixelAt (gap.x, gap.y))) << scale;
        EXPECT_TRUE (isBlack (image.getPixelAt (below.x, below.y))) << scale;
    }
}
