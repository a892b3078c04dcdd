// The knob painter of LookAndFeelCustom, shared by every rotary knob of the product.

#include "ui/lookandfeel/LookAndFeelCustom.h"

#include "ui/foundations/EmbeddedFonts.h"

namespace
{
constexpr float degreesToRadians = 0.017453292f;
constexpr float trackStart = -140.0f;
constexpr float trackEnd = 140.0f;
constexpr float trackSpan = trackEnd - trackStart;
constexpr float pointerHalfWidth = 4.0f;

// Where the value arc starts in each knob mode, in degrees clockwise from 12 o'clock.
constexpr float arcStart[] = { trackStart, trackEnd, 0.0f };

void fillPie (juce::Graphics& g, juce::Rectangle<float> ellipse, float fromDegrees, float toDegrees, float innerProportion)
{
    juce::Path pie;
    pie.addPieSegment (ellipse, fromDegrees * degreesToRadians, toDegrees * degreesToRadians, innerProportion);
    g.fillPath (pie);
}

// Transparent over the middle of the area, rising to 0x99 alpha at its rim.
juce::ColourGradient glow (juce::Colour c, juce::Rectangle<float> area)
{
    juce::ColourGradient gradient (c.withAlpha ((juce::uint8) 0), area.getCentre(),
                                   c.withAlpha ((juce::uint8) 0x99), area.getBottomRight(), true);
    gradient.addColour (0.55, c.withAlpha ((juce::uint8) 0));
    return gradient;
}
} // namespace

void LookAndFeelCustom::drawKnob (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider, int mode)
{
    // The gloss gradients are placed from the knob's size alone, so the knob is drawn in
    // its own frame: a knob away from the slider's origin keeps its sheen and rim.
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (x, y);

    const auto s = scale;
    const auto m = (int) (4.5f * s);
    const auto wk = juce::jmax (0, width - 2 * m);
    const auto hk = juce::jmax (0, height - 2 * m);
    const juce::Rectangle<float> knob ((float) m, (float) m, (float) wk, (float) hk);
    const auto kx = knob.getX(), ky = knob.getY(), kw = knob.getWidth(), kh = knob.getHeight();

    g.setGradientFill (juce::ColourGradient (juce::Colour (0x40000000), kx, ky + 0.7f * kh,
                                             juce::Colour (0x00050505), kx, ky + 0.9f * kh, false));
    g.fillEllipse (kx + 0.08f * kw, ky + 0.08f * kw, juce::jmax (0.0f, kw - 0.16f * kw), juce::jmax (0.0f, kh - 0.16f * kw));

    drawKnobGloss (g, true, { kx + 0.1f * kw, ky + 0.1f * kw, juce::jmax (0.0f, kw - 0.2f * kw), juce::jmax (0.0f, kh - 0.2f * kw) });

    g.setColour (slider.findColour (juce::Slider::trackColourId));
    fillPie (g, knob, trackStart, trackEnd, 0.87f);

    // The position in the slider's range, so that a bound slider with any range stays on the track.
    const auto v = (float) slider.valueToProportionOfLength (slider.getValue());
    const auto angle = v * trackSpan + trackStart;
    const auto start = arcStart[juce::jlimit (0, 2, mode)];
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);
    const auto dim = juce::Colour (fill.getHue(), fill.getSaturation(), 0.38f, fill.getAlpha()).withMultipliedSaturation (0.48f);

    const auto n = (int) (0.1f * kw);
    const juce::Rectangle<float> inner (kx + (float) n, ky + (float) n, (float) juce::jmax (0, wk - 2 * n), (float) juce::jmax (0, hk - 2 * n));

    if (angle != start)
    {
        g.setColour (dim);
        fillPie (g, knob, start, angle, 0.87f);
        g.setGradientFill (glow (dim, inner));
        fillPie (g, inner, start, angle, 0.82f);
    }

    // The pointer's centre stays on the track, so a value outside 0..1 leaves the
    // wedge at the track's end instead of sweeping round the ring.
    const auto pointer = juce::jlimit (trackStart, trackEnd, angle);
    const auto p1 = juce::jmax (pointer - pointerHalfWidth, trackStart);
    const auto p2 = juce::jmin (pointer + pointerHalfWidth, trackEnd);
    g.setColour (fill);
    fillPie (g, knob, p1, p2, 0.87f);
    g.setGradientFill (glow (fill, inner));
    fillPie (g, inner, p1, p2, 0.82f);

    drawKnobGloss (g, false, knob);

    const auto name = slider.getName();
    const auto lift = (int) (7.5f * s) + (name.containsChar ('\n') ? (int) (24.5f * s) : 0);
    const auto cx = m + wk / 2;
    const auto cy = m + hk / 2;
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.setFont (makeBoldFont (17.0f * s));
    g.drawSingleLineText (name, cx, cy + (int) ((0.5f - (float) lift) * s), juce::Justification::horizontallyCentred);
}

void LookAndFeelCustom::drawKnobGloss (juce::Graphics& g, bool withSheen, juce::Rectangle<float> area)
{
    const auto w = area.getWidth();

    if (withSheen)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x30ffffff), 0.23f * w, 0.23f * w,
                                                 juce::Colour (0x00ffffff), 0.55f * w, 0.55f * w, true));
        g.fillEllipse (area);
    }

    juce::Path rim;
    rim.addPieSegment (area, 0.0f, juce::MathConstants<float>::twoPi, 1.0f - 2.0f / w);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x99ffffff), 0.0f, 0.0f, juce::Colour (0x00ffffff), 0.5f * w, 0.5f * w, false));
    g.fillPath (rim);
}
