/*
 * Keeps the microscope's view state and paints a flat picture of it. Input and new focus times
 * change zoom or targets, and updateView then derives the pixel scale, light and centre targets
 * and level of detail from them. Eased values hold the user's choice in userValue apart from
 * target, so a view of the whole disc can override the target and later give the choice back. The
 * point setters store data and raise dataChanged, but do not themselves update the view.
 */
#include "product/inspection/MicroscopeStandIn.h"

#include <cmath>

#include "product/processor/DiscGeometry.h"

MicroscopeStandIn::MicroscopeStandIn()
{
    viewTilt.maxStep = 0.07;
    viewTilt.rate = 3.3624551761665384;
    cameraDistance.target = 0.4;
    lensZoom.target = 32.0;
    lightAzimuth.target = 40.0;
    lightHeight.target = 0.46;
    lightHeight.userValue = 0.46;
    for (auto* zone : { &neutralZone, &velocityZone, &widthZone, &landZone, &excursionZone })
        *zone = { 0.0f, 0.5f, 0.5f, 0.5f, 1.0f };
}

// Runs from the last listener to the first and cuts the index to the present size after each call,
// so a callback may remove listeners. With three listeners, if the first call removes two, i
// becomes 1 and the next index is 0.
template <typename Call>
void MicroscopeStandIn::callListeners (Call&& call)
{
    for (int i = listeners.size(); --i >= 0;)
    {
        call (*listeners.getUnchecked (i));
        i = juce::jmin (i, listeners.size());
    }
}

void MicroscopeStandIn::mouseDown (const juce::MouseEvent& e)
{
    callListeners ([&] (Listener& l) { l.microscopeMouseDown (e); });
}

void MicroscopeStandIn::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isAltDown())
        callListeners ([&] (Listener& l) { l.microscopeAltDrag (e); });
    else
        callListeners ([&] (Listener& l) { l.microscopeMouseDrag (e); });
}

void MicroscopeStandIn::mouseUp (const juce::MouseEvent&)
{
    // A click without an alt-drag offset needs no overlay repaint.
    if (altDragOffset == 0)
        return;
    altDragOffset = 0;
    repaintOverlayStrips();
}

void MicroscopeStandIn::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // The scroll direction counts, not its amount: one step up takes 32 to 38.4. At a limit the
    // zoom stays equal and the update is skipped.
    const float z = juce::jlimit (minZoom, maxZoom, wheel.deltaY > 0.0f ? zoom * 1.2f : zoom / 1.2f);
    if (z == zoom)
        return;
    zoom = z;
    updateView (false, false);
}

// A flat picture of what the 3D view shows: a dark lacquer surface with the grooves as
// concentric rings around the focused radius.
void MicroscopeStandIn::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff1c1c1e), area.getY(), juce::Colour (0xff0b0b0c), area.getBottom()));
    g.fillAll();

    // The floor of 3 pixels keeps the lines apart and bounds the loop at low zoom.
    const float spacing = juce::jmax (3.0f, viewPixelsPerMm * 0.12f);
    g.setColour (juce::Colour (0xff2e3238));
    // Starting at the remainder makes one line pass through the centre: with centre 100 and
    // spacing 12 the first is at 4 and the ninth at 100.
    for (float y = std::fmod (area.getCentreY(), spacing); y < area.getBottom(); y += spacing)
        g.drawHorizontalLine ((int) y, area.getX(), area.getRight());

    g.setColour (juce::Colour (0xff5a6068));
    g.setFont (juce::Font (13.0f * uiScale));
    g.drawText (grooveMode ? "Groove" : "Disc model", getLocalBounds().reduced ((int) (10 * uiScale)),
                juce::Justification::bottomRight, false);
}

bool MicroscopeStandIn::isWholeDiscInView() const
{
    // The factor 2000 turns a radius in metres into a diameter in millimetres, 0.15 into 300. The
    // result depends on viewPixelsPerMm, so that must be up to date.
    return (float) getWidth() >= viewPixelsPerMm * discRadius * 2000.0f;
}

void MicroscopeStandIn::updateView (bool skipStripRepaint, bool rebuildMesh)
{
    // These values stand if no display is found for the component's position.
    float dpi = 96.0f, displayScale = 1.0f;
    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (getScreenPosition()))
    {
        dpi = (float) display->dpi;
        displayScale = (float) display->scale;
    }
    displayPixelsPerMm = dpi / 25.4f / juce::jmax (displayScale, 0.01f);
    // The view spans 4000 / zoom millimetres: at zoom 32 that is 125 mm, so a width of 1000 pixels
    // gives 8 pixels per mm.
    viewPixelsPerMm = (float) getWidth() * zoom / 4000.0f;
    magnification = viewPixelsPerMm / displayPixelsPerMm;

    // Has to follow the new viewPixelsPerMm, which the test reads.
    const bool far = isWholeDiscInView();
    // The whole disc is centred on its axis, while userValue keeps the focused radius for when the
    // view comes closer again.
    viewCentreRadius.target = far ? 0.0 : viewCentreRadius.userValue;
    if (! far && grooveMode)
    {
        lightAzimuth.target = lightAzimuth.userValue;
        lightHeight.target = lightHeight.userValue;
    }
    else
    {
        lightAzimuth.target = 95.0;
        lightHeight.target = 1.2;
    }

    if (grooveMode)
    {
        const double e = juce::jlimit (0.0, 1.0, (double) zoom / (0.6 * maxZoom));
        // A smooth step from 0 to 1 that reaches 1 at 60 percent of maxZoom. With maxZoom 16384,
        // zoom 1024 gives level 15, and from about 9830 upwards the level is 1.
        const double s = e * e * e * (e * (6.0 * e - 15.0) + 10.0);
        levelOfDetail = juce::jmax (1, (int) ((1.0 - s) * maxZoom / zoom));
    }
    else
    {
        levelOfDetail = 1;
    }

    if (rebuildMesh)
    {
        // A rebuild counts once the current mode has been given points; this branch requests no
        // frame.
        if ((grooveMode && hasGroovePoints) || (! grooveMode && hasCoarseModelPoints))
            ++meshBuilds;
    }
    else
    {
        requestFrame();
    }

    if (! skipStripRepaint)
        repaintOverlayStrips();
    repaint();
}

void MicroscopeStandIn::focusOnTime (double seconds, double totalSeconds)
{
    float radius = 0.0f, angle = 0.0f;
    if (grooveMode)
    {
        const auto n = (std::int64_t) juce::jmin ((std::uint64_t) groovePoints.size(), groovePointCount);
        // Written as a negated comparison so that a NaN duration is rejected as well as zero or
        // less.
        if (n <= 0 || ! (totalSeconds > 0.0))
            return;
        const auto k = (std::int64_t) ((double) n * seconds / totalSeconds + 0.5);
        // Takes the point after the rounded position, held within the data: with 1000 points, half
        // the duration gives index 501 and the full duration 999.
        const auto index = k < -1 ? 0 : juce::jlimit<std::int64_t> (0, n - 1, k + 1);
        const auto& p = groovePoints[(size_t) index];
        radius = (float) p.centre;
        angle = -juce::MathConstants<float>::twoPi * (float) p.revolution;
    }
    else
    {
        if (coarseModelPoints.empty() || ! (totalSeconds > 0.0))
            return;
        const auto n = (std::int64_t) coarseModelPoints.size();
        const auto index = juce::jlimit<std::int64_t> (0, n - 1, (std::int64_t) ((double) n * seconds / totalSeconds));
        radius = (float) coarseModelPoints[(size_t) index].radius;
        // The coarse points give just a radius here, so the angle comes from time and speed: at 33
        // 1/3 rpm a turn takes 1.8 s, and 0.9 s is half a turn.
        angle = -juce::MathConstants<float>::twoPi * (float) (seconds / (60.0 / rpm));
    }

    focusTime = seconds;
    const auto& size = DiscGeometry::lookup (DiscGeometry::discSizes, discSizeIndex);
    // Halves the diameter and converts millimetres to metres, so 300 becomes 0.15; the focus stays
    // between the disc's inner and outer radius.
    const double centre = juce::jlimit (size.innerDiameter * 0.0005, size.outerDiameter * 0.0005, (double) radius);
    viewCentreRadius.userValue = centre;
    // Holding Ctrl makes the view jump: current is set along with target instead of easing towards
    // it.
    const bool snap = juce::ModifierKeys::getCurrentModifiersRealtime().isCtrlDown();
    if (! isWholeDiscInView())
    {
        viewCentreRadius.target = centre;
        if (snap)
        {
            viewCentreRadius.current = centre;
            viewCentreRadius.snapped = true;
        }
    }
    requestFrame();
    discRotation.target = angle - juce::MathConstants<double>::halfPi;
    if (snap)
    {
        discRotation.current = discRotation.target;
        discRotation.snapped = true;
    }
    updateView (false, false);
}

void MicroscopeStandIn::setLightColours (juce::Colour colourA, juce::Colour colourB)
{
    lightColourA = colourA;
    lightColourB = colourB;
    requestFrame();
}

// Invalidates a band along the top and, unless reticle is 3, one of twice that height around the
// middle. Clipping to the bounds covers views smaller than a band.
void MicroscopeStandIn::repaintOverlayStrips()
{
    const int w = getWidth(), h = getHeight();
    const int band = (int) (40.0f * uiScale + 0.5f);
    repaint (juce::Rectangle<int> (0, 0, w, band).getIntersection (getLocalBounds()));
    if (reticle != 3)
        repaint (juce::Rectangle<int> (0, h / 2 - band, w, 2 * band).getIntersection (getLocalBounds()));
}

void MicroscopeStandIn::setGroovePoints (std::vector<GroovePoint> points, std::uint64_t count, double rate, double startSeconds)
{
    groovePoints = std::move (points);
    // Limited to the points really held, so a count that is too large cannot lead readers past the
    // end.
    groovePointCount = juce::jmin (count, (std::uint64_t) groovePoints.size());
    pointsPerSecond = rate;
    grooveStartSeconds = startSeconds;
    hasGroovePoints = true;
    dataChanged = true;
}

void MicroscopeStandIn::setCoarseModelPoints (std::vector<CoarseModelPoint> points)
{
    coarseModelPoints = std::move (points);
    hasCoarseModelPoints = true;
    dataChanged = true;
}
