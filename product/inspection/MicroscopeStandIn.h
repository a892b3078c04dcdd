#pragma once

#include <cstdint>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/cutting/GrooveBuffer.h"
#include "ui/HeatMapZone.h"

class ParamController;

// A value that the renderer moves towards its target frame by frame.
struct EasedValue
{
    double maxStep = 0.2;
    double target = 0.0;
    double epsilon = 1e-5;
    bool wrapsAngle = false;
    double rate = 3.040061868900999;
    double userValue = 0.0;
    double current = 0.0;
    bool snapped = false;
};

// One point of a disc side's coarse model as the views show it (195 per second).
struct CoarseModelPoint
{
    double radius = 0.0;
    double innerWallOffset = 0.0;
    double outerWallOffset = 0.0;
    double width = 0.0;
    double velocity = 0.0;
    double land = -1.0; // -1: unknown
};

// The groove microscope as the inspection page drives it: its fields, listener, mouse
// handling and view arithmetic, painted as a flat dark view. It stands in the OpenGL
// microscope's place until that one is built.
class MicroscopeStandIn : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void microscopeMouseDown (const juce::MouseEvent&) = 0;
        virtual void microscopeMouseDrag (const juce::MouseEvent&) = 0;
        virtual void microscopeAltDrag (const juce::MouseEvent&) = 0;
    };

    // What the page calls on the GL context: a frame request.
    struct Context
    {
        void triggerRepaint() { ++repaintRequests; }
        int repaintRequests = 0;
    };

    explicit MicroscopeStandIn (ParamController* settingsOwner);

    void addListener (Listener* l) { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l) { listeners.removeFirstMatchingValue (l); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override { updateView (false, true); }

    void updateView (bool skipStripRepaint, bool rebuildMesh);
    void focusOnTime (double seconds, double totalSeconds);
    void setLightColours (juce::Colour colourA, juce::Colour colourB);
    void repaintOverlayStrips();

    // The view is at least as wide as the disc.
    bool isWholeDiscInView() const;

    ParamController* paramController;
    bool grooveMode = true;
    float uiScale = 1.0f;
    float zoom = 32.0f, minZoom = 10.0f, maxZoom = 16384.0f;
    bool dollyMode = false;
    int altDragOffset = 0;
    int reticle = 1;
    bool wireframe = false;
    int meshDetail = 0;
    int levelOfDetail = 100;
    int heatMapMode = 0;
    bool imperialUnits = false;
    float displayPixelsPerMm = 1.0f, viewPixelsPerMm = 1.0f, magnification = 1.0f;
    // The groove stretch and the coarse model, taken as copies the microscope owns (the
    // same operations as the OpenGL microscope's); each sets dataChanged.
    void setGroovePoints (std::vector<GroovePoint> points, std::uint64_t count, double rate, double startSeconds);
    void setCoarseModelPoints (std::vector<CoarseModelPoint> points);

    std::vector<GroovePoint> ownedGroovePoints;
    std::vector<CoarseModelPoint> ownedCoarseModelPoints;
    double grooveStartSeconds = 0.0;
    const std::vector<GroovePoint>* groovePoints = nullptr;
    std::uint64_t groovePointCount = 0;
    const std::vector<CoarseModelPoint>* coarseModelPoints = nullptr;
    double pointsPerSecond = 44100.0;
    double rpm = 100.0 / 3.0;
    float discRadius = 0.0f;
    int discSizeIndex = 0;
    bool dataChanged = false;
    double focusTime = 0.0;
    HeatMapZone neutralZone, velocityZone, widthZone, landZone, excursionZone;
    EasedValue viewCentreRadius, discRotation, viewTilt, cameraDistance, lensZoom, lightAzimuth, lightHeight;
    bool skipNextFrame = true;
    juce::Colour lightColourA, lightColourB;
    int meshBuilds = 0;
    Context openGLContext;

private:
    juce::Array<Listener*> listeners;

    template <typename Call>
    void callListeners (Call&& call);
};
