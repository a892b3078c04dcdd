/*
 * Draws one or two horizontal tracks under a tick scale, each with a marker at the value and a
 * faint band over its holds. The resized method derives all areas from the scale, and xOf maps
 * values to pixels for ticks, markers and bands alike. A setter stores its value, updates the
 * holds and then asks repaintTrackIfMoved, which compares rounded pixels with those last
 * remembered and repaints just that track if they differ. A new range or layout rebuilds the tick
 * paths and the remembered pixels together.
 */
#include "product/widgets/LinearMeter.h"

#include "product/widgets/WidgetPixels.h"
#include "ui/foundations/EmbeddedFonts.h"
#include "ui/foundations/Palettes.h"

using widgetpixels::round;
using widgetpixels::trunc;

void LinearMeter::resized()
{
    GenericMeter::resized();
    const float s = scale;
    const int w = getWidth(), h = getHeight();
    const int margin = round (18.0f * s);

    markerWidth = 5.0f * s;
    tickMargin = margin;
    tickArea = { 0, round (3.0f * s), w, round (26.0f * s) };

    // Two tracks share the height of one: with a barHeight of 20 at scale 1 each gets 9 pixels,
    // and the gap of 2 makes up the rest.
    const int trackHeight = showSecondValue ? round ((float) (barHeight / 2 - 1) * s) : round ((float) barHeight * s);
    // The track reaches about half a marker width beyond the range on both sides, so a marker
    // centred on either end still shows. At scale 1 and width 300 the range covers 18 to 282 and
    // the track 16 to 285.
    barArea = { margin - trunc (2.5f * s - 0.5f), tickArea.getBottom() + round (4.0f * s),
                w - 2 * margin + round (5.0f * s), trackHeight };
    if (showSecondValue)
        secondBarArea = barArea.withY (barArea.getY() + trackHeight + round (2.0f * s));

    const int third = w / 3;
    titleLabel.setBounds (round (10.0f * s), h - round (24.0f * s), third + round (40.0f * s), round (20.0f * s));
    valueLabel.setBounds (third + round (30.0f * s), h - round (25.0f * s), third + round (50.0f * s), round (20.0f * s));
    unitLabel.setBounds (w - third - round (10.0f * s), h - round (24.0f * s), third, round (20.0f * s));

    // Both calls use the new margin and width through xOf, so they come after the areas are set.
    updateTickPaths();
    rememberShownTracks();
}

float LinearMeter::pixelsPerUnit() const
{
    // Needs rangeLow and rangeHigh to differ; callers test for that first. At width 300, scale 1
    // and range 0 to 250 this is 264 / 250 = 1.056, which puts 100 at x = 123.6. A falling range
    // gives a negative factor, so its low end still lies at the left.
    return (float) (getWidth() - 2 * tickMargin) / (rangeHigh - rangeLow);
}

float LinearMeter::xOf (float v) const
{
    return (float) tickMargin + (v - rangeLow) * pixelsPerUnit();
}

void LinearMeter::updateTickPaths()
{
    // Cleared before the range test, so an empty range leaves no old ticks behind.
    minorTickPath.clear();
    majorTickPath.clear();
    if (rangeLow == rangeHigh)
        return;

    const float bottom = (float) tickArea.getBottom();
    auto addTicks = [this, bottom] (juce::Path& path, const juce::Array<float>& ticks, float length)
    {
        // Whole-pixel positions keep the one-pixel ticks sharp. They grow upwards from the bottom
        // of the tick area.
        for (float v : ticks)
            path.addRectangle ((float) trunc (xOf (v)), bottom - length, 1.0f, length);
    };
    addTicks (minorTickPath, minorTicks, 2.0f * scale);
    addTicks (majorTickPath, majorTicks, 4.0f * scale);
}

void LinearMeter::paint (juce::Graphics& g)
{
    // A track's repaint leaves out the scale above it, whose labels cost the most to draw.
    const bool scaleInClip = g.clipRegionIntersects (juce::Rectangle<int> (0, 0, getWidth(), tickArea.getBottom()));
    if (scaleInClip)
    {
        g.setColour (juce::Colours::white.withMultipliedBrightness (0.3f));
        g.fillPath (minorTickPath);
        g.setColour (juce::Colours::white);
        g.fillPath (majorTickPath);
    }

    // With equal ends no value has a position, so the tracks and markers are left out.
    if (rangeLow == rangeHigh)
        return;

    if (scaleInClip)
        paintTickLabels (g);

    g.setColour (MainPalette[9]);
    g.fillRect (barArea);
    if (showSecondValue)
        g.fillRect (secondBarArea);

    if (zone != nullptr)
        barColour = zone->colourOf (value);
    if (drawHoldRange)
        paintHoldShading (g, holdRange, barArea);

    // One clip serves both tracks: two track heights plus 4 scaled pixels cover the gap of 2
    // between them. It also cuts off a marker that sticks out at the sides.
    g.reduceClipRegion (barArea.getX(), barArea.getY(), barArea.getWidth(),
                        2 * barArea.getHeight() + round (4.0f * scale));
    paintMarker (g, value, barArea);
    if (showSecondValue)
    {
        paintHoldShading (g, holdRange2, secondBarArea);
        paintMarker (g, value2, secondBarArea);
    }
}

void LinearMeter::paintTickLabels (juce::Graphics& g)
{
    g.setFont (makeSemiBoldFont (15.0f * scale));
    const float ppu = pixelsPerUnit();
    const int baseline = round (17.0f * scale);
    for (int i = 0; i < labelPositions.size(); ++i)
    {
        // Positions and texts are paired by index, and a position without a text draws nothing, as
        // JUCE returns an empty string past the end.
        const int centre = tickMargin + trunc ((labelPositions[i] - rangeLow) * ppu);
        g.drawSingleLineText (tickLabels[i], centre, baseline, juce::Justification::horizontallyCentred);
    }
}

void LinearMeter::paintHoldShading (juce::Graphics& g, juce::Range<float> holds, juce::Rectangle<int> track)
{
    // On a falling range the start of the holds lies to the right of their end, so the two are
    // sorted by pixel.
    const float a = xOf (holds.getStart()), b = xOf (holds.getEnd());
    const float left = juce::jmin (a, b) - markerWidth / 2.0f, right = juce::jmax (a, b) + markerWidth / 2.0f;
    // A band that sticks out is moved back inside the track with its width kept, and shrunk only
    // if it is wider than the track. Holds outside the range therefore show at the nearest end.
    const auto trackArea = track.toFloat();
    const auto shading = juce::Rectangle<float> (left, trackArea.getY(), right - left, trackArea.getHeight())
                             .constrainedWithin (trackArea);
    g.setColour (barColour.withMultipliedAlpha (0.1f));
    g.fillRect (shading);
}

void LinearMeter::paintMarker (juce::Graphics& g, float v, juce::Rectangle<int> track)
{
    // A value beyond the range parks the marker at the nearest end. The limits are sorted because
    // jlimit needs the lower one first, which a falling range would not give.
    const float limited = juce::jlimit (juce::jmin (rangeLow, rangeHigh), juce::jmax (rangeLow, rangeHigh), v);
    g.setColour (barColour);
    g.fillRect (juce::Rectangle<float> (xOf (limited) - markerWidth / 2.0f, (float) track.getY(), markerWidth,
                                        (float) track.getHeight()));
}

void LinearMeter::repaintClipped (juce::Rectangle<int> area)
{
    repaint (area.getIntersection (getLocalBounds()));
}

bool LinearMeter::TrackPixels::operator== (const TrackPixels& other) const
{
    return marker == other.marker && holdStart == other.holdStart && holdEnd == other.holdEnd && colour == other.colour;
}

LinearMeter::TrackPixels LinearMeter::pixelsOf (float v, juce::Range<float> holds) const
{
    if (rangeLow == rangeHigh)
        return {};
    // Clamped and rounded like this, changes too small to see compare equal: with 1.056 pixels per
    // unit, 100 and 100.3 both give 124. Two values beyond the same end also match.
    const auto x = [this] (float u)
    { return round (xOf (juce::jlimit (juce::jmin (rangeLow, rangeHigh), juce::jmax (rangeLow, rangeHigh), u))); };
    return { x (v), x (holds.getStart()), x (holds.getEnd()), zone != nullptr ? zone->colourOf (v) : barColour };
}

void LinearMeter::rememberShownTracks()
{
    shownTracks = { pixelsOf (value, holdRange), pixelsOf (value2, holdRange2) };
}

void LinearMeter::repaintTrackIfMoved (int track)
{
    const auto shown = track == 0 ? pixelsOf (value, holdRange) : pixelsOf (value2, holdRange2);
    auto& stored = shownTracks[(std::size_t) track];
    if (shown == stored)
        return;
    // Remembered at once, so further values that land on the same pixels ask for no second
    // repaint.
    stored = shown;
    repaintClipped (track == 0 ? barArea : secondBarArea);
}

void LinearMeter::setValue (float v)
{
    if (v == value)
        return;
    value = v;
    // Unlike replaceValue, this takes in the new value itself, so the band includes the marker at
    // once. Value and holds must both be final before the pixel comparison below.
    takeIntoHolds (holdRange, v);
    startHoldsOnFirstValue();
    repaintTrackIfMoved (0);
}

void LinearMeter::setValues (float a, float b)
{
    const bool firstChanged = replaceValue (value, holdRange, a);
    const bool secondChanged = replaceValue (value2, holdRange2, b);
    // Runs after both values are stored, since starting the holds collapses both ranges to them.
    if (firstChanged || secondChanged)
        startHoldsOnFirstValue();
    if (firstChanged)
        repaintTrackIfMoved (0);
    if (secondChanged)
        repaintTrackIfMoved (1);
}

void LinearMeter::widenHolds (float a, float b)
{
    // Widens the bands without moving the markers. Anything added before the first value is lost
    // when that value starts the holds afresh.
    takeIntoHolds (holdRange, a);
    takeIntoHolds (holdRange2, b);
    repaintTrackIfMoved (0);
    repaintTrackIfMoved (1);
}

void LinearMeter::setValueText (float v)
{
    valueLabel.setText (formatValue (1, v), juce::dontSendNotification);
}

void LinearMeter::setValuesText (float a, float b)
{
    valueLabel.setText (formatValue (1, a) + "  " + formatValue (1, b), juce::dontSendNotification);
}

void LinearMeter::setShowSecondValue (bool on)
{
    // The base lays out first, so secondBarArea is current when the second track appears. When it
    // is turned off the area keeps its old place, and the repaint removes the track there.
    GenericMeter::setShowSecondValue (on);
    repaintClipped (secondBarArea);
}

void LinearMeter::setTicksAndRange (const juce::Array<float>& minor, const juce::Array<float>& major,
                                    const juce::Array<float>& positions, const juce::StringArray& labels,
                                    float low, float high)
{
    minorTicks = minor;
    majorTicks = major;
    labelPositions = positions;
    tickLabels = labels;
    rangeLow = low;
    rangeHigh = high;
    // Holds gathered on the old range are dropped at the next changed value.
    firstValueSeen = false;
    updateTickPaths();
    rememberShownTracks();
    repaint();
}

void LinearMeter::setTicks (const juce::Array<float>& minor, const juce::Array<float>& major,
                            const juce::Array<float>& positions, const juce::StringArray& labels)
{
    // The ends of the major list, widened by the minor list's ends in the list's direction;
    // an empty list takes no part.
    const auto& ends = major.isEmpty() ? minor : major;
    float low = ends.isEmpty() ? 0.0f : ends.getFirst();
    float high = ends.isEmpty() ? 0.0f : ends.getLast();
    if (! major.isEmpty() && ! minor.isEmpty())
    {
        // Direction comes from the major list. Rising majors 2 to 10 with minors 0 to 12 give 0 to
        // 12; falling majors 10 to 2 with minors 12 to 1 give 12 to 1. With both lists empty the
        // range is 0 to 0 and no track is drawn.
        const bool rising = high > low;
        low = rising ? juce::jmin (low, minor.getFirst()) : juce::jmax (low, minor.getFirst());
        high = rising ? juce::jmax (high, minor.getLast()) : juce::jmin (high, minor.getLast());
    }
    setTicksAndRange (minor, major, positions, labels, low, high);
}
