/*
 * Paints the flat layer over the microscope view: reticle, scale bar, magnification and unit
 * plates, product name and failure text. The paint function takes everything from the state it is
 * given and keeps nothing between calls. It turns the view scale into a pixel unit, has the
 * helpers build paths from it, and fills each path as a shadow with a light shape on top. The
 * ruler ticks and the scale bar use the same level table and the same visibility test, so the bar
 * spans one step of the finest ticks the ruler shows.
 */
#include "product/microscope/MicroscopeOverlay.h"

#include "product/processor/GravoraProductInfo.h"
#include "ui/foundations/EmbeddedFonts.h"
#include "ui/foundations/Palettes.h"

namespace
{
constexpr int levelCount = 4;
const juce::Colour shadowColour { 0x70000000 };

int r (float x) { return (int) (x + 0.5f); }

struct LevelSpec
{
    float spacingFactor, tickLength;
    const char* metricUnit;
    const char* imperialUnit;
};

// The micrometre texts carry the micro sign in UTF-8.
constexpr LevelSpec levels[levelCount] = { { 10.0f, 20.0f, "1 cm", "1\"" },
                                           { 1.0f, 15.0f, "1 mm", "1/10\"" },
                                           { 0.1f, 10.0f, "100 \xce\xbcm", "10 mil" },
                                           { 0.01f, 5.0f, "10 \xce\xbcm", "1 mil" } };

// One unit is a millimetre, or a tenth of an inch (2.54 mm), so the same spacing factors serve
// both systems: factor 10 gives 1 cm or 1 inch.
float pixelUnit (float viewPixelsPerMm, bool imperial) { return imperial ? 2.54f * viewPixelsPerMm : viewPixelsPerMm; }

// At 50 pixels per mm and a UI scale of 1 the metric spacings are 500, 50, 5 and 0.5 pixels, so
// the first three levels are drawn.
bool levelDrawn (int index, float p, float uiScale) { return p * levels[index].spacingFactor > 4.8f * uiScale; }

void fillWithShadow (juce::Graphics& g, const juce::Path& path, const juce::FillType& shadow, const juce::FillType& light)
{
    // The four shifted copies must come first: the light fill then covers their middle and leaves
    // a one-unit outline.
    g.setFillType (shadow);
    for (const auto offset : { juce::Point<float> (-1, 0), { 1, 0 }, { 0, -1 }, { 0, 1 } })
        g.fillPath (path, juce::AffineTransform::translation (offset));
    g.setFillType (light);
    g.fillPath (path);
}

juce::ColourGradient fadingGradient (juce::Colour colour, juce::Point<float> centre, juce::Point<float> edge)
{
    juce::ColourGradient gradient (colour, centre, colour.withAlpha ((juce::uint8) 0), edge, true);
    // Holds the full colour over the first 45 % of the radius; without this stop the fade would
    // begin at the centre.
    gradient.addColour (0.45, colour);
    return gradient;
}

juce::Path reticlePath (const MicroscopeOverlayState& st, float cx, float cy, float p)
{
    juce::Path path;
    const auto w = (float) st.width, s = st.uiScale;
    if (st.reticle == 1)
        for (int level = 0; level < levelCount; ++level)
        {
            // Also bounds the loop below, since a spacing that passes is more than 4.8 times the
            // UI scale.
            if (! levelDrawn (level, p, s))
                continue;
            const auto spacing = p * levels[level].spacingFactor;
            // Runs to a full width, not half, because cx may lie off the middle; ticks outside the
            // view are dropped one by one. Where levels coincide, the longer tick of the coarser
            // level shows.
            for (int k = 1; (float) k * spacing < w; ++k)
                for (const auto x : { cx - (float) k * spacing, cx + (float) k * spacing })
                    if (x > 0.0f && x < w)
                        path.addRectangle ((float) (int) (x + 0.5f), (float) r (cy), 1.0f, levels[level].tickLength * s);
        }
    if (st.reticle == 1 || st.reticle == 2)
    {
        if (cx > 0.0f && cx < w)
            path.addRectangle ((float) r (cx), (float) r (cy - 35.0f * s), 1.0f, 70.0f * s);
        // The hair cross gets a short horizontal arm, the ruler a line across the whole view.
        if (st.reticle == 2)
            path.addRectangle ((float) r (cx - 35.0f * s), (float) (int) cy, 70.0f * s, 1.0f);
        else
            path.addRectangle (0.0f, (float) (st.height / 2), w, 1.0f);
    }
    return path;
}

juce::Path scaleBarPath (const MicroscopeOverlayState& st, float step)
{
    const auto w = (float) st.width, s = st.uiScale;
    // The right end stays fixed and the bar grows leftwards with the step. A step of 0, when no
    // level is drawn, puts both end ticks on one column.
    const auto right = w - 85.0f * s, left = right - step;
    juce::Path path;
    for (const auto x : { left, right })
        if (x > 0.0f && x < w)
            path.addRectangle ((float) (int) (x + 0.5f), (float) r (20.0f * s), 1.0f, 7.5f * s);
    path.addRectangle (left, 20.0f * s, right - left, 1.0f);
    return path;
}
} // namespace

MicroscopeScaleLevel finestScaleLevel (float viewPixelsPerMm, bool imperialUnits, float uiScale)
{
    const auto p = pixelUnit (viewPixelsPerMm, imperialUnits);
    MicroscopeScaleLevel finest;
    // Levels run from coarse to fine, so the last one that passes is the finest.
    for (int level = 0; level < levelCount; ++level)
        if (levelDrawn (level, p, uiScale))
            finest = { level + 1,
                       juce::String (juce::CharPointer_UTF8 (imperialUnits ? levels[level].imperialUnit : levels[level].metricUnit)),
                       p * levels[level].spacingFactor };
    return finest;
}

void paintMicroscopeOverlay (juce::Graphics& g, const MicroscopeOverlayState& st)
{
    const auto s = st.uiScale;
    const auto w = st.width, h = st.height;
    const auto white = MainPalette[0];

    auto cx = (float) (w / 2);
    const auto cy = (float) (h / 2);
    if (st.altDragOffset != 0)
    {
        // Keeps the centre within the view: a width of 800 allows 360 pixels either way, so cx
        // stays between 40 and 760.
        const auto limit = (int) (0.45 * w);
        cx = (float) (w / 2 + juce::jlimit (-limit, limit, st.altDragOffset));
    }
    // Metres to millimetres to pixels: 0.1 m at 2 pixels per mm moves the centre 200 pixels right,
    // on top of any drag offset.
    if (st.isFar())
        cx += (float) (st.viewPixelsPerMm * st.focusRadius * 1000.0);

    const auto p = pixelUnit (st.viewPixelsPerMm, st.imperialUnits);
    // Sets the fade radius as a share of the view's diagonal. An 800 by 600 view fades out at 350
    // pixels, or at 1000 with a drag offset, which keeps the ruler visible much further out.
    const auto reach = st.altDragOffset == 0 ? 0.35f : 1.0f;
    const juce::Point<float> centre (cx, cy), edge (cx + reach * (float) w, cy + reach * (float) h);
    fillWithShadow (g, reticlePath (st, cx, cy, p), fadingGradient (shadowColour, centre, edge),
                    fadingGradient (white, centre, edge));

    const auto finest = finestScaleLevel (st.viewPixelsPerMm, st.imperialUnits, s);
    fillWithShadow (g, scaleBarPath (st, finest.spacing), shadowColour, white);

    g.setColour (shadowColour);
    g.fillRect (juce::Rectangle<float> (20.0f * s, 15.0f * s, 50.0f * s, 19.0f * s));
    g.fillRect (juce::Rectangle<float> ((float) w - 75.0f * s, 15.0f * s, 50.0f * s, 19.0f * s));

    g.setColour (white);
    g.setFont (makeBoldFont (15.0f * s));
    g.drawText (juce::String (st.magnification, 1) + " x\n", r (23.0f * s), r (14.0f * s), r (44.0f * s), r (20.0f * s),
                juce::Justification::centred, true);
    // Without a drawn level the text is empty and the plate stays blank.
    g.drawText (finest.unitText, w - r (72.0f * s), r (14.0f * s), r (44.0f * s), r (20.0f * s),
                juce::Justification::centred, true);

    // The product's name, faint, above the middle of the view.
    g.setColour (white.withAlpha ((juce::uint8) 0x7f));
    g.setFont (makeBoldFont (40.0f * s));
    g.drawText (gravoraProductInfo().productName, w / 2 - r (150.0f * s), h / 2 - r (100.0f * s), r (300.0f * s),
                r (50.0f * s), juce::Justification::centred, true);

    // Painted last, so that nothing else in the overlay covers the message.
    if (st.failure.isNotEmpty())
    {
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (14.0f * s));
        g.drawFittedText (st.failure, juce::Rectangle<int> (w, h).reduced (juce::roundToInt (20.0f * s)),
                          juce::Justification::centredBottom, 6);
    }
}
