#pragma once

#include <vector>

#include "ui/foundations/Palettes.h"
#include "ui/foundations/ScalableComp.h"

namespace discrings
{
// Rings given as ranges of diameters, sorted, with each run of overlapping or touching ones
// made one ring, so that thousands of markers still fill a few rings every frame. Empty
// ranges and those with an end that is not finite are left out.
std::vector<juce::Range<float>> merge (std::vector<juce::Range<float>> rings);
} // namespace discrings

// The disc lying on the turntable's platter, seen from the front and above: its size, the
// grooved band the programme fills, the track-marker bands, the label, a star that turns
// with the disc and the pin-shaped mark at the play-head's diameter. Diameters are in
// millimetres; fullDiameter spans the whole drawn ellipse. The editor feeds it every frame,
// and each setter repaints only what it changed. Only the star and the mark move from frame
// to frame: everything under them is kept in an image, drawn again only when it changes.
class TurntableDisc : public ScalableComp
{
public:
    TurntableDisc() = default;

    // The box of the ellipse a circle of this diameter makes on the disc, moved down by
    // yOffset (callers lift rings above the platter with negative offsets).
    juce::Rectangle<float> getRingBounds (float diameter, float yOffset) const;

    // The share of the groove band a model fills up to its last placed point; 0 (unknown)
    // when the band has no width, so that a degenerate model cannot poison the fraction.
    static float fillFractionOf (double outerRadius, double innerRadius, double lastRadius);

    void setPlayheadPosition (bool force, float diameter);
    void setSections (const juce::Array<float>& outer, const juce::Array<float>& inner);
    void setSizeProportion (float proportion);
    void setGrooveDiameters (float inner, float outer);
    void setFillFraction (float fraction);
    void setAngleDegrees (float degrees);
    void setMarkActive (bool active);

    float getFillFraction() const { return fillFraction; }
    float getCoverageDiameter() const { return coverageDiameter; }
    int getCurrentSection() const { return currentSection; }
    juce::Point<float> getMarkPoint() const { return markPoint; }
    juce::Rectangle<float> getCentreArea() const { return centreArea; }
    float getLabelDiameter() const;

    // The four arms and notches of the centre star inside area, before rotation.
    static juce::Path makeStar (juce::Rectangle<float> area);

    void paint (juce::Graphics&) override;
    void resized() override;
    using ScalableComp::setScale;
    void setScale (float newScale, bool force) override;

    static constexpr float grooveLift = 3.7f, labelLift = 4.0f, markLift = 4.5f;

private:
    juce::Rectangle<float> discEllipse() const;
    float coverageFor (float fraction) const;
    juce::Point<float> markTipFor (float diameter) const;
    void repaintMarkBox (juce::Point<float> tip);
    bool highlightMoves (float from, float to) const;
    bool isLit (int band, float coverage, float diameter) const;
    void repaintStill();
    void repaintStill (juce::Rectangle<int> area);
    void drawStill (juce::Graphics&);
    void paintStill (juce::Graphics&);
    void paintDiscBody (juce::Graphics&, juce::Rectangle<float> e, float coverage);
    // The track-marker bands outside the coverage as rings to fill: those that hold the
    // play-head into current, the others into other.
    void collectBands (float coverage, juce::Path& current, juce::Path& other) const;
    void addRings (const std::vector<juce::Range<float>>& rings, juce::Path& path) const;
    void paintBands (juce::Graphics&, const juce::Path& current, const juce::Path& other) const;
    void paintLabel (juce::Graphics&, juce::Rectangle<float> e);
    void paintStar (juce::Graphics&);
    void paintMark (juce::Graphics&) const;

    bool markActive = false;
    juce::Array<float> sectionOuterDiameters, sectionInnerDiameters;
    juce::Colour markActiveColour { MainPalette[18] }, markInactiveColour { MainPalette[19] };
    juce::Colour labelColour { 0xff444444 }, labelInnerColour { 0xffaaaaaa };
    juce::Colour overfullLabelColour { MainPalette[19] }, overfullLabelInnerColour { 0xffaaaaaa };
    juce::Colour starColour { 0xff323232 };
    int currentSection = -1;
    float fullDiameter = 308.4f, innerDiameter = 120.65f, outerDiameter = 293.0f, coverageDiameter = 0.0f;
    juce::Point<float> markPoint;
    float smallLabelDiameter = 90.0f, largeLabelDiameter = 100.0f;
    juce::Rectangle<float> discArea, centreArea;
    float platterHeight = 20.0f, angleDegrees = 0.0f, sizeProportion = 1.0f, fillFraction = 0.0f;
    float playheadDiameter = 293.0f;
    juce::Image still; // disc, bands and label at the last paint's pixel scale
    bool stillValid = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TurntableDisc)
};
