#include "product/microscope/MicroscopeComponent.h"

#include "product/microscope/MicroscopeMeshBuilders.h"
#include "product/microscope/MicroscopeOverlay.h"
#include "product/microscope/MicroscopeView.h"
#include "product/processor/DiscGeometry.h"

namespace
{
constexpr double pi = 3.14159265358979323846;

std::pair<double, double> dpiAndScaleOfDisplay (const juce::Component& component)
{
    const auto* top = component.getTopLevelComponent();
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (top->getScreenBounds()))
        return { display->dpi, display->scale };
    return { 96.0, 1.0 };
}

HeatMapZone initialZone()
{
    HeatMapZone zone;
    zone.t0 = 0.0f;
    zone.t1 = zone.t2 = zone.t3 = 0.5f;
    zone.t4 = 1.0f;
    return zone;
}

MicroscopeInputs::Zone zoneInputs (const HeatMapZone& zone)
{
    return { { zone.t0, zone.t1, zone.t3, zone.t4 }, zone.coldColour.getARGB(), zone.normalColour.getARGB(),
             zone.hotColour.getARGB() };
}

} // namespace

MicroscopeComponent::MicroscopeComponent()
{
    viewTilt.maxStep = 0.07;
    viewTilt.rate = 3.3624551761665384;
    cameraDistance.target = 0.4;
    lensZoom.target = 32.0;
    lightAzimuth.target = 40.0;
    lightHeight.target = lightHeight.userValue = 0.46;
    neutralZone = velocityZone = widthZone = landZone = excursionZone = initialZone();
    displayLookup = dpiAndScaleOfDisplay;
    for (int i = 0; i < microscopeProgramCount; ++i)
        shaderSources[(size_t) i] = embeddedShaderSource ((MicroscopeProgramLabel) i);

    juce::OpenGLPixelFormat format (8, 8, 16, 0);
    format.multisamplingLevel = 8;
    openGLContext.setPixelFormat (format);
    openGLContext.setMultisamplingEnabled (true);
    // JUCE offers no 3.3 request; the shader builder lowers the language version when the
    // driver gives exactly 3.2.
    openGLContext.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
    openGLContext.setContinuousRepainting (false);
    // The overlay is drawn in OpenGL: painting components into the context would hold the
    // message thread for every frame.
    openGLContext.setComponentPaintingEnabled (false);

    // The groove ribbon, a hundred megabytes on a long groove, is not kept once uploaded: its
    // points come anew with each opening, and a new context builds it again from them.
    grooveMesh = std::make_unique<MicroscopeMesh> (false, false, false);
    discModelMesh = std::make_unique<MicroscopeMesh> (false, true, true);
    for (auto* mesh : { &discRimMesh, &discTopMesh, &labelMesh, &spindleMesh, &backgroundMesh })
        *mesh = std::make_unique<MicroscopeMesh> (true, false, true);
    meshBuilder = std::make_unique<MicroscopeMeshBuilder> (
        *grooveMesh, *discModelMesh, [this] { askForFrame (self); },
        [this] (std::uint64_t serial, std::shared_ptr<const MicroscopeGroove> read)
        { takeGrooveRead (self, serial, std::move (read)); });
    publishInputs();
}

MicroscopeComponent::~MicroscopeComponent()
{
    // The builder first: it reads this component to ask for frames. Then the OpenGL thread,
    // which runs shutdown and releases every GL object there.
    meshBuilder.reset();
    shutdownOpenGL();
}

void MicroscopeComponent::askForFrame (juce::Component::SafePointer<MicroscopeComponent> microscope)
{
    // Callable from any thread; only the message thread may touch the context, which it
    // detaches when the view hides.
    juce::MessageManager::callAsync ([safe = std::move (microscope)]
                                     {
                                         if (auto* view = safe.getComponent())
                                             view->openGLContext.triggerRepaint();
                                     });
}

void MicroscopeComponent::takeGrooveRead (juce::Component::SafePointer<MicroscopeComponent> microscope,
                                          std::uint64_t serial, std::shared_ptr<const MicroscopeGroove> read)
{
    juce::MessageManager::callAsync ([safe = std::move (microscope), serial, read = std::move (read)]() mutable
                                     {
                                         auto* view = safe.getComponent();
                                         if (view == nullptr || serial != view->grooveSerial)
                                             return;
                                         view->heldGroove = std::move (read);
                                         if (view->onGrooveRead)
                                             view->onGrooveRead();
                                     });
}

void MicroscopeComponent::addListener (Listener* listener) { listeners.addIfNotAlreadyThere (listener); }
void MicroscopeComponent::removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

template <typename Call>
void MicroscopeComponent::callListeners (Call&& call, const juce::MouseEvent& event)
{
    // Last registered first; a listener may remove itself or others during its call.
    for (int i = listeners.size(); --i >= 0;)
    {
        call (*listeners.getUnchecked (i), event);
        i = juce::jmin (i, listeners.size());
    }
}

void MicroscopeComponent::mouseDown (const juce::MouseEvent& e)
{
    callListeners ([] (Listener& l, const juce::MouseEvent& ev) { l.microscopeMouseDown (ev); }, e);
}

void MicroscopeComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isAltDown())
        callListeners ([] (Listener& l, const juce::MouseEvent& ev) { l.microscopeAltDrag (ev); }, e);
    else
        callListeners ([] (Listener& l, const juce::MouseEvent& ev) { l.microscopeMouseDrag (ev); }, e);
}

void MicroscopeComponent::mouseUp (const juce::MouseEvent&)
{
    if (altDragOffset != 0)
    {
        altDragOffset = 0;
        refreshOverlay();
    }
}

void MicroscopeComponent::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const auto z = MicroscopeView::wheelZoom (zoom, wheel.deltaY, minZoom, maxZoom);
    if (z != zoom)
    {
        zoom = z;
        updateView (false, false);
    }
}

// The meshes do not depend on the size: only the view and the overlay follow it.
void MicroscopeComponent::resized() { updateView (false, false); }

MicroscopeOverlayState MicroscopeComponent::overlayState() const
{
    MicroscopeOverlayState state;
    state.width = getWidth();
    state.height = getHeight();
    state.uiScale = uiScale;
    state.viewPixelsPerMm = viewPixelsPerMm;
    state.magnification = magnification;
    state.imperialUnits = imperialUnits;
    state.reticle = reticle;
    state.altDragOffset = altDragOffset;
    state.discRadius = discRadius;
    state.failure = shaderFailure;
    // Only a far view shows the focus: a close one need not be painted again as it moves.
    // A far one shows it to the nearest quarter pixel: the play head moves it by far less
    // at each step, and each change paints and uploads the whole overlay.
    const auto quarterPixelsPerMetre = 4000.0 * (double) viewPixelsPerMm;
    if (state.isFar())
        state.focusRadius = quarterPixelsPerMetre > 0.0
                                ? std::round (viewCentreRadius.userValue * quarterPixelsPerMetre) / quarterPixelsPerMetre
                                : viewCentreRadius.userValue;
    return state;
}

// Shows only where no OpenGL context draws the view (a picture of the component).
void MicroscopeComponent::paint (juce::Graphics& g) { paintMicroscopeOverlay (g, overlayState()); }

bool MicroscopeComponent::isFar() const { return MicroscopeView::isFar (getWidth(), viewPixelsPerMm, discRadius); }

void MicroscopeComponent::updateView (bool skipStripRepaint, bool rebuildMesh)
{
    auto [dpi, scale] = displayLookup (*this);
    if (! (dpi > 0.0 && scale > 0.0))
        std::tie (dpi, scale) = std::pair { 96.0, 1.0 };
    displayPixelsPerMm = (float) (dpi / (millimetresPerInch / 10.0) / scale * 0.1);
    viewPixelsPerMm = (float) getWidth() / ((4.0f / zoom) * 1000.0f);
    magnification = viewPixelsPerMm / displayPixelsPerMm;

    const auto far = isFar();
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
    levelOfDetail = MicroscopeView::levelOfDetail (zoom, maxZoom, grooveMode);

    if (rebuildMesh && (grooveMode ? hasGroovePoints : hasCoarseModelPoints))
        buildMesh();
    // A new build shows on the next frame too, so a frame is asked for either way.
    requestFrame();

    if (! skipStripRepaint)
        repaintOverlay (scale);
}

void MicroscopeComponent::focusOnTime (double seconds, double totalSeconds)
{
    float rho = 0.0f, phi = 0.0f;
    if (grooveMode)
    {
        const auto n = (std::size_t) std::min<std::uint64_t> (groovePointCount, heldGroove->size());
        if (! hasGroovePoints || n == 0)
            return;
        focusIndex = MicroscopeView::grooveFocusIndex (n, seconds, totalSeconds);
        const auto point = heldGroove->pointAt (focusIndex);
        rho = (float) point.centre;
        phi = -2.0f * (float) pi * (float) point.revolution;
        focusTurn = point.revolution;
        // The focus left what is held: the next build reads it.
        if (grooveMeshBuilt && heldGroove->readsMore() && ! heldGroove->holdsFocus (grooveNeed (lastViewDetail, lastViewDetail)))
            buildMesh();
    }
    else
    {
        if (! hasCoarseModelPoints || coarseModelPoints->empty())
            return;
        const auto n = coarseModelPoints->size();
        rho = (float) (*coarseModelPoints)[MicroscopeView::coarseFocusIndex (n, seconds, totalSeconds)].radius;
        phi = -2.0f * (float) pi * (float) (seconds / (60.0 / rpm));
    }

    focusTime = seconds;
    const auto& size = DiscGeometry::lookup (DiscGeometry::discSizes, discSizeIndex);
    const auto c = juce::jlimit (DiscGeometry::radiusInMetres (size.innerDiameter),
                                 DiscGeometry::radiusInMetres (size.outerDiameter), (double) rho);
    // The keys as the last input event left them: asking the X server now would wait for the
    // OpenGL thread's frame, tens of milliseconds on software GL, at every play-head move.
    const auto jump = juce::ModifierKeys::currentModifiers.isCtrlDown();
    viewCentreRadius.userValue = c;
    if (! isFar())
    {
        viewCentreRadius.target = c;
        if (jump)
        {
            viewCentreRadius.current = c;
            viewCentreRadius.snapped = true;
        }
    }
    discRotation.target = (double) phi - pi / 2.0;
    if (jump)
    {
        discRotation.current = discRotation.target;
        discRotation.snapped = true;
    }
    updateView (false, false);
}

void MicroscopeComponent::setLightColours (juce::Colour colourA, juce::Colour colourB)
{
    for (size_t i = 0; i < 2; ++i)
    {
        const auto colour = i == 0 ? colourA : colourB;
        const auto red = colour.getFloatRed(), green = colour.getFloatGreen(), blue = colour.getFloatBlue();
        keyLights[i] = { { 0.35f * red, 0.34f * green, 0.33f * blue },
                         { red, 0.928f * green, 0.8925f * blue },
                         { red, green, blue },
                         1.5f };
    }
    const auto rim = keyLights[0].ambient;
    lacquer = { { 0.005f, 0.005f, 0.004f }, { 0.013f, 0.013f, 0.012f }, { 0.29f, 0.29f, 0.29f }, 64.0f, 0.06f, rim, 0.9f, 0.1f };
    spindle = { { 0.25f, 0.25f, 0.25f }, { 0.4f, 0.4f, 0.4f }, { 0.8f, 0.8f, 0.8f }, 64.0f, 0.65f, rim, 0.6f, 0.6f };
    ++lightSerial;
    requestFrame();
}

void MicroscopeComponent::setGroovePoints (GroovePoints points, std::uint64_t count,
                                           double newPointsPerSecond, double startSeconds)
{
    takeGroove (std::make_shared<const MicroscopeGroove> (MicroscopeGroove::whole (std::move (points), (std::size_t) count)),
                newPointsPerSecond, startSeconds);
}

void MicroscopeComponent::setGroove (const GroovePoints& points, std::uint64_t count, double newPointsPerSecond,
                                     double startSeconds, MicroscopeGroove::Source source)
{
    pointsPerSecond = newPointsPerSecond;
    const auto view = ribbonDetail();
    auto bounded = MicroscopeGroove::bounded (points, (std::size_t) count, grooveNeed (view, view), std::move (source));
    takeGroove (std::make_shared<const MicroscopeGroove> (std::move (bounded)), newPointsPerSecond, startSeconds);
}

void MicroscopeComponent::takeGroove (std::shared_ptr<const MicroscopeGroove> next, double newPointsPerSecond,
                                      double startSeconds)
{
    heldGroove = std::move (next);
    ++grooveSerial;
    hasGroovePoints = true;
    grooveMeshBuilt = false;
    groovePointCount = heldGroove->size();
    pointsPerSecond = newPointsPerSecond;
    grooveStartSeconds = startSeconds;
    dataChanged = true;
}

void MicroscopeComponent::releaseGroove()
{
    setGroovePoints ({}, 0, pointsPerSecond, 0.0);
    // A request without points: an empty build replaces whatever ribbon waits or is drawn.
    meshBuilder->request ({});
}

void MicroscopeComponent::setCoarseModelPoints (std::vector<CoarseModelPoint> points)
{
    coarseModelPoints = std::make_shared<const std::vector<CoarseModelPoint>> (std::move (points));
    hasCoarseModelPoints = true;
    discModelBuilt = false;
    pointsPerSecond = 195.0;
    dataChanged = true;
}

void MicroscopeComponent::buildMesh()
{
    MicroscopeMeshBuilder::Request request;
    request.grooveMode = grooveMode;
    if (grooveMode)
    {
        grooveMeshBuilt = true;
        if (meshDetail >= 0 && meshDetail <= 4)
            levelOfDetail = 5 - meshDetail;
        const auto detail = ribbonDetail();
        requestedDetail = detail.spanning (lastViewDetail);
        request.need = grooveNeed (detail, lastViewDetail);
        lastViewDetail = detail;
        request.groove = heldGroove;
        request.detail = requestedDetail;
        request.grooveSerial = grooveSerial;
    }
    else
    {
        discModelBuilt = true;
        request.coarsePoints = coarseModelPoints;
        request.geometry = DiscModelGeometry::forDisc (discSizeIndex, rpm, pointsPerSecond);
    }
    meshBuilder->request (std::move (request));
}

GrooveRibbonDetail MicroscopeComponent::ribbonDetail() const
{
    GrooveRibbonDetail::View view;
    view.step = meshDetail >= 0 && meshDetail <= 4 ? 5 - meshDetail : levelOfDetail;
    view.focusRadius = viewCentreRadius.target;
    view.focusTurn = focusTurn;
    view.tilt = viewTilt.target;
    view.zoom = zoom;
    view.dollyMode = dollyMode;
    const auto scale = displayLookup (*this).second;
    view.widthPixels = getWidth() * (scale > 0.0 ? scale : 1.0);
    view.heightPixels = getHeight() * (scale > 0.0 ? scale : 1.0);
    view.pointsPerRevolution = rpm > 0.0 ? 60.0 / rpm * pointsPerSecond : 0.0;
    return GrooveRibbonDetail::forView (view);
}

MicroscopeGroove::Need MicroscopeComponent::grooveNeed (const GrooveRibbonDetail& view, const GrooveRibbonDetail& before) const
{
    // Read a view's width ahead of what the ribbon needs, and a quarter second each side of
    // the focus, so that the view and the play head move a while on what is held. The
    // path of a glide between two views far apart shows from the block starts.
    constexpr double focusSpanSeconds = 0.25;
    const auto ahead = [] (GrooveRibbonDetail detail)
    {
        if (detail.reach != GrooveRibbonDetail::unlimited)
            detail.reach += detail.margin;
        return detail;
    };
    MicroscopeGroove::Need need;
    need.detail = ahead (view);
    // As GrooveRibbonDetail::spanning: a view of another kind is not glided from.
    const auto glides = before.step == view.step && before.pointsPerRevolution == view.pointsPerRevolution;
    need.before = ahead (glides ? before : view);
    need.focus = focusIndex;
    need.focusSpan = (std::size_t) (focusSpanSeconds * pointsPerSecond);
    need.revolution = rpm > 0.0 ? (std::size_t) (pointsPerSecond * 60.0 / rpm) : 0;
    return need;
}

// A build spanning the view left behind holds more than the view alone asks: it stands
// while the view it was asked for does, or the next frame would take the span back at once.
void MicroscopeComponent::followViewWithRibbon()
{
    if (! (grooveMode && hasGroovePoints && grooveMeshBuilt))
        return;
    const auto view = ribbonDetail();
    if (! requestedDetail.serves (view) && ! lastViewDetail.serves (view))
        buildMesh();
}

void MicroscopeComponent::refreshOverlay() { repaintOverlay (displayLookup (*this).second); }

void MicroscopeComponent::repaintOverlay (double scale)
{
    if (overlay.update (overlayState(), scale > 0.0 ? (float) scale : 1.0f))
        openGLContext.triggerRepaint();
}

EasedValue* MicroscopeComponent::viewRecord (MicroscopeInputs::Record record)
{
    EasedValue* records[] = { &viewCentreRadius, &discRotation, &viewTilt, &cameraDistance, &lensZoom, &lightAzimuth, &lightHeight };
    return records[record];
}

void MicroscopeComponent::publishInputs()
{
    auto& in = nextInputs;
    for (int i = 0; i < MicroscopeInputs::recordCount; ++i)
    {
        auto& record = *viewRecord ((MicroscopeInputs::Record) i);
        in.targets[(size_t) i].target = record.target;
        if (record.snapped)
        {
            in.targets[(size_t) i].jumpSerial = ++jumpSerials[(size_t) i];
            in.targets[(size_t) i].jumpValue = record.current;
            record.snapped = false;
        }
    }
    in.width = getWidth();
    in.height = getHeight();
    in.grooveMode = grooveMode;
    in.wireframe = wireframe;
    in.dollyMode = dollyMode;
    in.zoom = zoom;
    in.magnification = magnification;
    in.heatMapMode = heatMapMode;
    in.discRadius = discRadius;
    in.zones = { zoneInputs (excursionZone), zoneInputs (widthZone), zoneInputs (velocityZone), zoneInputs (landZone) };
    in.keyLights = keyLights;
    in.lacquer = lacquer;
    in.spindle = spindle;
    in.lightSerial = lightSerial;
    if (dataChanged.exchange (false))
        ++in.dataSerial;
    inputChannel.publish (in);
}

void MicroscopeComponent::requestFrame()
{
    followViewWithRibbon();
    publishInputs();
    openGLContext.triggerRepaint();
}

void MicroscopeComponent::takeFrameInputs()
{
    inputsTaken = inputChannel.publications();
    renderState.takeInputs (inputChannel.latest());
}

MicroscopeMatrix MicroscopeComponent::computeNormalMatrix (bool withRotation) const
{
    using R = MicroscopeInputs;
    const auto& s = renderState;
    auto m = MicroscopeMatrix::translation ((float) -s.record (R::viewCentreRadius).current, 0.0f,
                                            (float) -s.record (R::cameraDistance).current)
             * MicroscopeMatrix::rotationX ((float) s.record (R::viewTilt).current);
    if (withRotation)
        m = m * MicroscopeMatrix::rotationZ ((float) s.record (R::discRotation).current);
    return m.inverted();
}

