#include <algorithm>
#include <cmath>
#include <mutex>
#include <atomic>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "product/microscope/MicroscopeComponent.h"
#include "support/RealtimeGuard.h"

using namespace juce::gl;

namespace
{
constexpr int viewWidth = 300, viewHeight = 240;

// The microscope in a window of its own on the (virtual) display, with a look at each
// frame's centre pixel and error state from inside the render callback. No reticle covers
// the centre unless a test asks for one.
struct RenderedMicroscope : ::testing::Test
{
    RenderedMicroscope()
    {
        microscope.displayLookup = [] (const juce::Component&) { return std::pair { 96.0, 1.0 }; };
        microscope.frameHook = [this]
        {
            std::uint8_t rgba[4] = {};
            const auto scale = microscope.openGLContext.getRenderingScale();
            glReadPixels (juce::roundToInt (viewWidth * scale / 2), juce::roundToInt (viewHeight * scale / 2), 1, 1, GL_RGBA,
                          GL_UNSIGNED_BYTE, rgba);
            const std::lock_guard<std::mutex> guard (frameLock);
            centres.push_back (juce::Colour (rgba[0], rgba[1], rgba[2]));
            errors += glGetError() != GL_NO_ERROR ? 1 : 0;
        };
        microscope.reticle = 3;
        window.setBounds (0, 0, viewWidth, viewHeight);
        window.addAndMakeVisible (microscope);
        microscope.setBounds (window.getLocalBounds());
    }

    ~RenderedMicroscope() override { window.removeFromDesktop(); }

    void show() { window.addToDesktop (0); window.setVisible (true); }

    // For a test whose frame hooks read its own locals: declared after them, the guard takes
    // the window off the display first, which stops the render thread before they go, also
    // when a failed assertion leaves the test early.
    [[nodiscard]] auto drawUntilScopeEnds()
    {
        return juce::ScopeGuard { [this] { window.removeFromDesktop(); } };
    }

    // Runs the message loop until done says so, at most about two seconds.
    bool pumpUntil (const std::function<bool()>& done, int milliseconds = 4000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (! done() && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        return done();
    }

    // Whether the textures are in and the last frame asked for no other.
    bool atRest() { return microscope.textures.complete() && microscope.isAtRest(); }

    // Waits until the view is at rest (frames come until the textures are in).
    bool settle() { return pumpUntil ([this] { return atRest(); }, 20000); }

    // 20,000 points of a groove that winds inwards with a small sine on it.
    static GroovePoints wobblingGroove()
    {
        GroovePoints points;
        for (int i = 0; i < 20000; ++i)
        {
            const auto centre = 0.1 - 2e-8 * i + 1.5e-5 * std::sin (0.01 * i);
            points.push_back ({ centre - 3.5e-5, centre + 3.5e-5, i / 20000.0 * 0.05, centre });
        }
        return points;
    }

    juce::Colour lastCentre()
    {
        const std::lock_guard<std::mutex> guard (frameLock);
        return centres.empty() ? juce::Colour() : centres.back();
    }

    // A 12" disc side spiralling inwards 50 um per turn from 146 mm, every point the same:
    // the 60 um grooves overlap by 10 um.
    void giveDiscModel()
    {
        std::vector<CoarseModelPoint> points;
        for (int i = 0; i < 351 * 300; ++i)
            points.push_back ({ 0.146 - 5e-5 * i / 351.0, 0.0, 0.0, 6e-5, 0.1, -1e-5 });
        microscope.grooveMode = false;
        microscope.discSizeIndex = 2;
        microscope.discRadius = 0.15f;
        microscope.setCoarseModelPoints (std::move (points));
        microscope.updateView (false, true);
        microscope.focusOnTime (60.0, 300.0 * 1.8);
        microscope.waitForMeshes();
    }

    juce::Component window;
    MicroscopeComponent microscope;
    std::mutex frameLock;
    std::vector<juce::Colour> centres;
    std::atomic<int> errors { 0 };
};

bool close (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

const juce::Colour clearGrey (35, 35, 35);
} // namespace

TEST_F (RenderedMicroscope, FirstFrameIsBlankAndTheNextFollowsUnasked)
{
    show();
    ASSERT_TRUE (pumpUntil ([&] { return microscope.framesRendered >= 2; }));
    const std::lock_guard<std::mutex> guard (frameLock);
    ASSERT_FALSE (centres.empty());
    EXPECT_TRUE (close (centres.front(), clearGrey, 1)) << centres.front().toDisplayString (false);
}

// The first frame that shows the scene is drawn with only the programs every frame needs;
// the others follow it, one a frame, with no frame asked for from outside, also in a
// context started again after the view was hidden.
TEST_F (RenderedMicroscope, SceneShowsBeforeTheProgramsItDoesNotNeedWhichFollowUnasked)
{
    using L = MicroscopeProgramLabel;
    std::vector<std::vector<bool>> readyBySceneFrame; // the programs ready at each frame that drew
    microscope.frameHook = [&]
    {
        std::vector<bool> ready;
        for (const auto& p : microscope.programs)
            ready.push_back (p.isReady());
        const std::lock_guard<std::mutex> guard (frameLock);
        if (microscope.framesRendered > 1 || ! readyBySceneFrame.empty())
            readyBySceneFrame.push_back (std::move (ready));
    };
    const auto drawing = drawUntilScopeEnds();
    microscope.discSizeIndex = 2;
    microscope.discRadius = 0.15f;
    microscope.dataChanged = true;
    microscope.requestFrame();
    for (int opening = 0; opening < 2; ++opening)
    {
        {
            const std::lock_guard<std::mutex> guard (frameLock);
            readyBySceneFrame.clear();
        }
        if (opening == 0)
            show();
        else
            microscope.setVisible (true);
        settle();
        for (int label = 0; label < microscopeProgramCount; ++label)
            EXPECT_TRUE (microscope.programs[(size_t) label].isReady()) << label;
        {
            const std::lock_guard<std::mutex> guard (frameLock);
            ASSERT_FALSE (readyBySceneFrame.empty());
            const std::vector<bool> onlyThoseOfEveryFrame { true, false, false, false, false, true };
            EXPECT_EQ (readyBySceneFrame.front(), onlyThoseOfEveryFrame) << "opening " << opening;
            EXPECT_GE (readyBySceneFrame.size(), 5u);
        }
        microscope.setVisible (false); // JUCE lets the context go with the view
        pumpUntil ([&] { return ! microscope.programs[(size_t) L::grooveShader].isReady(); });
        microscope.framesRendered = 0;
    }
    EXPECT_TRUE (microscope.shaderFailure.isEmpty());
}

// The first frame that shows the scene does not wait for the textures; they follow, one a
// frame, with no frame asked for from outside.
TEST_F (RenderedMicroscope, SceneShowsBeforeItsTexturesWhichFollowUnasked)
{
    std::vector<std::pair<bool, bool>> sceneFrames; // the scene shows, the textures are in
    microscope.frameHook = [&]
    {
        std::uint8_t rgba[4] = {};
        const auto scale = microscope.openGLContext.getRenderingScale();
        glReadPixels (juce::roundToInt (viewWidth * scale / 2), juce::roundToInt (viewHeight * scale / 2), 1, 1, GL_RGBA,
                      GL_UNSIGNED_BYTE, rgba);
        const std::lock_guard<std::mutex> guard (frameLock);
        sceneFrames.emplace_back (! close (juce::Colour (rgba[0], rgba[1], rgba[2]), clearGrey, 3), microscope.textures.complete());
    };
    const auto drawing = drawUntilScopeEnds();
    microscope.discSizeIndex = 2;
    microscope.discRadius = 0.15f;
    microscope.dataChanged = true;
    microscope.requestFrame();
    show();
    // Waits for a frame that has drawn with the textures in, not for the textures alone: on
    // a loaded machine the frame that uploads the last one can still be drawing.
    EXPECT_TRUE (pumpUntil ([&]
    {
        const std::lock_guard<std::mutex> guard (frameLock);
        return ! sceneFrames.empty() && sceneFrames.back().second;
    }, 20000));

    const std::lock_guard<std::mutex> guard (frameLock);
    const auto firstScene = std::find_if (sceneFrames.begin(), sceneFrames.end(), [] (const auto& f) { return f.first; });
    ASSERT_NE (firstScene, sceneFrames.end());
    EXPECT_FALSE (firstScene->second);
}

TEST_F (RenderedMicroscope, DrawsOnlyWhileSomethingMoves)
{
    show();
    microscope.discRadius = 0.15f;
    microscope.dataChanged = true;
    microscope.requestFrame();
    ASSERT_TRUE (settle()) << "a frame at rest asked for the next";
    const auto atRest = microscope.framesRendered.load();

    microscope.viewTilt.target = 0.5; // a tilt glides over several frames
    microscope.requestFrame();
    ASSERT_TRUE (pumpUntil ([&] { return microscope.framesRendered > atRest + 3; }));
    // Read between frames: on a loaded machine one frame can outlast any pause taken for
    // rest, so the glide is followed until it arrives.
    const auto tilt = [this]
    {
        double current = 0.0;
        microscope.openGLContext.executeOnGLThread ([&] (juce::OpenGLContext&)
                                                    { current = microscope.renderState.record (MicroscopeInputs::viewTilt).current; },
                                                    true);
        return current;
    };
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (tilt() - 0.5) < 1e-4; }, 20000)) << tilt();
    EXPECT_EQ (errors.load(), 0);
}

TEST_F (RenderedMicroscope, GrooveFrameShowsTheGroove)
{
    microscope.discSizeIndex = 2;
    microscope.discRadius = 0.15f;
    microscope.zoom = 4000.0f;
    microscope.setGroovePoints (wobblingGroove(), 20000, 44100.0, 0.0);
    show();
    ASSERT_TRUE (pumpUntil ([&] { return microscope.framesRendered >= 2; }));
    microscope.updateView (false, true);
    microscope.focusOnTime (0.25, 20000 / 44100.0 * 1.0);
    microscope.waitForMeshes();
    settle();
    const auto centre = lastCentre();
    EXPECT_FALSE (close (centre, clearGrey, 3)) << centre.toDisplayString (false);
    EXPECT_EQ (errors.load(), 0);
}

// The heat map's colour at the centre: mix of the zone's colours, vignette 1, then gamma.
TEST_F (RenderedMicroscope, DiscModelFrameShowsTheHeatMapColour)
{
    show();
    ASSERT_TRUE (pumpUntil ([&] { return microscope.framesRendered >= 2; }));
    microscope.heatMapMode = 1; // groove width: every point 60 um
    microscope.widthZone.t0 = 0.0f;
    microscope.widthZone.t1 = 1e-5f;
    microscope.widthZone.t2 = 1.5e-5f;
    microscope.widthZone.t3 = 2e-5f;
    microscope.widthZone.t4 = 1e-4f;
    microscope.widthZone.normalColour = juce::Colour (0xff101010);
    microscope.widthZone.hotColour = juce::Colour (0xffb98ffe);
    giveDiscModel();
    settle();

    const auto share = (6e-5 - 2e-5) / (1e-4 - 2e-5);
    const auto expected = [&] (int normal, int hot)
    { return (juce::uint8) juce::roundToInt (255.0 * std::pow ((normal + (hot - normal) * share) / 255.0, 1.0 / 2.2)); };
    const juce::Colour cpu (expected (0x10, 0xb9), expected (0x10, 0x8f), expected (0x10, 0xfe));
    const auto centre = lastCentre();
    EXPECT_TRUE (close (centre, cpu, 3)) << centre.toDisplayString (false) << " vs " << cpu.toDisplayString (false);
    EXPECT_EQ (errors.load(), 0);
}

// At whole-disc zoom 300 turns of groove 120 um apart lie within 27 pixels: they read as an
// even sheen, not as streaks; close up each turn is some six pixels wide and shows.
TEST_F (RenderedMicroscope, DiscModelRingsBlendIntoASheenUntilTheyAreWideEnoughToShow)
{
    std::vector<int> centreRow; // luminance of the frame's middle row
    double lensZoom = 0.0;      // the zoom the frame was drawn at
    microscope.frameHook = [&]
    {
        const auto scale = microscope.openGLContext.getRenderingScale();
        const auto width = juce::roundToInt (viewWidth * scale);
        std::vector<std::uint8_t> rgba ((size_t) width * 4);
        glReadPixels (0, juce::roundToInt (viewHeight * scale / 2), width, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        const std::lock_guard<std::mutex> guard (frameLock);
        lensZoom = microscope.renderState.record (MicroscopeInputs::lensZoom).current;
        centreRow.resize ((size_t) width);
        for (size_t x = 0; x < centreRow.size(); ++x)
            centreRow[x] = (rgba[4 * x] + rgba[4 * x + 1] + rgba[4 * x + 2]) / 3;
    };
    const auto drawing = drawUntilScopeEnds();
    show();
    ASSERT_TRUE (pumpUntil ([&] { return microscope.framesRendered >= 2; }));
    std::vector<CoarseModelPoint> points;
    for (int i = 0; i < 351 * 300; ++i)
        points.push_back ({ 0.146 - 1.2e-4 * i / 351.0, 0.0, 0.0, 6.5e-5, 0.1, 5.5e-5 });
    microscope.heatMapMode = 1; // every groove white
    microscope.widthZone.t0 = microscope.widthZone.t1 = 0.0f;
    microscope.widthZone.t3 = microscope.widthZone.t4 = 1.0f;
    microscope.widthZone.normalColour = juce::Colours::white;
    microscope.grooveMode = false;
    microscope.discSizeIndex = 2;
    microscope.discRadius = 0.15f;
    microscope.setCoarseModelPoints (std::move (points));

    // The mean step between neighbouring pixels, and the range, of the row from x0 to x1
    // pixels right of the middle.
    const auto look = [&] (float zoom, int x0, int x1)
    {
        microscope.zoom = zoom;
        microscope.updateView (false, true);
        microscope.focusOnTime (60.0, 300.0 * 1.8);
        microscope.waitForMeshes();
        // Halfway through the glide the turns would still blend.
        pumpUntil (
            [&]
            {
                const std::lock_guard<std::mutex> guard (frameLock);
                return std::abs (lensZoom - zoom) < 0.01 * zoom;
            },
            20000);
        settle();
        const std::lock_guard<std::mutex> guard (frameLock);
        if (centreRow.size() < (size_t) viewWidth)
            return std::pair { 255.0, 0 }; // no frame came
        const auto middle = (int) centreRow.size() / 2;
        double steps = 0.0;
        int low = 255, high = 0;
        for (int x = middle + x0; x < middle + x1; ++x)
        {
            steps += std::abs (centreRow[(size_t) x + 1] - centreRow[(size_t) x]);
            low = std::min (low, centreRow[(size_t) x]);
            high = std::max (high, centreRow[(size_t) x]);
        }
        return std::pair { steps / (x1 - x0), high - low };
    };
    const auto [farSteps, farRange] = look (10.0f, 86, 106); // the grooved band, 110 to 146 mm
    const auto [closeSteps, closeRange] = look (700.0f, -30, 30);
    EXPECT_LT (farSteps, 3.0) << "range " << farRange;
    EXPECT_GT (closeRange, 80) << "steps " << closeSteps;
    EXPECT_EQ (errors.load(), 0);
}

// The overlay is drawn in the frame itself (over the centre: the reticle's white mark), and
// frames keep coming while the message thread is busy: the render thread never waits for it.
TEST_F (RenderedMicroscope, OverlayIsPartOfTheFrameAndFramesComeWhileTheMessageThreadIsBusy)
{
    show();
    ASSERT_TRUE (pumpUntil ([&] { return microscope.framesRendered >= 2; }));
    microscope.reticle = 1;
    microscope.refreshOverlay();
    settle();
    const auto centre = lastCentre();
    EXPECT_GT (centre.getBrightness(), 0.9f) << centre.toDisplayString (false);

    const auto before = microscope.framesRendered.load();
    microscope.viewTilt.target = 1.0; // a glide of many frames
    microscope.requestFrame();
    // The message thread stays busy here, dispatching nothing, until the frames have come
    // (a generous bound for a loaded machine).
    const auto end = juce::Time::getMillisecondCounter() + 20000;
    while (microscope.framesRendered < before + 3 && juce::Time::getMillisecondCounter() < end)
        std::this_thread::yield();
    EXPECT_GE (microscope.framesRendered.load(), before + 3);
    settle();
    EXPECT_EQ (errors.load(), 0);
}

// Once the scene is built, a frame allocates nothing on the render thread outside the
// driver: the uniforms are set through locations found when their program linked.
TEST_F (RenderedMicroscope, FramesAllocateNothingOnceTheSceneIsBuilt)
{
#if ! GRAVORA_REALTIME_GUARD_COUNTS
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    std::optional<testsupport::RealtimeGuard> guard;
    std::vector<std::int64_t> allocations;
    std::atomic<bool> counting { false };
    microscope.frameStartHook = [&]
    {
        if (counting)
            guard.emplace();
    };
    microscope.frameHook = [&]
    {
        if (! guard)
            return;
        const auto counts = guard->stop();
        guard.reset();
        const std::lock_guard<std::mutex> lock (frameLock);
        allocations.push_back (testsupport::allocationsOutsideTheDriver (counts));
    };
    const auto drawing = drawUntilScopeEnds();
    microscope.discSizeIndex = 2;
    microscope.discRadius = 0.15f;
    microscope.reticle = 1;
    microscope.setGroovePoints (wobblingGroove(), 20000, 44100.0, 0.0);
    show();
    ASSERT_TRUE (pumpUntil ([&] { return microscope.framesRendered >= 2; }));
    microscope.updateView (false, true);
    microscope.waitForMeshes();
    settle();

    counting = true;
    microscope.viewTilt.target = 0.6;
    microscope.lightAzimuth.userValue = 80.0;
    microscope.updateView (true, false);
    settle();
    counting = false;
    {
        const std::lock_guard<std::mutex> lock (frameLock);
        ASSERT_GE (allocations.size(), 3u);
        for (size_t i = 0; i < allocations.size(); ++i)
            EXPECT_EQ (allocations[i], 0) << "frame " << i;
    }
}

TEST_F (RenderedMicroscope, FailedProgramIsReportedOnceAndKeepsItsPreviousBuild)
{
    microscope.shaderSources[(size_t) MicroscopeProgramLabel::textureShader] = "#vertex___\n#version 330\nvoid main() {}\n";
    show();
    ASSERT_TRUE (pumpUntil ([&] { return microscope.shaderFailure.isNotEmpty(); }));
    EXPECT_TRUE (microscope.shaderFailure.contains ("textureShader"));
    EXPECT_FALSE (microscope.programs[(size_t) MicroscopeProgramLabel::textureShader].isReady());
    EXPECT_TRUE (microscope.programs[(size_t) MicroscopeProgramLabel::grooveShader].isReady());

    // A rebuild whose groove text fails leaves the groove program in place.
    const auto* before = microscope.programs[(size_t) MicroscopeProgramLabel::grooveShader].program.get();
    microscope.shaderSources[(size_t) MicroscopeProgramLabel::grooveShader] = "#vertex___\nbroken\n#fragment___\nbroken\n";
    microscope.openGLContext.executeOnGLThread (
        [this] (juce::OpenGLContext& context)
        {
            const auto label = MicroscopeProgramLabel::grooveShader;
            juce::String log;
            EXPECT_FALSE (buildMicroscopeProgram (context, label, microscope.shaderSources[(size_t) label],
                                                  microscope.programs[(size_t) label], log));
        },
        true);
    EXPECT_EQ (microscope.programs[(size_t) MicroscopeProgramLabel::grooveShader].program.get(), before);

    // The message shows in the view.
    juce::Image image (juce::Image::ARGB, viewWidth, viewHeight, true);
    juce::Graphics g (image);
    microscope.paint (g);
    int lit = 0;
    for (int y = viewHeight - 60; y < viewHeight; ++y)
        for (int x = 0; x < viewWidth; ++x)
            lit += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
    EXPECT_GT (lit, 50);
}

// A driver that gives exactly a 3.2 core context compiles GLSL 1.50: every program builds
// from its texts lowered to that version as well.
TEST_F (RenderedMicroscope, ProgramsAlsoBuildAsVersion150)
{
    show();
    ASSERT_TRUE (pumpUntil ([&] { return microscope.framesRendered >= 2; }));
    microscope.openGLContext.executeOnGLThread ([] (juce::OpenGLContext& context)
    {
        for (int label = 0; label < microscopeProgramCount; ++label)
        {
            const auto source = embeddedShaderSource ((MicroscopeProgramLabel) label);
            const auto vertex = prepareShader (extractVertexShader (source), true);
            EXPECT_TRUE (vertex.startsWith ("#version 150\n"));
            juce::OpenGLShaderProgram program (context);
            EXPECT_TRUE (program.addVertexShader (vertex) && program.addFragmentShader (prepareShader (extractFragmentShader (source), true))
                         && program.link())
                << label << ": " << program.getLastError();
        }
    }, true);
}

// Closing the context releases every GL object there, while the context is current.
TEST_F (RenderedMicroscope, ShutdownReleasesEveryGLObject)
{
    show();
    ASSERT_TRUE (pumpUntil ([&] { return microscope.textures.complete(); }, 20000));
    microscope.openGLContext.detach();
    for (const auto& p : microscope.programs)
        EXPECT_FALSE (p.program || p.attributes || p.uniforms);
    for (const auto* mesh : { &microscope.grooveMesh, &microscope.discModelMesh, &microscope.discRimMesh, &microscope.discTopMesh,
                              &microscope.labelMesh, &microscope.spindleMesh, &microscope.backgroundMesh })
        EXPECT_EQ ((*mesh)->vertexBuffer + (*mesh)->indexBuffer, 0u);
    for (const auto* texture : { &microscope.textures.environmentMap, &microscope.textures.reflectivityMap,
                                 &microscope.textures.labelTexture })
        EXPECT_EQ (texture->textureId, 0u);
}

TEST_F (RenderedMicroscope, TexturesUploadPaddedAndReuseTheirName)
{
    show();
    ASSERT_TRUE (pumpUntil ([&] { return microscope.framesRendered >= 2; }));
    MicroscopeTexture texture;
    juce::Image image (juce::Image::RGB, 1000, 600, true);
    image.clear ({ 0, 0, 1000, 1 }, juce::Colour (0xffff0000)); // the top row
    std::vector<std::uint32_t> faceTexels;
    microscope.openGLContext.executeOnGLThread ([&] (juce::OpenGLContext&)
    {
        uploadTexture (texture, image, 0);
        const auto first = texture.textureId;
        uploadTexture (texture, image, 1);
        EXPECT_EQ (texture.textureId, first);
        faceTexels.resize (1024 * 1024);
        glGetTexImage (GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, GL_BGRA, GL_UNSIGNED_BYTE, faceTexels.data());
        deleteTexture (texture);
    }, true);
    EXPECT_EQ (texture.width, 0); // deleted
    ASSERT_EQ (faceTexels.size(), 1024u * 1024u);
    EXPECT_EQ (faceTexels[1023 * 1024 + 10], 0xffff0000u); // the image's top row, at the top
    EXPECT_EQ (faceTexels[424 * 1024 + 10], 0xff000000u);  // its bottom row
    EXPECT_EQ (faceTexels[423 * 1024 + 10] >> 24, 0u);     // below it: padding
}
