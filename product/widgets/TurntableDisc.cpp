/*
 * Draws the disc in two parts: a cached image of body, bands and label, and a star and mark
 * painted over it on each paint. Setters compare with the stored state first, then either mark the
 * cached image stale or repaint just the area of the star or mark. Diameters are the common unit:
 * getRingBounds turns one into an ellipse on the tilted disc, and coverageFor turns the fill
 * fraction into the diameter where the uncut lacquer begins. A play-head move rebuilds the image
 * only when the band it stands in or the set of lit bands changes.
 */
#include "product/widgets/TurntableDisc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "BinaryData.h"
#include "platform/WindowVisibility.h"

namespace
{
juce::Image discImage() { return juce::ImageCache::getFromMemory (BinaryData::turntableDisc_255x118_png, BinaryData::turntableDisc_255x118_pngSize); }
juce::Image groovesImage() { return juce::ImageCache::getFromMemory (BinaryData::turntableGrooves_510x236_png, BinaryData::turntableGrooves_510x236_pngSize); }
juce::Image lacquerImage() { return juce::ImageCache::getFromMemory (BinaryData::turntableLacquer_510x236_png, BinaryData::turntableLacquer_510x236_pngSize); }

// A box of the disc ellipse, shifted and shrunk; sizes that would go negative become zero.
juce::Rectangle<float> inset (juce::Rectangle<float> e, float dx, float dy, float dw, float dh)
{
    return { e.getX() + dx, e.getY() + dy, juce::jmax (e.getWidth() - dw, 0.0f), juce::jmax (e.getHeight() - dh, 0.0f) };
}

juce::Path ellipse (juce::Rectangle<float> box)
{
    juce::Path path;
    path.addEllipse (box);
    return path;
}

juce::Rectangle<int> roundCorners (juce::Rectangle<float> box)
{
    // Rounds the edges rather than position and size: a box from 0.4 to 10.6 becomes 0 to 11,
    // where a rounded width of 10 would stop short.
    return juce::Rectangle<int>::leftTopRightBottom (juce::roundToInt (box.getX()), juce::roundToInt (box.getY()),
                                                     juce::roundToInt (box.getRight()), juce::roundToInt (box.getBottom()));
}

void drawStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> box, float opacity)
{
    g.setOpacity (opacity);
    g.drawImage (image, box, juce::RectanglePlacement::stretchToFit);
}

// The star's corners as multiples of the arm radius (arms) and notch radius (notches).
struct StarPoint
{
    // A direction of length 1 from the centre; makeStar multiplies it by the radius that the flag
    // selects.
    float x, y;
    bool arm;
};

// Arms and notches alternate 45 degrees apart, so joining them in this order gives a four-pointed
// star.
constexpr StarPoint starPoints[] = {
    { 0.77389067f, -0.6333192f, true },    { 0.99504745f, 0.099401265f, false },
    { 0.63332164f, 0.77388865f, true },    { -0.099398106f, 0.99504775f, false },
    { -0.77389151f, 0.63331819f, true },   { -0.99504733f, -0.099402532f, false },
    { -0.63332069f, -0.77388948f, true },  { 0.099399373f, -0.99504763f, false },
};
} // namespace

// Scales both axes by the same share, so each ring keeps the disc's perspective and centre. In a
// disc area of 400 x 100, half of fullDiameter gives 200 x 50. A negative yOffset raises the ring.
juce::Rectangle<float> TurntableDisc::getRingBounds (float diameter, float yOffset) const
{
    const auto t = diameter / fullDiameter;
    return discArea.withSizeKeepingCentre (discArea.getWidth() * t, discArea.getHeight() * t).translated (0.0f, yOffset);
}

// The used share of the band, counted from the outside in: radii 150 and 70 with a last radius of
// 110 give 40 / 80 = 0.5. A last radius of 60 gives 1.125, and values above 1 are kept because
// they mark an overfull side.
float TurntableDisc::fillFractionOf (double outerRadius, double innerRadius, double lastRadius)
{
    const auto band = outerRadius - innerRadius;
    // The negated test also catches NaN radii, besides an empty or reversed band.
    if (! (band > 0.0))
        return 0.0f;
    const auto fraction = (float) ((outerRadius - lastRadius) / band);
    return std::isfinite (fraction) ? fraction : 0.0f;
}

// With diameters 140 and 300, a fraction of 0.5 gives 220. Fractions above 1 stop at
// innerDiameter. Zero, which also stands for an unknown fill, gives innerDiameter too, as if the
// whole band were used.
float TurntableDisc::coverageFor (float fraction) const
{
    if (fraction > 0.0f)
        return juce::jlimit (innerDiameter, outerDiameter, outerDiameter - fraction * (outerDiameter - innerDiameter));
    return innerDiameter;
}

float TurntableDisc::getLabelDiameter() const
{
    return sizeProportion >= 0.6f ? largeLabelDiameter : smallLabelDiameter;
}

juce::Rectangle<float> TurntableDisc::discEllipse() const
{
    return discArea.withSizeKeepingCentre (sizeProportion * discArea.getWidth(), sizeProportion * discArea.getHeight());
}

void TurntableDisc::resized()
{
    ScalableComp::resized();
    const auto w = (float) getWidth(), h = (float) getHeight();
    platterHeight = 0.13f * h;
    discArea = { 0.0f, 0.16f * h, w, 0.84f * h };
    // markTipFor reads discArea and platterHeight, so both have to be set before this call.
    markPoint = markTipFor (playheadDiameter); // a new size moves the ring under the mark
    stillValid = false;
}

void TurntableDisc::setScale (float newScale, bool force)
{
    ScalableComp::setScale (newScale, force);
    // Forced, because the diameter is unchanged and the call would otherwise return early.
    setPlayheadPosition (true, playheadDiameter);
    repaintStill();
}

void TurntableDisc::setPlayheadPosition (bool force, float diameter)
{
    if (diameter == playheadDiameter && ! force)
        return;

    const auto oldDiameter = playheadDiameter;
    // Taken before the new diameter is stored, so that the mark's old place can be repainted too.
    const auto oldTip = markTipFor (oldDiameter);
    playheadDiameter = diameter;
    markPoint = markTipFor (diameter);

    // The first lit band wins; -1 means that the play head stands in none.
    auto section = -1;
    for (int i = 0; i < sectionOuterDiameters.size() && section < 0; ++i)
        if (isLit (i, coverageDiameter, diameter))
            section = i;

    // Lit bands are part of the cached image, so a change there needs a rebuild. The full repaint
    // that follows covers the mark as well.
    if (section != currentSection || highlightMoves (oldDiameter, diameter))
    {
        currentSection = section;
        repaintStill();
        return;
    }
    repaintMarkBox (oldTip);
    repaintMarkBox (markPoint);
}

// The mark always stands at the right-hand end of its ring, where the pickup is.
juce::Point<float> TurntableDisc::markTipFor (float diameter) const
{
    // The clamp keeps the mark on the groove area: a diameter below innerDiameter, such as -1,
    // places it on the innermost ring.
    const auto box = getRingBounds (juce::jlimit (innerDiameter, outerDiameter, diameter), -markLift - platterHeight);
    return { box.getRight(), box.getCentreY() };
}

void TurntableDisc::repaintMarkBox (juce::Point<float> tip)
{
    const auto s = scale;
    // Has to enclose what paintMark draws. Mark and reflection reach 3 design pixels to either
    // side of the tip and 15 above and below it; the box allows 5 and 18.
    const auto box = roundCorners ({ tip.x - 5.0f * s, tip.y - 18.0f * s, 10.0f * s, 36.0f * s }).getIntersection (getLocalBounds());
    if (! box.isEmpty())
        repaint (box);
}

// Overlapping bands can hold the play-head together: leaving one of them keeps the current
// band but changes what is lit.
bool TurntableDisc::highlightMoves (float from, float to) const
{
    // Both positions are tested against the same coverage, so the result depends on the play
    // head's move alone.
    const auto coverage = coverageFor (fillFraction);
    for (int i = 0; i < sectionOuterDiameters.size(); ++i)
        if (isLit (i, coverage, from) != isLit (i, coverage, to))
            return true;
    return false;
}

bool TurntableDisc::isLit (int band, float coverage, float diameter) const
{
    const auto inner = sectionInnerDiameters[band]; // 0 when the inner list is shorter
    // A band lights up only if it lies wholly outside the lacquer. With a coverage of 200, a band
    // from 240 to 260 is lit at 250, while one from 190 to 260 stays unlit. Both ends count, so a
    // diameter on a shared edge lights both bands.
    return inner > coverage && inner <= diameter && diameter <= sectionOuterDiameters[band];
}

void TurntableDisc::repaintStill()
{
    // A repaint alone would show the old cached image again.
    stillValid = false;
    repaint();
}

void TurntableDisc::repaintStill (juce::Rectangle<int> area)
{
    // The area limits the repaint on screen; the cached image is still rebuilt as a whole.
    stillValid = false;
    repaint (area);
}

void TurntableDisc::setSections (const juce::Array<float>& outer, const juce::Array<float>& inner)
{
    if (outer == sectionOuterDiameters && inner == sectionInnerDiameters)
        return;
    sectionOuterDiameters = outer;
    sectionInnerDiameters = inner;
    // The index referred to the old lists. The highlight does not depend on it, as collectBands
    // tests the bands against playheadDiameter.
    currentSection = -1;
    repaintStill();
}

void TurntableDisc::setSizeProportion (float proportion)
{
    if (proportion == sizeProportion)
        return;
    sizeProportion = proportion;
    repaintStill();
}

void TurntableDisc::setGrooveDiameters (float inner, float outer)
{
    if (inner == innerDiameter && outer == outerDiameter)
        return;
    innerDiameter = inner;
    outerDiameter = outer;
    if (fillFraction != 0.0f)
        coverageDiameter = coverageFor (fillFraction); // the band lookup must see the coverage that is drawn
    repaintStill();
}

void TurntableDisc::setFillFraction (float fraction)
{
    if (! std::isfinite (fraction))
        fraction = 0.0f; // unknown, rather than a value no later fraction could replace
    // Compared with the stored fraction, so small steps add up: from 0.5, 0.503 is ignored and
    // 0.506 is taken. Leaving 0 counts at any size, because 0 is drawn like a full band and 0.001
    // like an almost empty one.
    const auto moved = std::abs (fraction - fillFraction) > 0.005f || (fillFraction == 0.0f && fraction != 0.0f);
    // Beyond 1 the coverage is clamped and the label already has its overfull colours, so a
    // further rise changes nothing visible.
    if (! moved || (fraction > 1.0f && fillFraction > 1.0f))
        return;

    const auto oldCoverage = coverageFor (fillFraction);
    fillFraction = fraction;
    coverageDiameter = coverageFor (fraction);
    // The larger of the two ellipses includes the area that the lacquer gives up as the coverage
    // shrinks.
    const auto box = getRingBounds (juce::jmax (coverageDiameter, oldCoverage), -labelLift - platterHeight);
    repaintStill (box.expanded (1.0f).getSmallestIntegerContainer());
}

void TurntableDisc::setAngleDegrees (float degrees)
{
    if (degrees == angleDegrees)
        return;
    angleDegrees = degrees;
    // centreArea was left by the last paintStar, so this repaints the place where the star was
    // drawn.
    repaint (roundCorners (centreArea));
}

void TurntableDisc::setMarkActive (bool active)
{
    if (active == markActive)
        return;
    markActive = active;
    repaint(); // the mark's colour: it is drawn over the still image
}

juce::Path TurntableDisc::makeStar (juce::Rectangle<float> area)
{
    const auto centre = area.getCentre();
    // Both radii come from the width, which makes the star round; paintStar flattens it later. A
    // width of 100 gives arms of 45.5 and notches of 7.
    const auto arm = 0.455f * area.getWidth(), notch = 0.07f * area.getWidth();
    const auto corner = [&] (const StarPoint& p) {
        const auto radius = p.arm ? arm : notch;
        return juce::Point<float> (centre.x + p.x * radius, centre.y + p.y * radius);
    };
    juce::Path star;
    star.startNewSubPath (corner (starPoints[0]));
    for (size_t i = 1; i < std::size (starPoints); ++i)
        star.lineTo (corner (starPoints[i]));
    star.closeSubPath();
    return star;
}

void TurntableDisc::paint (juce::Graphics& g)
{
    // Painted every frame while the disc turns: isShowing would ask the X server each time.
    if (! platform::WindowVisibility::isVisibleInWindow (*this))
        return;

    drawStill (g);
    paintStar (g);
    paintMark (g);
}

// The image is drawn again at the pixel scale of the context, so it blits one to one.
void TurntableDisc::drawStill (juce::Graphics& g)
{
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto w = juce::roundToInt ((float) getWidth() * pixelScale), h = juce::roundToInt ((float) getHeight() * pixelScale);
    // Leaves before the transform below can divide by a zero width or height.
    if (w <= 0 || h <= 0)
        return;

    if (still.getWidth() != w || still.getHeight() != h)
    {
        still = juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        stillValid = false;
    }
    if (! stillValid)
    {
        // The image is transparent around the disc, so old pixels would show through there if they
        // were not cleared.
        still.clear (still.getBounds());
        juce::Graphics image (still);
        // Uses the rounded size instead of pixelScale, so the drawing fills the image exactly: 333
        // units at 1.5 become 500 pixels, a factor of 500 / 333.
        image.addTransform (juce::AffineTransform::scale ((float) w / (float) getWidth(), (float) h / (float) getHeight()));
        paintStill (image);
        stillValid = true;
    }
    g.drawImage (still, getLocalBounds().toFloat());
}

void TurntableDisc::paintStill (juce::Graphics& g)
{
    const auto e = discEllipse();
    juce::Path current, other;
    {
        // paintDiscBody narrows the clip step by step; bands and label need the full area again.
        juce::Graphics::ScopedSaveState state (g);
        const auto coverage = coverageFor (fillFraction);
        paintDiscBody (g, e, coverage);
        collectBands (coverage, current, other);
    }
    paintBands (g, current, other);
    paintLabel (g, e);
}

// Works inwards: rim and surface first, then images under ever smaller clips. The lacquer covers
// the grooves up to the coverage diameter, so grooves stay visible only between there and
// outerDiameter.
void TurntableDisc::paintDiscBody (juce::Graphics& g, juce::Rectangle<float> e, float coverage)
{
    const auto w = (float) getWidth(), m = platterHeight;
    const auto edgeY = e.getY() - m - 2.0f + e.getHeight() / 2.0f;
    g.setGradientFill ({ juce::Colour (0xff606060), 0.95f * w, edgeY, juce::Colour (0xff222222), 1.5f * w, edgeY, true });
    g.fillEllipse (e.translated (0.0f, -m - 2.0f));
    g.setGradientFill ({ juce::Colour (0xff606060), 0.35f * w, 0.84f * e.getHeight(),
                         juce::Colour (0xff222222), 0.9f * w, 0.8f * e.getHeight(), true });
    g.fillEllipse (e.translated (0.0f, -m - 3.0f));
    g.setColour (juce::Colour (0xff232325));
    g.fillEllipse (inset (e, 1.0f, 1.0f - 3.2f - m, 2.0f, 2.0f));

    g.reduceClipRegion (ellipse (inset (e, 2.6f, 2.8f - 3.6f - m, 5.2f, 5.6f)));
    drawStretched (g, discImage(), inset (e, 2.5f, 2.7f - 3.6f - m, 5.0f, 5.4f), 1.0f);
    g.reduceClipRegion (ellipse (getRingBounds (outerDiameter, -grooveLift - m)));
    drawStretched (g, groovesImage(), inset (e, 2.5f, 2.6f - 3.6f - m, 5.0f, 5.2f), 0.8f);
    const auto lacquer = getRingBounds (coverage, -grooveLift - m);
    g.reduceClipRegion (ellipse (lacquer));
    drawStretched (g, lacquerImage(), lacquer, 1.0f);
}

// Sorts the bands that lie outside the lacquer into lit and unlit ranges of diameters, merges each
// group and adds the results to the two paths.
void TurntableDisc::collectBands (float coverage, juce::Path& current, juce::Path& other) const
{
    std::vector<juce::Range<float>> lit, unlit;
    for (int i = 0; i < sectionOuterDiameters.size(); ++i)
    {
        const auto outer = sectionOuterDiameters[i], inner = sectionInnerDiameters[i];
        // A band from a damaged state has no ring to show.
        if (! (std::isfinite (outer) && outer > 0.0f && std::isfinite (inner) && inner > coverage))
            continue;
        const auto box = getRingBounds (outer, -grooveLift - platterHeight);
        auto proportion = inner / outer;
        // In a box 200 pixels wide, a proportion of 0.998 leaves 0.4 and is lowered to 0.995,
        // which leaves 1. A band whose inner diameter equals or exceeds the outer one is widened
        // here too.
        if ((1.0f - proportion) * box.getWidth() < 1.0f)
            proportion = 1.0f - 1.0f / box.getWidth(); // a band stays at least one pixel wide
        (isLit (i, coverage, playheadDiameter) ? lit : unlit).push_back (juce::Range<float>::between (outer * proportion, outer));
    }
    // The groups are merged separately, so a lit band keeps its own extent where an unlit one
    // overlaps it.
    addRings (discrings::merge (std::move (lit)), current);
    addRings (discrings::merge (std::move (unlit)), other);
}

void TurntableDisc::addRings (const std::vector<juce::Range<float>>& rings, juce::Path& path) const
{
    for (const auto& ring : rings)
    {
        const auto box = getRingBounds (ring.getEnd(), -grooveLift - platterHeight);
        // The last argument is the hole's share of the ring: a range from 240 to 260 gives about
        // 0.92. The end is above zero because collectBands admits only positive outer diameters.
        path.addPieSegment (box, 0.0f, juce::MathConstants<float>::twoPi, ring.getStart() / ring.getEnd());
    }
}

void TurntableDisc::paintBands (juce::Graphics& g, const juce::Path& current, const juce::Path& other) const
{
    g.setColour (juce::Colour (0xaa202020));
    g.fillPath (other);
    if (current.getBounds().isEmpty())
        return;

    const auto highlight = MainPalette[18];
    g.setColour (highlight.withMultipliedAlpha (0.4f));
    g.fillPath (current);
    // Fainter copies shifted upwards strengthen the highlight where they overlap it and fade out
    // above the band.
    for (const auto& [rise, alpha] : { std::pair { 1.0f, 0.2f }, std::pair { 2.0f, 0.2f }, std::pair { 3.0f, 0.1f } })
    {
        g.setColour (highlight.withMultipliedAlpha (alpha));
        g.fillPath (current, juce::AffineTransform::translation (0.0f, -rise));
    }
}

void TurntableDisc::paintLabel (juce::Graphics& g, juce::Rectangle<float> e)
{
    juce::Graphics::ScopedSaveState state (g);
    const auto d = getLabelDiameter();
    const auto label = getRingBounds (d, -labelLift - platterHeight);
    const auto overfull = fillFraction > 1.0f;
    // The lacquer image drawn last is as large as the disc; this clip confines it to the label.
    g.reduceClipRegion (ellipse (label));
    g.setColour (overfull ? overfullLabelColour : labelColour);
    g.fillEllipse (label);
    g.setColour (overfull ? overfullLabelInnerColour : labelInnerColour);
    // Eight units less in diameter leave a border of the outer colour around the label.
    g.fillEllipse (getRingBounds (d - 8.0f, -labelLift - platterHeight));
    drawStretched (g, lacquerImage(), inset (e, 2.5f, 2.8f - 3.6f - platterHeight, 5.0f, 5.6f), 0.1f);
}

void TurntableDisc::paintStar (juce::Graphics& g)
{
    // Kept in a member because setAngleDegrees repaints this area on the next turn.
    centreArea = getRingBounds (0.8f * getLabelDiameter(), -markLift - platterHeight);
    const auto centre = centreArea.getCentre();
    const auto squash = centreArea.getWidth() > 0.0f ? centreArea.getHeight() / centreArea.getWidth() : 0.0f;
    // Turns first and flattens second, so the star seems to lie on the tilted disc; in the other
    // order the flattened shape itself would rotate. The minus sign makes positive angles turn it
    // anticlockwise.
    const auto transform = juce::AffineTransform::rotation (-angleDegrees * juce::MathConstants<float>::pi / 180.0f, centre.x, centre.y)
                               .scaled (1.0f, squash, centre.x, centre.y);
    g.setColour (starColour);
    g.fillPath (makeStar (centreArea), transform);
}

void TurntableDisc::paintMark (juce::Graphics& g) const
{
    const auto s = scale;
    const auto p = markPoint;
    juce::Path mark;
    mark.addEllipse (p.x - 3.0f * s, p.y - 15.0f * s, 6.0f * s, 5.0f * s);
    mark.addTriangle (p.x - 3.0f * s, p.y - 12.0f * s, p.x + 3.0f * s, p.y - 12.0f * s, p.x, p.y);
    const auto colour = markActive ? markActiveColour : markInactiveColour;
    g.setColour (colour);
    g.fillPath (mark);

    const auto reflectionEnd = p.y + (float) (int) (14.0f * s + 0.5f);
    g.setGradientFill ({ colour.withAlpha ((juce::uint8) 0x33), p, colour.withAlpha ((juce::uint8) 0), { p.x, reflectionEnd }, false });
    // Half a turn about the tip puts the same shape below it, where the gradient fades it out like
    // a reflection.
    g.fillPath (mark, juce::AffineTransform::rotation (juce::MathConstants<float>::pi, p.x, p.y));
}

// Joins overlapping or touching ranges: 10 to 20, 15 to 25 and 30 to 40 become 10 to 25 and 30 to
// 40. Empty and non-finite ranges are dropped.
std::vector<juce::Range<float>> discrings::merge (std::vector<juce::Range<float>> rings)
{
    // Left out first, so that the sort compares finite starts only.
    rings.erase (std::remove_if (rings.begin(), rings.end(), [] (auto r) {
                     return ! (std::isfinite (r.getStart()) && std::isfinite (r.getEnd()) && r.getStart() < r.getEnd());
                 }),
                 rings.end());
    std::sort (rings.begin(), rings.end(), [] (auto a, auto b) { return a.getStart() < b.getStart(); });
    std::vector<juce::Range<float>> merged;
    for (const auto& ring : rings)
    {
        // With the starts in ascending order, a range can only meet the last merged one, so one
        // comparison is enough.
        if (! merged.empty() && ring.getStart() <= merged.back().getEnd())
            merged.back() = merged.back().getUnionWith (ring);
        else
            merged.push_back (ring);
    }
    return merged;
}
