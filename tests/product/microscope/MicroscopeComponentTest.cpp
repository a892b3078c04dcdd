#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "product/microscope/MicroscopeComponent.h"
#include "product/microscope/MicroscopeView.h"
#include "support/SyntheticMouse.h"

namespace
{
constexpr double pi = 3.14159265358979323846;

struct Microscope : ::testing::Test
{
    Microscope()
    {
        microscope.displayLookup = [] (const juce::Component&) { return std::pair { 96.0, 1.0 }; };
        microscope.setSize (600, 480);
    }

    // n groove points spiralling inwards from 140 mm to 60 mm over n / 100 turns.
    void giveGroove (std::size_t n)
    {
        GroovePoints points;
        for (std::size_t i = 0; i < n; ++i)
        {
            const auto centre = 0.14 - 0.08 * (double) i / (double) n;
            points.push_back ({ centre - 3e-5, centre + 3e-5, (double) i / 100.0, centre });
        }
        microscope.setGroovePoints (std::move (points), n, 44100.0, 0.0);
    }

    MicroscopeComponent microscope;
};
} // namespace

TEST (MicroscopeView, LevelOfDetailFallsWithZoom)
{
    const std::pair<float, int> table[] = { { 10.0f, 1638 }, { 32.0f, 511 }, { 100.0f, 163 }, { 5000.0f, 1 }, { 16384.0f, 1 } };
    for (const auto& [zoom, level] : table)
        EXPECT_EQ (MicroscopeView::levelOfDetail (zoom, 16384.0f, true), level) << zoom;
    EXPECT_EQ (MicroscopeView::levelOfDetail (10.0f, 16384.0f, false), 1);
}

TEST (MicroscopeView, WheelZoomsInStepsOfOneFifthWithinItsRange)
{
    struct Case
    {
        float zoom, deltaY, expected;
    };
    for (const auto& c : { Case { 32.0f, 0.1f, 38.4f }, Case { 32.0f, -0.1f, 32.0f / 1.2f }, Case { 16000.0f, 1.0f, 16384.0f },
                           Case { 11.0f, -1.0f, 10.0f }, Case { 32.0f, 0.0f, 32.0f } }) // a horizontal scroll: no zoom
        EXPECT_FLOAT_EQ (MicroscopeView::wheelZoom (c.zoom, c.deltaY, 10.0f, 16384.0f), c.expected) << c.zoom << " " << c.deltaY;
}

TEST (MicroscopeView, FocusIndicesAndTheirGuards)
{
    struct Case
    {
        std::size_t n;
        double seconds, total;
        std::size_t groove, coarse;
    };
    for (const auto& c : { Case { 100, 10.0, 10.0, 99, 99 }, Case { 100, 0.0, 10.0, 1, 0 }, Case { 100, 4.96, 10.0, 51, 49 },
                           Case { 100, -50.0, 10.0, 0, 0 }, Case { 100, 5.0, 0.0, 1, 0 }, Case { 1, 3.0, 10.0, 0, 0 },
                           Case { 100, 5.0, std::nan (""), 1, 0 } })
    {
        EXPECT_EQ (MicroscopeView::grooveFocusIndex (c.n, c.seconds, c.total), c.groove) << c.seconds << "/" << c.total;
        EXPECT_EQ (MicroscopeView::coarseFocusIndex (c.n, c.seconds, c.total), c.coarse) << c.seconds << "/" << c.total;
    }
}

TEST_F (Microscope, MagnificationFollowsTheDisplayAndTheZoom)
{
    microscope.updateView (false, false);
    EXPECT_FLOAT_EQ (microscope.viewPixelsPerMm, 4.8f);
    EXPECT_NEAR (microscope.magnification, 4.8 / (96.0 / 25.4), 1e-5);

    microscope.displayLookup = [] (const juce::Component&) { return std::pair { 192.0, 2.0 }; };
    microscope.updateView (false, false);
    EXPECT_NEAR (microscope.magnification, 4.8 / (96.0 / 25.4), 1e-5); // a scaled display: the same

    microscope.displayLookup = [] (const juce::Component&) { return std::pair { 0.0, 1.0 }; };
    microscope.updateView (false, false);
    EXPECT_TRUE (std::isfinite (microscope.magnification));
}

// Without a disc radius every view is far: centred on the axis, lit from the preset.
TEST_F (Microscope, FarViewCentresOnTheAxisWithThePresetLight)
{
    microscope.viewCentreRadius.userValue = 0.1;
    microscope.lightAzimuth.userValue = 30.0;
    microscope.lightHeight.userValue = 0.6;
    struct Case
    {
        float discRadius, zoom;
        bool grooveMode;
        double centre, azimuth, height;
    };
    for (const auto& c : { Case { 0.0f, 16384.0f, true, 0.0, 95.0, 1.2 }, Case { 0.15f, 10.0f, true, 0.0, 95.0, 1.2 },
                           Case { 0.15f, 32.0f, true, 0.1, 30.0, 0.6 }, Case { 0.15f, 32.0f, false, 0.1, 95.0, 1.2 } })
    {
        microscope.discRadius = c.discRadius;
        microscope.zoom = c.zoom;
        microscope.grooveMode = c.grooveMode;
        microscope.updateView (true, false);
        EXPECT_EQ (microscope.viewCentreRadius.target, c.centre) << c.discRadius << " " << c.zoom;
        EXPECT_EQ (microscope.lightAzimuth.target, c.azimuth);
        EXPECT_EQ (microscope.lightHeight.target, c.height);
    }
}

TEST_F (Microscope, FocusClampsToTheRecordedAreaAndTurnsThePointUnderTheView)
{
    microscope.discRadius = 0.15f;
    microscope.discSizeIndex = 2;
    giveGroove (1000);
    microscope.updateView (true, false);

    microscope.focusOnTime (0.0, 10.0); // point 1
    EXPECT_NEAR (microscope.viewCentreRadius.target, 0.14 - 0.08 / 1000.0, 1e-7);
    EXPECT_NEAR (microscope.discRotation.target, -2.0 * pi * 0.01 - pi / 2.0, 1e-6);

    microscope.focusOnTime (10.0, 10.0); // the last point
    EXPECT_NEAR (microscope.viewCentreRadius.userValue, 0.14 - 0.08 * 999.0 / 1000.0, 1e-7);

    // Radii outside the recorded area of a 12" disc clamp to 53.2 ... 146.3 mm.
    GroovePoints outside { { 0.2, 0.2001, 0.0, 0.2 }, { 0.2, 0.2001, 0.0, 0.2 }, { 0.01, 0.0101, 0.0, 0.01 } };
    microscope.setGroovePoints (outside, 3, 44100.0, 0.0);
    microscope.focusOnTime (0.0, 1.0);
    EXPECT_NEAR (microscope.viewCentreRadius.target, 0.1463, 1e-7);
    microscope.focusOnTime (1.0, 1.0);
    EXPECT_NEAR (microscope.viewCentreRadius.target, 0.0532, 1e-7);

    microscope.focusOnTime (1.0, 0.0); // no time span: no division by zero
    EXPECT_TRUE (std::isfinite (microscope.viewCentreRadius.target));
    EXPECT_EQ (microscope.focusTime, 1.0);
}

// Control held (as the last input event says) makes the view jump to the focus; without it
// the view glides there.
TEST_F (Microscope, FocusJumpsWhileControlIsHeld)
{
    microscope.discRadius = 0.15f;
    microscope.discSizeIndex = 2;
    giveGroove (1000);
    microscope.updateView (true, false);
    const auto before = juce::ModifierKeys::currentModifiers;

    for (const auto control : { false, true })
    {
        juce::ModifierKeys::currentModifiers = control ? juce::ModifierKeys (juce::ModifierKeys::ctrlModifier) : juce::ModifierKeys();
        microscope.viewCentreRadius.current = microscope.discRotation.current = 0.0;
        microscope.focusOnTime (control ? 5.0 : 2.0, 10.0);
        EXPECT_EQ (microscope.viewCentreRadius.current == microscope.viewCentreRadius.target, control);
        EXPECT_EQ (microscope.discRotation.current == microscope.discRotation.target, control);
    }
    juce::ModifierKeys::currentModifiers = before;
}

TEST_F (Microscope, FocusInDiscModeTurnsByPlayTime)
{
    microscope.grooveMode = false;
    microscope.discRadius = 0.15f;
    microscope.discSizeIndex = 2;
    microscope.rpm = 45.0;
    microscope.setCoarseModelPoints ({ { 0.14 }, { 0.12 }, { 0.10 }, { 0.08 } });
    microscope.focusOnTime (2.0, 4.0);
    EXPECT_NEAR (microscope.viewCentreRadius.userValue, 0.10, 1e-7);
    EXPECT_NEAR (microscope.discRotation.target, -2.0 * pi * 1.5 - pi / 2.0, 1e-5);

    const auto before = microscope.discRotation.target;
    microscope.setCoarseModelPoints ({});
    microscope.focusOnTime (3.0, 4.0); // an empty model: nothing happens
    EXPECT_EQ (microscope.discRotation.target, before);
}

// The OpenGL thread sees a change only once it is published, and a jump only once.
TEST_F (Microscope, FramesSeeOnlyPublishedInputsAndEachJumpOnce)
{
    using R = MicroscopeInputs;
    microscope.viewTilt.target = 0.5;
    microscope.wireframe = true;
    microscope.takeFrameInputs();
    EXPECT_EQ (microscope.renderState.record (R::viewTilt).target, 0.0);
    EXPECT_FALSE (microscope.renderState.inputs.wireframe);

    microscope.viewCentreRadius.current = 0.12;
    microscope.viewCentreRadius.snapped = true;
    microscope.requestFrame();
    EXPECT_FALSE (microscope.viewCentreRadius.snapped);
    microscope.takeFrameInputs();
    EXPECT_EQ (microscope.renderState.record (R::viewTilt).target, 0.5);
    EXPECT_TRUE (microscope.renderState.inputs.wireframe);
    EXPECT_EQ (microscope.renderState.record (R::viewCentreRadius).current, 0.12);
    EXPECT_TRUE (microscope.renderState.checkMotion());

    microscope.renderState.record (R::viewCentreRadius).current = 0.05; // the renderer eases on
    microscope.takeFrameInputs();
    EXPECT_EQ (microscope.renderState.record (R::viewCentreRadius).current, 0.05);
}

// A far view shows the focus; a play head moving it by less than a quarter pixel must not
// paint and upload the whole overlay again.
TEST_F (Microscope, FarOverlayChangesOnlyWhenTheFocusMovesAQuarterPixel)
{
    microscope.discRadius = 0.15f;
    microscope.zoom = 10.0f; // 1.5 px per mm at 600 px
    microscope.updateView (true, false);
    microscope.viewCentreRadius.userValue = 0.1;
    const auto at = microscope.overlayState();
    EXPECT_NEAR (at.focusRadius, 0.1, 1.0 / 6000.0);
    microscope.viewCentreRadius.userValue = 0.1 + 2e-5; // the groove's pitch over a few turns: 0.03 px
    EXPECT_TRUE (microscope.overlayState() == at);
    microscope.viewCentreRadius.userValue = 0.1 + 1.0 / 1500.0; // a pixel
    EXPECT_FALSE (microscope.overlayState() == at);
    EXPECT_NEAR (microscope.overlayState().focusRadius, 0.1 + 1.0 / 1500.0, 1.0 / 6000.0);
}

// A frame waiting for a glide's next step wakes as soon as the message thread hands in
// something new, and at once when that happened before it waits.
TEST (MicroscopeInputChannel, AWaitEndsWithTheNextPublication)
{
    juce::CriticalSection lock;
    MicroscopeInputChannel channel (lock);
    const auto seen = channel.publications();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (1);
    std::thread waiter ([&] { channel.waitForPublication (seen, deadline); });
    MicroscopeInputs inputs;
    inputs.zoom = 64.0f;
    channel.publish (inputs);
    waiter.join();
    EXPECT_LT (std::chrono::steady_clock::now(), deadline); // woken, not timed out
    EXPECT_EQ (channel.publications(), seen + 1);
    EXPECT_EQ (channel.latest().zoom, 64.0f);
    channel.waitForPublication (seen, deadline); // already newer: no wait
    EXPECT_LT (std::chrono::steady_clock::now(), deadline);
}

// New disc data reaches the frame with the disc radius of its hand-in, and is never lost
// between a frame's look and its rebuild.
TEST_F (Microscope, DataChangesTravelWithTheirDiscSettings)
{
    microscope.takeFrameInputs();
    EXPECT_FALSE (microscope.renderState.takeDataChange());

    microscope.discRadius = 0.15f;
    microscope.dataChanged = true;
    microscope.takeFrameInputs(); // not yet published: the frame keeps the old radius, no rebuild
    EXPECT_FALSE (microscope.renderState.takeDataChange());
    microscope.requestFrame();
    microscope.dataChanged = true; // raised again while that frame runs
    microscope.takeFrameInputs();
    EXPECT_TRUE (microscope.renderState.takeDataChange());
    EXPECT_EQ (microscope.renderState.inputs.discRadius, 0.15f);
    EXPECT_FALSE (microscope.renderState.takeDataChange());

    microscope.requestFrame();
    microscope.takeFrameInputs();
    EXPECT_TRUE (microscope.renderState.takeDataChange());
}

TEST_F (Microscope, LightColoursReachTheFrameWithTheirMaterials)
{
    microscope.setLightColours (juce::Colour (0xffff8000), juce::Colour (0xff0000ff));
    microscope.takeFrameInputs();
    const auto& light = microscope.renderState.lights[0];
    EXPECT_FLOAT_EQ (light.ambient[0], 0.35f);
    EXPECT_NEAR (light.diffuse[1], 0.928f * 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ (light.maxDistance, 1.5f);
    EXPECT_FLOAT_EQ (microscope.renderState.lights[1].specular[2], 1.0f);
    EXPECT_FLOAT_EQ (microscope.renderState.materials[0].reflectivity, 0.06f);
    EXPECT_FLOAT_EQ (microscope.renderState.materials[2].rimColour[0], 0.35f);

    microscope.renderState.materials[0].reflectivity = 0.05f; // the renderer's own overwrite stays
    microscope.requestFrame();
    microscope.takeFrameInputs();
    EXPECT_FLOAT_EQ (microscope.renderState.materials[0].reflectivity, 0.05f);
}

// N times the model-view matrix is the identity: the normal matrix is its inverse.
TEST_F (Microscope, NormalMatrixInvertsTheModelView)
{
    using R = MicroscopeInputs;
    struct Case
    {
        double centre, rotation, tilt, distance;
    };
    for (const auto& c : { Case { 0.1, 0.3, 0.4, 0.4 }, Case { 0.0, -2.0, 0.0, 0.0125 }, Case { 0.147, 7.0, -1.2, 0.4 } })
    {
        auto& s = microscope.renderState;
        s.record (R::viewCentreRadius).current = c.centre;
        s.record (R::discRotation).current = c.rotation;
        s.record (R::viewTilt).current = c.tilt;
        s.record (R::cameraDistance).current = c.distance;
        const auto view = MicroscopeMatrix::translation ((float) -c.centre, 0.0f, (float) -c.distance)
                          * MicroscopeMatrix::rotationX ((float) c.tilt);
        const auto withDisc = microscope.computeNormalMatrix (true) * (view * MicroscopeMatrix::rotationZ ((float) c.rotation));
        const auto viewOnly = microscope.computeNormalMatrix (false) * view;
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_NEAR (withDisc.m[(size_t) i], i % 5 == 0 ? 1.0f : 0.0f, 1e-5f) << i;
            EXPECT_NEAR (viewOnly.m[(size_t) i], i % 5 == 0 ? 1.0f : 0.0f, 1e-5f) << i;
        }
    }
}

TEST_F (Microscope, WheelUpdatesTheViewOnlyWhenTheZoomChanges)
{
    microscope.maxZoom = 16384.0f;
    microscope.zoom = 16384.0f;
    microscope.viewPixelsPerMm = -1.0f; // a marker: untouched unless the view updates
    microscope.mouseWheelMove (testsupport::mouseEvent (microscope, {}), testsupport::wheelDetails (1.0f));
    EXPECT_EQ (microscope.viewPixelsPerMm, -1.0f);
    microscope.mouseWheelMove (testsupport::mouseEvent (microscope, {}), testsupport::wheelDetails (0.0f));
    EXPECT_EQ (microscope.zoom, 16384.0f);
    microscope.mouseWheelMove (testsupport::mouseEvent (microscope, {}), testsupport::wheelDetails (-1.0f));
    EXPECT_FLOAT_EQ (microscope.zoom, 16384.0f / 1.2f);
    EXPECT_GT (microscope.viewPixelsPerMm, 0.0f);
}

namespace
{
struct RecordingListener : MicroscopeComponent::Listener
{
    RecordingListener (juce::String n, juce::StringArray& l) : name (n), log (l) {}
    void microscopeMouseDown (const juce::MouseEvent&) override { log.add (name + " down"); }
    void microscopeMouseDrag (const juce::MouseEvent&) override { log.add (name + " drag"); }
    void microscopeAltDrag (const juce::MouseEvent&) override { log.add (name + " alt"); }
    juce::String name;
    juce::StringArray& log;
};
} // namespace

TEST_F (Microscope, ListenersHearTheMouseLastRegisteredFirst)
{
    juce::StringArray log;
    RecordingListener first ("first", log), second ("second", log);
    microscope.addListener (&first);
    microscope.addListener (&second);
    microscope.mouseDown (testsupport::mouseEvent (microscope, {}));
    microscope.mouseDrag (testsupport::mouseEvent (microscope, { 5, 0 }));
    microscope.mouseDrag (testsupport::mouseEvent (microscope, { 5, 0 }, juce::ModifierKeys::altModifier));
    EXPECT_EQ (log.joinIntoString (", "), "second down, first down, second drag, first drag, second alt, first alt");
}

namespace
{
// Ten seconds at 33 1/3 rpm, 100 um pitch from 100 mm.
GroovePoints tenSecondsOfGroove()
{
    GroovePoints points;
    for (int i = 0; i < 441000; ++i)
    {
        const auto turn = i / (1.8 * 44100.0), centre = 0.1 - 1e-4 * turn;
        points.push_back ({ centre - 3e-5 + 1e-6 * std::sin (i * 0.3), centre + 3e-5, turn - std::floor (turn), centre });
    }
    return points;
}

// The ten seconds focused at 1 s, the view at zoom; all kept, or as much as the view needs
// with the rest read from source.
void showTenSecondsOfGroove (MicroscopeComponent& microscope, float zoom, MicroscopeGroove::Source source = {})
{
    microscope.discRadius = 0.15f;
    microscope.discSizeIndex = 2;
    microscope.zoom = zoom;
    if (source)
        microscope.setGroove (tenSecondsOfGroove(), 441000, 44100.0, 0.0, std::move (source));
    else
        microscope.setGroovePoints (tenSecondsOfGroove(), 441000, 44100.0, 0.0);
    microscope.updateView (true, false);
    microscope.focusOnTime (1.0, 10.0);
    microscope.updateView (true, true);
}

std::size_t ribbonVertices (MicroscopeComponent& microscope)
{
    microscope.waitForMeshes();
    const auto* ribbon = microscope.grooveMesh->standard.take();
    return ribbon != nullptr ? static_cast<std::size_t> (ribbon->vertices.size()) : std::size_t { 0 };
}
} // namespace

// The ribbon follows the view: built in detail around the focus, and again around a focus
// that moved beyond its reach.
TEST_F (Microscope, RibbonIsDetailedWhereTheViewLooks)
{
    showTenSecondsOfGroove (microscope, 4000.0f);

    // Kept points within a millimetre of the focused one.
    const auto keptNear = [this] (double seconds)
    {
        microscope.waitForMeshes();
        const auto* ribbon = microscope.grooveMesh->standard.take();
        const auto& p = microscope.getGroove()[MicroscopeView::grooveFocusIndex (441000, seconds, 10.0)];
        const auto x = -p.centre * std::sin (2.0 * pi * p.revolution), y = p.centre * std::cos (2.0 * pi * p.revolution);
        int near = 0;
        for (int i = 0; ribbon != nullptr && i < ribbon->vertices.size(); i += 4)
            near += std::hypot (ribbon->vertices[i].position[0] - x, ribbon->vertices[i].position[1] - y) < 1e-3;
        return std::pair { near, ribbon != nullptr ? ribbon->vertices.size() : 0 };
    };
    const auto [nearFirst, all] = keptNear (1.0);
    EXPECT_GT (nearFirst, 100);
    EXPECT_LT (all, 4 * 441000 / 5 / 10);

    microscope.focusOnTime (6.0, 10.0);
    EXPECT_GT (keptNear (6.0).first, 100);
}

// Zooming in asks for a ribbon that still spans the view left, for the frames gliding
// from it; the frame asked for next must not take that span back at once.
TEST_F (Microscope, ARibbonSpanningTheViewLeftStandsWhileTheViewItWasAskedForDoes)
{
    showTenSecondsOfGroove (microscope, 32.0f);
    microscope.zoom = 4000.0f;
    microscope.updateView (true, true);
    // More than the close view alone holds (the test above).
    EXPECT_GT (ribbonVertices (microscope), 4u * 441000 / 5 / 10);
}

namespace
{
// A source over points that records the runs read.
struct RecordedReads
{
    explicit RecordedReads (const GroovePoints& p) : points (p) {}

    MicroscopeGroove::Source source()
    {
        return [this] (std::size_t first, std::size_t count, GroovePoint* out)
        {
            const std::lock_guard<std::mutex> guard (lock);
            runs.emplace_back (first, count);
            std::copy_n (points.begin() + (std::ptrdiff_t) first, count, out);
            return true;
        };
    }

    // The reads that covered point i.
    int covering (std::size_t i)
    {
        const std::lock_guard<std::mutex> guard (lock);
        return (int) std::count_if (runs.begin(), runs.end(), [i] (auto r) { return r.first <= i && i < r.first + r.second; });
    }

    const GroovePoints& points;
    std::mutex lock;
    std::vector<std::pair<std::size_t, std::size_t>> runs;
};

std::size_t focusIndexAt (double seconds) { return MicroscopeView::grooveFocusIndex (441000, seconds, 10.0); }

void settle (MicroscopeComponent& microscope)
{
    microscope.waitForMeshes();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
} // namespace

// Kept to what the view needs, the groove follows the focus: a focus beyond what is held
// reads the span around it, and its points are the groove's own. A read for a groove
// replaced since it was asked for is dropped.
TEST_F (Microscope, HeldPointsFollowTheFocusAndAReadForAReplacedGrooveIsDropped)
{
    const auto points = tenSecondsOfGroove();
    RecordedReads reads (points);
    showTenSecondsOfGroove (microscope, 4000.0f, reads.source());
    const auto at = focusIndexAt;
    const auto readAt = [&] (std::size_t i) { return reads.covering (i) > 0; };
    settle (microscope);
    const auto whole = points.size() * sizeof (GroovePoint);
    EXPECT_LT (microscope.getGroove().bytesHeld() * 3, whole);
    EXPECT_TRUE (microscope.getGroove().holds (at (1.0)));
    EXPECT_FALSE (microscope.getGroove().holds (at (6.0)) || readAt (at (6.0)));

    microscope.focusOnTime (6.0, 10.0);
    settle (microscope);
    const auto& groove = microscope.getGroove();
    ASSERT_TRUE (groove.holds (at (6.0)));
    EXPECT_TRUE (readAt (at (6.0)));
    EXPECT_EQ (groove[at (6.0)].innerEdge, points[at (6.0)].innerEdge);
    EXPECT_LT (groove.bytesHeld() * 3, whole);

    microscope.focusOnTime (9.0, 10.0);
    microscope.setGroovePoints (GroovePoints (100), 100, 44100.0, 0.0);
    settle (microscope);
    EXPECT_EQ (microscope.getGroove().size(), 100u);
}

// A read that reaches the message thread after a newer request for the same groove is kept,
// and that request builds from it instead of reading the same points again.
TEST_F (Microscope, AReadOvertakenByANewerRequestIsKeptAndNotReadAgain)
{
    const auto points = tenSecondsOfGroove();
    RecordedReads reads (points);
    showTenSecondsOfGroove (microscope, 4000.0f, reads.source());
    settle (microscope);

    microscope.focusOnTime (6.0, 10.0);
    microscope.waitForMeshes(); // read, its groove on its way to the message thread
    microscope.updateView (true, true);
    settle (microscope);
    EXPECT_TRUE (microscope.getGroove().holds (focusIndexAt (6.0)));
    EXPECT_EQ (reads.covering (focusIndexAt (6.0)), 1);
}

// Zoomed out by the wheel from a close view to the whole disc as in a host (the editor's
// 600 x 480 view at 100 and 150 %, builds landing after each wheel step or only now and
// then), the view holds only what it shows in detail, not what the closer views on the way
// asked for, and its ribbon has fewer segments than the turns have pixels: a software
// driver's memory grows with the triangles of the frames it draws, and pixel-long segments
// over every turn of a fast groove cost the host 100 MB at the whole disc.
TEST_F (Microscope, HeldPointsAndRibbonShrinkWhenTheWheelZoomsOutToTheWholeDisc)
{
    constexpr double rate = 192000.0, turnPoints = 1.8 * rate;
    constexpr int n = 12 * (int) rate;
    GroovePoints points;
    for (int i = 0; i < n; ++i)
    {
        const auto turn = i / turnPoints, centre = 0.1 - 1e-4 * turn;
        points.push_back ({ centre - 3e-5 + 2e-6 * std::sin (i * 0.01), centre + 3e-5, turn - std::floor (turn), centre });
    }
    const auto whole = points.size() * sizeof (GroovePoint);
    const auto source = [&points] (std::size_t first, std::size_t count, GroovePoint* out)
    {
        std::copy_n (points.begin() + (std::ptrdiff_t) first, count, out);
        return true;
    };
    microscope.discRadius = 0.15f;
    microscope.discSizeIndex = 2;
    struct Case
    {
        double scale;
        bool dolly;
        int stepsPerBuild; // wheel steps before the builds asked for so far have landed
    };
    for (const auto& c : { Case { 1.0, true, 1 }, Case { 1.0, false, 1 }, Case { 1.0, true, 4 }, Case { 1.5, false, 4 } })
    {
        const auto scale = c.scale;
        SCOPED_TRACE (testing::Message() << "scale " << scale << (c.dolly ? " dolly" : " zoom") << ", a build every "
                                         << c.stepsPerBuild << " steps");
        microscope.displayLookup = [scale] (const juce::Component&) { return std::pair { 96.0 * scale, scale }; };
        microscope.dollyMode = c.dolly;
        microscope.zoom = 3040.0f;
        microscope.setGroove (points, (std::uint64_t) n, rate, 0.0, source);
        microscope.updateView (true, false);
        microscope.focusOnTime (1.0, 12.0);
        microscope.updateView (true, true);
        for (int step = 0; microscope.zoom > 13.0f; ++step)
        {
            microscope.mouseWheelMove (testsupport::mouseEvent (microscope, {}), testsupport::wheelDetails (-0.1f));
            if (step % c.stepsPerBuild == c.stepsPerBuild - 1)
                microscope.waitForMeshes();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        }
        microscope.waitForMeshes();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_LT (microscope.getGroove().bytesHeld() * 10, whole);

        // The turns' length on screen, in physical pixels, over the segments drawn.
        const auto pixelsPerMetre = 1000.0 * microscope.viewPixelsPerMm * scale;
        const auto screenLength = 2.0 * pi * 0.1 * (n / turnPoints) * pixelsPerMetre;
        const auto segments = (double) ribbonVertices (microscope) / 4.0;
        // A ribbon built for a view up to twice as close still serves (no rebuild at
        // every wheel step), so segments of four pixels may show as less than two.
        EXPECT_GT (screenLength / segments, 1.0) << segments << " segments over " << screenLength << " pixels";
    }
}
