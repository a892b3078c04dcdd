/*
 * Draws a cutting head over lacquer from shapes laid out in fixed design units and multiplied by
 * scale. setGroove stores the groove's width and excursion and asks for a repaint; paint turns
 * them into a pixel offset that moves the rods, the holder and the stylus. Each paint also stamps
 * the stylus into the trace image, so the trace is built up by painting and holds only the
 * positions that were painted. clearTrace empties that image, and resized replaces it with a blank
 * one.
 */
#include "product/inspection/CutterIllustration.h"

#include "ui/foundations/EmbeddedFonts.h"

namespace
{
juce::Path polygon (std::initializer_list<juce::Point<float>> points)
{
    juce::Path p;
    for (auto it = points.begin(); it != points.end(); ++it)
        it == points.begin() ? p.startNewSubPath (*it) : p.lineTo (*it);
    p.closeSubPath();
    return p;
}

juce::Path shankPath()
{
    juce::Path p;
    p.addRoundedRectangle (0.28f, 0.125f, 12.803f, 45.875f, 2.8f, 7.2f);
    return p;
}

// Three pieces separated by two slanted gaps, each 4 units wide: 51 to 55 and 59 to 63 at the top,
// 42 to 46 and 50 to 54 at the bottom.
juce::Path lacquerPath()
{
    juce::Path p = polygon ({ { 0, 0.436f }, { 51, 0.436f }, { 42, 33 }, { 0, 33 } });
    p.addPath (polygon ({ { 55, 0.436f }, { 59, 0.436f }, { 50, 33 }, { 46, 33 } }));
    p.addPath (polygon ({ { 63, 0.436f }, { 377, 0.436f }, { 377, 33 }, { 54, 33 } }));
    return p;
}

juce::Path leftRodPath()
{
    return polygon ({ { 7, 0 }, { 0, 7 }, { 36.517f, 43.517f }, { 38.633f, 42.833f }, { 78.8f, 80.2f }, { 80.2f, 78.8f },
                      { 42.833f, 38.633f }, { 43.517f, 36.517f } });
}

// The left rod mirrored, each x becoming 80.2 - x: 7 turns into 73.2 and 36.517 into 43.683. A
// change to one outline has to be made in the other too.
juce::Path rightRodPath()
{
    return polygon ({ { 73.2f, 0 }, { 80.2f, 7 }, { 43.683f, 43.517f }, { 41.567f, 42.833f }, { 1.4f, 80.2f }, { 0, 78.8f },
                      { 37.367f, 38.633f }, { 36.683f, 36.517f } });
}

// The left amplifier's wiring; the right one is its mirror image.
juce::Path coilLeadPath (bool mirrored)
{
    juce::Path wires;
    wires.startNewSubPath (4.0f, 0.0f);
    wires.cubicTo (0.5f, 20.0f, 2.0f, 50.0f, 14.0f, 70.0f);
    wires.startNewSubPath (9.0f, 6.0f);
    wires.cubicTo (8.0f, 30.0f, 12.0f, 55.0f, 22.0f, 74.0f);
    // The turns start at y 70, 80 and 90 and each ends 8 units lower, which leaves a gap of 2
    // between them.
    for (int turn = 0; turn < 3; ++turn)
    {
        const float y = 72.0f + 10.0f * (float) turn;
        wires.startNewSubPath (14.0f, y - 2.0f);
        wires.cubicTo (33.5f, y - 4.0f, 33.5f, y + 8.0f, 14.0f, y + 6.0f);
    }
    wires.startNewSubPath (22.0f, 74.0f);
    wires.lineTo (22.0f, 104.3f);

    juce::Path outline;
    // The lines are turned into the outline of a stroke because fitAndFill fills paths; filled as
    // they are, the open curves would become solid areas.
    juce::PathStrokeType (1.0f).createStrokedPath (outline, wires);
    // Mirroring maps x to 34 - x, so the lead that starts at 4 starts at 30.
    if (mirrored)
        outline.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (34.0f, 0.0f));
    return outline;
}

// The path is a copy, so scaling it leaves the caller's alone. Proportions are kept and the shape
// is centred in the box, so only the ratios within a path matter, not its units.
void fitAndFill (juce::Graphics& g, juce::Path path, juce::Rectangle<float> box, juce::Colour colour)
{
    path.scaleToFit (box.getX(), box.getY(), box.getWidth(), box.getHeight(), true);
    g.setColour (colour);
    g.fillPath (path);
}

// A triangle 42 units wide and 21 deep with its tip at (194, 186). Its sides slope at 45 degrees,
// so sinking it by half a groove's width cuts that full width.
juce::Path stylus (float s)
{
    return polygon ({ { 194 * s, 165 * s }, { 215 * s, 165 * s }, { 194 * s, 186 * s }, { 173 * s, 165 * s } });
}
} // namespace

// Unchanged values return early, so calling this on every refresh costs no repaint while the
// groove stays the same.
void CutterIllustration::setGroove (double width, double excursionMetres)
{
    if (width == grooveWidth && excursionMetres == excursion)
        return;
    grooveWidth = width;
    excursion = excursionMetres;
    repaint ((int) (90 * scale), (int) (36 * scale), (int) (210 * scale), (int) (188 * scale));
}

// Centred on the stylus at x 194: at scale 1 the box starts at 144 and is 100 wide. paint works
// out the same origin for itself, so the two must change together.
juce::Rectangle<int> CutterIllustration::traceBox() const
{
    return { (int) (194.0f * scale - (float) r (50)), r (187), r (100), r (60) };
}

void CutterIllustration::clearTrace()
{
    // There is no image until the first resize.
    if (trace.isValid())
        trace.clear (trace.getBounds());
    repaint (traceBox().getIntersection (getLocalBounds()));
}

void CutterIllustration::mouseDown (const juce::MouseEvent& e)
{
    // Any click in the lower half counts, not just one on the lacquer's shape.
    if (e.y > getHeight() / 2)
        clearTrace();
}

void CutterIllustration::resized()
{
    ScalableComp::resized();
    // A new size discards the trace, as its pixels belong to the old scale. At scale 1.5 the image
    // is 150 by 90, and it is never smaller than one pixel each way.
    trace = juce::Image (juce::Image::ARGB, juce::jmax (1, (int) (100 * scale + 0.5f)), juce::jmax (1, (int) (60 * scale + 0.5f)),
                         true, juce::SoftwareImageType());
}

void CutterIllustration::paint (juce::Graphics& g)
{
    const float s = scale;
    // One metre is 140000 design units, so a groove 50 micrometres wide measures 7 units and
    // lowers the stylus by 3.5.
    const float k = 140000.0f * s;
    const float dx = k * (float) excursion, dy = k * (float) grooveWidth / 2.0f;
    auto box = [s] (float x, float y, float w, float h) { return juce::Rectangle<float> (x * s, y * s, w * s, h * s); };

    fitAndFill (g, shankPath(), box (19, 159, 13, 46), juce::Colour (0xffbbbbbb));
    // Each rod slides along its own diagonal. With dx 2 and dy 3 the left one moves by (5, 5) and
    // the right one by (-1, 1).
    fitAndFill (g, leftRodPath(), box (108, 82, 80, 80) + juce::Point<float> (dx + dy, dx + dy), juce::Colour (0xffbbbbbb));
    fitAndFill (g, rightRodPath(), box (200, 82, 80, 80) + juce::Point<float> (dx - dy, -dx + dy), juce::Colour (0xffbbbbbb));
    // Painted after the shank, so the lacquer hides its lower end.
    fitAndFill (g, lacquerPath(), box (0, 185.5f, 382, 38), juce::Colour (0xff444444));
    fitAndFill (g, coilLeadPath (false), box (126, 26, 31, 104), juce::Colours::white);
    fitAndFill (g, coilLeadPath (true), box (231, 26, 31, 104), juce::Colours::white);

    g.setColour (juce::Colour (0xff444444));
    g.fillRoundedRectangle ((float) r (49), (float) r (23), (float) r (80), (float) r (28), (float) r (4));
    g.fillRoundedRectangle ((float) r (260), (float) r (23), (float) r (80), (float) r (28), (float) r (4));

    g.setColour (juce::Colour (0xffb0b0b0));
    g.setFont (makeBoldFont (15.5f * s));
    g.drawSingleLineText ("LACQUER", r (268), r (205));
    g.drawSingleLineText ("AMP. R", r (63), r (41));
    g.drawSingleLineText ("AMP. L", r (285), r (41));
    g.setFont (makeBoldFont (18.0f * s));
    g.drawSingleLineText ("+", r (119), r (35), juce::Justification::horizontallyCentred);
    g.drawSingleLineText ("-", r (119), r (48), juce::Justification::horizontallyCentred);
    g.drawSingleLineText ("-", r (270), r (35), juce::Justification::horizontallyCentred);
    g.drawSingleLineText ("+", r (270), r (48), juce::Justification::horizontallyCentred);

    g.setColour (juce::Colour (0xffc0c0c0));
    g.fillRoundedRectangle (box (173, 138, 42, 28) + juce::Point<float> (dx, dy), 16.0f * s);
    // Squares off the lower corners that the rounded rectangle left, giving the holder a flat
    // underside.
    g.fillRect (box (173, 153, 42, 13) + juce::Point<float> (dx, dy));

    const auto tip = stylus (s);
    const auto traceOrigin = juce::Point<float> (194.0f * s - (float) r (50), (float) r (187));
    if (trace.isValid())
    {
        juce::Graphics stamp (trace);
        stamp.setColour (juce::Colour (0xff292929));
        // The imprint is the stylus enlarged by a tenth about the middle of its top edge, which
        // puts the tip at 188.1 instead of 186, then moved with the groove and shifted from
        // component to image coordinates.
        stamp.fillPath (tip, juce::AffineTransform::scale (1.1f, 1.1f, 194.0f * s, 165.0f * s)
                                 .translated (dx, dy)
                                 .translated (-traceOrigin.x, -traceOrigin.y));
        g.drawImage (trace, juce::Rectangle<float> (traceOrigin.x, traceOrigin.y, (float) r (100), (float) r (60)));
    }

    g.setColour (juce::Colour (0xffeeeeee));
    // Drawn last, so the stylus stays visible on top of its own imprint.
    g.fillPath (tip, juce::AffineTransform::translation (dx, dy));
}
