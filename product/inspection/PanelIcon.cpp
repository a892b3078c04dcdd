/*
 * Paints one of four small line icons, chosen by kind. Shapes are given in design units and
 * multiplied by the scale, while line thickness and dash lengths stay in pixels, so lines keep
 * their weight at larger scales. IconPen holds the graphics context and scale for the length of
 * one paint call, and the paint functions layer dark, mid and light strokes through it.
 */
#include "product/inspection/PanelIcon.h"

#include <cmath>

namespace
{
const juce::Colour dark { 0xff444444 }, mid { 0xff606060 }, light { 0xffeaeaea };
constexpr float thickness = 1.2f;

// Lines, arrows and dashes in design units of a 74 x 62 box, drawn at the icon's scale.
struct IconPen
{
    juce::Graphics& g;
    float s;

    juce::Point<float> at (float x, float y) const { return { x * s, y * s }; }

    void polyline (std::initializer_list<juce::Point<float>> points, juce::Colour colour) const
    {
        juce::Path path;
        // Each pair of neighbouring points becomes its own thin outline, which is why the path is
        // filled, not stroked. The list must hold at least one point, since the loop compares p +
        // 1 with the end.
        for (auto p = points.begin(); p + 1 != points.end(); ++p)
            path.addLineSegment ({ p->x * s, p->y * s, (p + 1)->x * s, (p + 1)->y * s }, thickness);
        g.setColour (colour);
        g.fillPath (path);
    }

    // Ends already in pixels.
    void arrow (juce::Point<float> from, juce::Point<float> to, juce::Colour colour) const
    {
        juce::Path path;
        // The head's width is fixed at 5.5 pixels, but its length follows the scale in whole
        // pixels: 14 at scale 2.
        path.addArrow ({ from, to }, thickness, 5.5f, (float) juce::roundToInt (7.0f * s));
        g.setColour (colour);
        g.fillPath (path);
    }

    void dashed (juce::Point<float> from, juce::Point<float> to, float dash, float gap, juce::Colour colour) const
    {
        const float pattern[] = { dash, gap };
        g.setColour (colour);
        g.drawDashedLine ({ from, to }, pattern, 2, thickness);
    }
};

void paintExcursion (const IconPen& pen)
{
    // Dark is drawn first and light last, so the light notch lies on top. The offset slides the
    // same notch sideways, its tip moving from 43 to 35.
    const std::pair<float, juce::Colour> notches[] = { { 12.0f, dark }, { 8.0f, mid }, { 4.0f, light } };
    for (auto [d, colour] : notches)
        pen.polyline ({ { 0, 16.5f }, { 16 + d, 16.5f }, { 31 + d, 31.5f }, { 46 + d, 16.5f }, { 74, 16.5f } }, colour);
    const float y = std::round (26.0f * pen.s);
    pen.arrow (pen.at (19, 26), { 5.0f * pen.s, y }, light);
    pen.arrow (pen.at (49, 26), { 70.0f * pen.s, y }, light);
}

void paintWidth (const IconPen& pen, float cx)
{
    // Here the offset widens and deepens the notch about x 36, keeping its sides at 45 degrees:
    // with 8 it runs from 13 to 59 and is 23 deep.
    const std::pair<float, juce::Colour> notches[] = { { 8.0f, dark }, { 4.0f, mid }, { 0.0f, light } };
    for (auto [d, colour] : notches)
        pen.polyline ({ { 0, 16.5f }, { 21 - d, 16.5f }, { 36, 31.5f + d }, { 51 + d, 16.5f }, { 74, 16.5f } }, colour);
    const float s = pen.s;
    pen.arrow ({ cx - 12.5f * s, 28.5f * s }, { cx - 22.5f * s, 38.5f * s }, light);
    pen.arrow ({ cx + 12.5f * s, 28.5f * s }, { cx + 22.5f * s, std::round (38.5f * s) }, light);
}

void paintVelocity (const IconPen& pen, float cx)
{
    const float s = pen.s;
    pen.dashed ({ cx + 32 * s, 22.8f * s }, { cx - 27 * s, 32.4f * s }, 4.0f, 2.0f, mid);
    // Pairs of x offset from cx and y from the top, in design units; the light trace is drawn over
    // the dashed line.
    const float zigzag[][2] = { { 0, 10 }, { 0, 15 }, { -3, 16.4f }, { 5, 19.6f }, { -7, 22.8f }, { 13, 26 },
                                { -7, 29.2f }, { 5, 32.4f }, { -3, 35.6f }, { 2, 38.8f }, { 0, 42 }, { 0, 47 } };
    juce::Path path;
    for (size_t i = 0; i + 1 < std::size (zigzag); ++i)
        path.addLineSegment ({ cx + zigzag[i][0] * s, zigzag[i][1] * s, cx + zigzag[i + 1][0] * s, zigzag[i + 1][1] * s }, thickness);
    pen.g.setColour (light);
    pen.g.fillPath (path);
}

void paintLand (const IconPen& pen)
{
    const float s = pen.s;
    // Rounds to a whole pixel and converts back to design units, so the corner meets the arrow tip
    // that is rounded the same way below. At scale 1.1, 52.8 becomes 53, or about 48.18 units.
    const float flatEnd = std::round (48.0f * s) / s;
    pen.polyline ({ { 0, 28.5f }, { 5, 28.5f }, { 15, 38.5f }, { 25, 28.5f }, { flatEnd, 28.5f }, { 58, 38.5f },
                    { 68, 28.5f }, { 74, 28.5f } }, light);
    pen.dashed (pen.at (24.5f, 11), pen.at (24.5f, 28.5f), 2.0f, 2.0f, mid);
    pen.dashed (pen.at (48.5f, 11), pen.at (48.5f, 28.5f), 2.0f, 2.0f, mid);
    pen.arrow (pen.at (38, 16.5f), { std::round (26.0f * s), 16.5f * s }, light);
    pen.arrow (pen.at (38, 16.5f), { std::round (48.0f * s), 16.5f * s }, light);
}
} // namespace

void PanelIcon::paint (juce::Graphics& g)
{
    const IconPen pen { g, scale };
    const float cx = 36.0f * scale + 0.5f;
    // A kind outside 0 to 3 paints nothing.
    switch (kind)
    {
        case 0: paintExcursion (pen); break;
        case 1: paintWidth (pen, cx); break;
        case 2: paintVelocity (pen, cx); break;
        case 3: paintLand (pen); break;
        default: break;
    }
}
