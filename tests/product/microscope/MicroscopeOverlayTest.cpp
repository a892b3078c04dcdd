#include <gtest/gtest.h>

#include "product/microscope/MicroscopeComponent.h"
#include "product/microscope/MicroscopeOverlay.h"
#include "product/microscope/MicroscopeOverlayLayer.h"
#include "support/ComponentPainter.h"
#include "support/RecordedText.h"
#include "support/RecordingRenderer.h"

namespace
{
const juce::String alphabet = juce::String ("0123456789. x/\"abcdeimlnoGRrtvEFMV") + juce::String (juce::CharPointer_UTF8 ("\xce\xbc"));

using Kind = testsupport::RecordingRenderer::Kind;

struct Painted
{
    explicit Painted (const MicroscopeOverlayState& state) : rec (state.width, state.height)
    {
        paintMicroscopeOverlay (rec.g, state);
    }

    // The fills of the reticle: gradients centred on the reticle.
    std::vector<testsupport::RecordingRenderer::Operation> reticleFills() const
    {
        std::vector<testsupport::RecordingRenderer::Operation> fills;
        for (const auto& op : rec.renderer.ofKind (Kind::fillPath))
            if (op.fill.isGradient())
                fills.push_back (op);
        return fills;
    }

    testsupport::Recording rec;
};

MicroscopeOverlayState stateAt (float viewPixelsPerMm, float scale = 1.0f)
{
    MicroscopeOverlayState state;
    state.width = 600;
    state.height = 480;
    state.uiScale = scale;
    state.viewPixelsPerMm = viewPixelsPerMm;
    state.magnification = 1.0f;
    state.discRadius = 0.15f;
    return state;
}
} // namespace

TEST (MicroscopeOverlay, ShowsTheMagnificationOfTheDisplayedView)
{
    MicroscopeComponent microscope;
    microscope.displayLookup = [] (const juce::Component&) { return std::pair { 96.0, 1.0 }; };
    microscope.setSize (600, 480);
    microscope.discRadius = 0.15f;
    microscope.zoom = 32.0f;
    microscope.updateView (true, false);

    testsupport::Recording rec (600, 480);
    microscope.paint (rec.g);
    const auto texts = testsupport::recordedStrings (rec.renderer, alphabet);
    // Spaces draw nothing, so the texts read back without them.
    ASSERT_EQ (texts.size(), 3);
    EXPECT_EQ (texts[0], "1.3x");
    EXPECT_EQ (texts[1], "1cm");
    EXPECT_EQ (texts[2], "VMRGravoraREF");
}

TEST (MicroscopeOverlay, ScaleBarTakesTheFinestLevelThatShows)
{
    struct Case
    {
        float viewPixelsPerMm;
        bool imperial;
        int level;
        const char* unit;
        float spacing;
    };
    const Case cases[] = { { 0.48f, false, 0, "", 0.0f },    { 0.5f, false, 1, "1 cm", 5.0f },
                           { 5.0f, false, 2, "1 mm", 5.0f },  { 50.0f, false, 3, "100 \xce\xbcm", 5.0f },
                           { 500.0f, false, 4, "10 \xce\xbcm", 5.0f }, { 0.18f, true, 0, "", 0.0f },
                           { 0.2f, true, 1, "1\"", 5.08f },   { 2.0f, true, 2, "1/10\"", 5.08f },
                           { 100.0f, true, 3, "10 mil", 25.4f }, { 200.0f, true, 4, "1 mil", 5.08f } };
    for (const auto& c : cases)
    {
        const auto level = finestScaleLevel (c.viewPixelsPerMm, c.imperial, 1.0f);
        EXPECT_EQ (level.level, c.level) << c.viewPixelsPerMm << (c.imperial ? " imperial" : "");
        EXPECT_EQ (level.unitText, juce::String (juce::CharPointer_UTF8 (c.unit)));
        EXPECT_NEAR (level.spacing, c.spacing, 1e-4f);
    }
}

// At every UI scale: the scale bar ends 85 s from the right and is one finest step long;
// the boxes and texts sit at their scaled places.
TEST (MicroscopeOverlay, ScaleBarAndBoxesAtEachScale)
{
    for (const auto s : testsupport::uiScales)
    {
        SCOPED_TRACE (s);
        Painted painted (stateAt (5.0f * s, s)); // finest: 1 mm, 5 pixels at 100 %
        std::vector<juce::Rectangle<float>> shadowBoxes;
        for (const auto& op : painted.rec.renderer.operations)
            if (op.kind == Kind::fillRect && op.isColour (juce::Colour (0x70000000)))
                shadowBoxes.push_back (op.bounds);
        ASSERT_EQ (shadowBoxes.size(), 2u);
        EXPECT_EQ (shadowBoxes[0], juce::Rectangle<float> (20 * s, 15 * s, 50 * s, 19 * s));
        EXPECT_EQ (shadowBoxes[1], juce::Rectangle<float> (600 - 75 * s, 15 * s, 50 * s, 19 * s));

        const auto bars = painted.rec.renderer.ofKind (Kind::fillPath);
        const auto& whiteBar = bars.back(); // the scale bar, in white, after its four shadows
        EXPECT_TRUE (whiteBar.isColour (juce::Colours::white));
        EXPECT_NEAR (whiteBar.bounds.getRight(), 600 - 85 * s + 1, 0.51f);
        EXPECT_NEAR (whiteBar.bounds.getX(), 600 - 85 * s - 5 * s, 0.01f);
    }
}

// The view of the page at its default zoom shows 4.8 pixels per mm at 100 % and as many
// more as the UI scale: the bar stays "1 cm" and grows with the scale, never a "1 mm" bar
// a few pixels long.
TEST (MicroscopeOverlay, ScaleBarKeepsItsUnitAcrossUIScales)
{
    for (const auto s : testsupport::uiScales)
    {
        const auto level = finestScaleLevel (600.0f * s * 32.0f / 4000.0f, false, s);
        EXPECT_EQ (level.unitText, "1 cm") << s;
        EXPECT_NEAR (level.spacing, 48.0f * s, 1e-3f) << s;
    }
    EXPECT_EQ (finestScaleLevel (6.1f, false, 1.25f).unitText, "1 mm");
}

TEST (MicroscopeOverlay, ReticleKindsAndItsCentre)
{
    // The ruler fills its path (four shadows and the light), a missing reticle fills nothing.
    auto ruler = stateAt (5.0f);
    EXPECT_EQ (Painted (ruler).reticleFills().size(), 5u);
    for (const auto none : { 3, 0 })
    {
        auto state = stateAt (5.0f);
        state.reticle = none;
        for (const auto& fill : Painted (state).reticleFills())
            EXPECT_TRUE (fill.bounds.isEmpty()) << none;
        EXPECT_EQ (testsupport::recordedStrings (Painted (state).rec.renderer, alphabet).size(), 3) << none;
    }

    // Centre: pinned at 45 % of the width while Alt-dragging; moved to the focus when far.
    struct Case
    {
        int altDragOffset;
        float viewPixelsPerMm, discRadius;
        double focusRadius;
        float centreX, reach;
    };
    for (const auto& c : { Case { 0, 5.0f, 0.15f, 0.1, 300.0f, 0.35f }, Case { 1000, 5.0f, 0.15f, 0.1, 570.0f, 1.0f },
                           Case { -40, 5.0f, 0.15f, 0.1, 260.0f, 1.0f }, Case { 0, 1.0f, 0.15f, 0.1, 400.0f, 0.35f } })
    {
        auto state = stateAt (c.viewPixelsPerMm);
        state.altDragOffset = c.altDragOffset;
        state.discRadius = c.discRadius;
        state.focusRadius = c.focusRadius;
        const auto fills = Painted (state).reticleFills();
        ASSERT_FALSE (fills.empty());
        const auto& gradient = *fills.back().fill.gradient;
        EXPECT_FLOAT_EQ (gradient.point1.x, c.centreX) << c.altDragOffset;
        EXPECT_FLOAT_EQ (gradient.point2.x - gradient.point1.x, c.reach * 600.0f);
    }
}

TEST (MicroscopeOverlay, MarksFadeFromTheCentre)
{
    auto state = stateAt (5.0f);
    const auto image = testsupport::paintInto (600, 480, [&] (juce::Graphics& g) { paintMicroscopeOverlay (g, state); },
                                               juce::Colours::black);
    // The horizontal line: white at the centre, faded far from it.
    EXPECT_GT (image.getPixelAt (320, 240).getBrightness(), 0.9f);
    EXPECT_LT (image.getPixelAt (595, 240).getBrightness(), 0.3f);
}

// The overlay's picture is painted again only when what it shows changes: a view that
// follows the play head at a steady zoom paints nothing.
TEST (MicroscopeOverlayLayer, PaintsOnlyWhenWhatItShowsChanges)
{
    MicroscopeOverlayLayer layer;
    auto state = stateAt (4.8f);
    EXPECT_TRUE (layer.update (state, 1.0f));
    EXPECT_FALSE (layer.update (state, 1.0f));
    state.magnification = 2.0f;
    EXPECT_TRUE (layer.update (state, 1.0f));
    EXPECT_TRUE (layer.update (state, 1.5f));
    state.failure = "The 3D view cannot be drawn";
    EXPECT_TRUE (layer.update (state, 1.5f));
    EXPECT_FALSE (layer.update (state, 1.5f));
    state.width = 0;
    EXPECT_FALSE (layer.update (state, 1.5f));
}
