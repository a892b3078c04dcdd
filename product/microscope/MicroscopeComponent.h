#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include <juce_opengl/juce_opengl.h>

#include "engine/cutting/GrooveBuffer.h"
#include "product/microscope/CoarseModelPoint.h"
#include "product/microscope/EasedValue.h"
#include "product/microscope/MicroscopeInputs.h"
#include "product/microscope/MicroscopeMatrix.h"
#include "product/microscope/MicroscopeMesh.h"
#include "product/microscope/MicroscopeMeshBuilder.h"
#include "product/microscope/MicroscopeOverlayLayer.h"
#include "product/microscope/MicroscopeRenderState.h"
#include "product/microscope/MicroscopeShaders.h"
#include "product/microscope/MicroscopeTexture.h"
#include "ui/displays/HeatMapZone.h"

// The 3D groove microscope: a magnified stretch of the last cut groove (groove mode) or the
// coarse model of a whole disc side as a heat map (disc mode), drawn by OpenGL, with a 2D
// overlay of reticle, scale bar and magnification that OpenGL lays over the scene.
//
// Threads: the public fields belong to the message thread. Whoever changes one calls
// requestFrame (updateView, focusOnTime and setLightColours do so themselves), which copies
// them under the lock into the inputs the OpenGL thread reads at the start of each frame.
// Point data are handed in by value; the microscope keeps its own copies.
class MicroscopeComponent : public juce::OpenGLAppComponent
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

    MicroscopeComponent();
    ~MicroscopeComponent() override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void initialise() override;
    void shutdown() override;
    void render() override;

    // Message thread.
    void updateView (bool skipStripRepaint, bool rebuildMesh);
    void focusOnTime (double seconds, double totalSeconds);
    void setLightColours (juce::Colour colourA, juce::Colour colourB);
    void buildMesh();
    void requestFrame();
    // Repaints the overlay's picture when what it shows has changed, and asks for a frame
    // to show it.
    void refreshOverlay();
    // What the overlay shows now.
    MicroscopeOverlayState overlayState() const;

    // The groove stretch to show: the first count points, their rate and the stretch's
    // start time; then sets dataChanged. The microscope keeps all of them.
    void setGroovePoints (GroovePoints points, std::uint64_t count, double pointsPerSecond,
                          double startSeconds);
    // The same, keeping of the points only what the view needs now, and reading the rest
    // from source as the view moves (MicroscopeGroove).
    void setGroove (const GroovePoints& points, std::uint64_t count, double pointsPerSecond, double startSeconds,
                    MicroscopeGroove::Source source);
    // Lets go of the groove points and of their ribbon, here, in the builder and in the
    // driver.
    void releaseGroove();
    // The disc side's coarse model at 195 points per second (empty without a model); then
    // sets dataChanged.
    void setCoarseModelPoints (std::vector<CoarseModelPoint> points);
    // The microscope's own copies, for readers on the message thread (the groove holds
    // groovePointCount points).
    const MicroscopeGroove& getGroove() const noexcept { return *heldGroove; }
    const std::vector<CoarseModelPoint>& getCoarseModelPoints() const noexcept { return *coarseModelPoints; }
    // Waits until the meshes asked for so far are built (tests and benchmarks).
    void waitForMeshes() { meshBuilder->waitUntilIdle(); }

    // Message thread: whether the mesh of the current mode waits for a build.
    bool needsMesh() const { return ! (grooveMode ? grooveMeshBuilt.load() : discModelBuilt); }

    // OpenGL thread: one light (0..3) or material (0..3) into the current program of kind
    // 0 (groove), 1 (background) or 2 (texture).
    void uploadLightUniforms (int light, int programKind);
    void uploadMaterialUniforms (int material, int programKind);

    // OpenGL thread: the inverse of the view matrix, times the disc's rotation withRotation.
    MicroscopeMatrix computeNormalMatrix (bool withRotation) const;
    // OpenGL thread, at the start of a frame: copies the published inputs under the lock.
    void takeFrameInputs();

    // Message thread: after a groove read as the view moved replaced the one held.
    std::function<void()> onGrooveRead;

    // Message-thread fields.
    bool grooveMode = true;
    float uiScale = 1.0f;
    float zoom = 32.0f;
    float minZoom = 10.0f, maxZoom = 16384.0f;
    bool dollyMode = false;
    int altDragOffset = 0;
    int reticle = 1;
    bool wireframe = false;
    int meshDetail = 0;
    int levelOfDetail = 100;
    int heatMapMode = 0;
    bool imperialUnits = false;
    double millimetresPerInch = 25.4;
    float displayPixelsPerMm = 1.0f;
    float viewPixelsPerMm = 1.0f;
    float magnification = 1.0f;
    std::uint64_t groovePointCount = 0;
    double grooveStartSeconds = 0.0;
    double pointsPerSecond = 44100.0;
    double rpm = 100.0 / 3.0;
    float discRadius = 0.0f;
    int discSizeIndex = 0;
    double focusTime = 0.0;
    HeatMapZone neutralZone, velocityZone, widthZone, landZone, excursionZone;

    // The view records as the message thread sets them: targets and user values; a jump
    // is current with snapped set, taken over by the next requestFrame.
    EasedValue viewCentreRadius, discRotation, viewTilt, cameraDistance, lensZoom, lightAzimuth, lightHeight;

    // Raised by whoever hands in new disc data (then requestFrame or updateView); taken by
    // the next publish, so the frame that rebuilds sees the disc settings of that moment.
    std::atomic<bool> dataChanged { false };
    // Raised to make the next frame blank (a new context, a mode switch).
    std::atomic<bool> skipNextFrame { true };

    // The display's dots per inch and scale for the component; tests replace it.
    std::function<std::pair<double, double> (const juce::Component&)> displayLookup;

    juce::CriticalSection lock;

    // The meshes live as long as the component, their GL buffers between initialise and
    // shutdown; the groove ribbon and disc model are built by the mesh builder.
    std::unique_ptr<MicroscopeMesh> grooveMesh, discModelMesh, discRimMesh, discTopMesh, labelMesh, spindleMesh,
        backgroundMesh;

    // The OpenGL thread's own state (eased current values, lights, materials).
    MicroscopeRenderState renderState;
    // Frames drawn since construction (blank ones included).
    std::atomic<int> framesRendered { 0 };
    // Message thread: whether the view rests: the last frame asked for no other, and took
    // the inputs published last.
    bool isAtRest() const
    {
        return lastRestingFrame == framesRendered && restingInputs == inputChannel.publications();
    }

    // The programs by label, and the source text each is built from (set before the
    // context starts to replace an embedded text).
    std::array<MicroscopeProgram, microscopeProgramCount> programs;
    std::array<juce::String, microscopeProgramCount> shaderSources;
    MicroscopeSceneTextures textures;
    juce::SharedResourcePointer<MicroscopePictures> pictures;

    // OpenGL thread, at the start and at the end of every frame with the context current:
    // a test's look.
    std::function<void()> frameStartHook, frameHook;

    // What the view says when a program failed to build: set once, on the message thread.
    juce::String shaderFailure;

private:
    static void askForFrame (juce::Component::SafePointer<MicroscopeComponent> microscope);
    // Any thread: a groove read from the groove of that serial; kept unless another groove
    // has come since (reads arrive in the order they were made).
    static void takeGrooveRead (juce::Component::SafePointer<MicroscopeComponent> microscope, std::uint64_t grooveSerial,
                                std::shared_ptr<const MicroscopeGroove> read);
    void takeGroove (std::shared_ptr<const MicroscopeGroove> next, double pointsPerSecond, double startSeconds);
    // What the groove must hold for the view now, the view it glides from and the focus.
    MicroscopeGroove::Need grooveNeed (const GrooveRibbonDetail& view, const GrooveRibbonDetail& before) const;
    EasedValue* viewRecord (MicroscopeInputs::Record r);
    void publishInputs();
    template <typename Call>
    void callListeners (Call&& call, const juce::MouseEvent& event);
    bool isFar() const;
    // The ribbon's detail for the view as it is now.
    GrooveRibbonDetail ribbonDetail() const;
    // Rebuilds the ribbon when the one asked for last no longer serves the view.
    void followViewWithRibbon();
    // refreshOverlay at the display scale already looked up.
    void repaintOverlay (double scale);
    void reportShaderFailure (const juce::String& label, const juce::String& log);
    void drawFrame();
    // OpenGL thread: builds one program, or the program unless this context has tried it.
    void buildProgram (MicroscopeProgramLabel label);
    MicroscopeProgram& programForFrame (MicroscopeProgramLabel label);
    // OpenGL thread: builds the first program this context has not tried yet; false when
    // none is left.
    bool buildNextProgram();
    // Waits for the frame a glide asked for until the glide has moved about a pixel, or
    // until the message thread hands in new inputs.
    void waitForGlideFrame();
    void drawMesh (MicroscopeMesh& mesh, Attributes& attributes);
    MicroscopeProgram& program (MicroscopeProgramLabel label) { return programs[(size_t) label]; }
    void releaseGLObjects();

    juce::Array<Listener*> listeners;
    std::shared_ptr<const MicroscopeGroove> heldGroove = std::make_shared<MicroscopeGroove>();
    // Counts the grooves handed in: a read from an older one is dropped.
    std::uint64_t grooveSerial = 0;
    // The groove point in focus.
    std::size_t focusIndex = 0;
    std::shared_ptr<const std::vector<CoarseModelPoint>> coarseModelPoints = std::make_shared<std::vector<CoarseModelPoint>>();
    bool hasGroovePoints = false, hasCoarseModelPoints = false;
    // The mesh of each mode has been asked for since its points came: a new context then
    // draws the kept disc model instead of building it again. The ribbon is not kept, so a
    // context's end (on the message thread as JUCE detaches it) asks for it again.
    std::atomic<bool> grooveMeshBuilt { false };
    bool discModelBuilt = false;
    // The revolution position of the groove point in focus.
    double focusTurn = 0.0;
    // The detail of the view when the ribbon was last asked for, and the detail it was
    // asked with (which spans the view before too).
    GrooveRibbonDetail lastViewDetail, requestedDetail;

    // The inputs as the message thread last set them, and their way to the OpenGL thread.
    MicroscopeInputs nextInputs;
    MicroscopeInputChannel inputChannel { lock };
    std::array<LightRecord, 2> keyLights {};
    MaterialRecord lacquer, spindle;
    std::uint64_t lightSerial = 0;
    std::array<std::uint64_t, MicroscopeInputs::recordCount> jumpSerials {};
    juce::Component::SafePointer<MicroscopeComponent> self { this };
    std::atomic<bool> shaderFailurePosted { false };

    MicroscopeOverlayLayer overlay;

    // OpenGL thread only.
    bool sceneShown = false; // a frame of this context has drawn the scene
    std::array<bool, microscopeProgramCount> programTried {}; // by this context
    double smoothingStartMs = 0.0;
    double lastStepMs = 0.0;
    bool gliding = false; // the last frame asked for the next
    // When the frame a glide asked for is due (0: at once), and the publications of inputs
    // the last frame took.
    double glideFrameDueMs = 0.0;
    std::uint64_t inputsTaken = 0;
    // The last frame that asked for no other, and the publications of inputs it had taken.
    std::atomic<int> lastRestingFrame { -1 };
    std::atomic<std::uint64_t> restingInputs { 0 };

    // Last: it stops building before anything it builds into goes.
    std::unique_ptr<MicroscopeMeshBuilder> meshBuilder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicroscopeComponent)
};
