// The microscope's OpenGL thread: context start and end, and the frame.

#include "product/microscope/MicroscopeComponent.h"
#include "product/microscope/MicroscopeMeshBuilders.h"
#include "product/microscope/MicroscopeScene.h"

using namespace juce::gl;

namespace
{
using U = MicroscopeUniform;

// The most frames a glide asks for by itself, and the longest it waits for its next one.
constexpr double glideFramesPerSecond = 30.0, longestGlideWaitMs = 50.0;

// The programs in the order a context builds them: first those every frame draws with,
// then the room's and the label's, which wait for their pictures, then those of the other
// modes.
constexpr MicroscopeProgramLabel programsByNeed[] = { MicroscopeProgramLabel::grooveShader,      MicroscopeProgramLabel::overlayShader,
                                                      MicroscopeProgramLabel::backgroundShader,  MicroscopeProgramLabel::textureShader,
                                                      MicroscopeProgramLabel::coarseModelShader, MicroscopeProgramLabel::wireframeShader };

const char* const programNames[] = { "grooveShader", "wireframeShader", "backgroundShader", "textureShader", "coarseModelShader",
                                     "overlayShader" };

void setLightPositions (const MicroscopeUniforms& u, const std::array<std::array<float, 3>, 4>& positions)
{
    for (int i = 0; i < 4; ++i)
        u.set (forLight (U::lightPos, i), positions[(size_t) i][0], positions[(size_t) i][1], positions[(size_t) i][2]);
}

void setColourUniform (const MicroscopeUniforms& u, MicroscopeUniform uniform, juce::uint32 argb)
{
    const juce::Colour c (argb);
    u.set (uniform, c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue());
}
} // namespace

void MicroscopeComponent::initialise()
{
    for (auto* mesh : { &grooveMesh, &discModelMesh, &discRimMesh, &discTopMesh, &labelMesh, &spindleMesh, &backgroundMesh })
        (*mesh)->createBuffers();
    // The disc model drawn before the view was hidden comes back as it was.
    discModelMesh->uploadDrawn();
    renderState.lights[2] = renderState.lights[3] = MicroscopeScene::fillLight();
    renderState.materials[1] = MicroscopeScene::labelMaterial();
    renderState.materials[3] = MicroscopeScene::backgroundMaterial();
    sceneShown = false;
    programTried.fill (false);
    for (const auto label : { programsByNeed[0], programsByNeed[1] })
        buildProgram (label);

    takeFrameInputs();
    renderState.sceneLost();
    renderState.applySmoothingConstants();
    renderState.setCameraTargets();
    renderState.snapToTargets();
    openGLContext.triggerRepaint();
    skipNextFrame = true;

    // The view reads the display and the component's bounds: that is the message thread's.
    juce::MessageManager::callAsync ([safe = self]
                                     {
                                         if (auto* microscope = safe.getComponent())
                                             microscope->updateView (true, microscope->needsMesh());
                                     });
}

void MicroscopeComponent::buildProgram (MicroscopeProgramLabel label)
{
    const auto i = (size_t) label;
    programTried[i] = true;
    juce::String log;
    if (! buildMicroscopeProgram (openGLContext, label, shaderSources[i], programs[i], log))
        reportShaderFailure (programNames[i], log);
}

MicroscopeProgram& MicroscopeComponent::programForFrame (MicroscopeProgramLabel label)
{
    if (! programTried[(size_t) label])
        buildProgram (label);
    return program (label);
}

bool MicroscopeComponent::buildNextProgram()
{
    for (const auto label : programsByNeed)
    {
        if (! programTried[(size_t) label])
        {
            buildProgram (label);
            return true;
        }
    }
    return false;
}

void MicroscopeComponent::reportShaderFailure (const juce::String& label, const juce::String& log)
{
    // Once per component: the first failure is shown in the view and logged.
    if (shaderFailurePosted.exchange (true))
        return;
    const auto text = "The 3D view cannot be drawn: the graphics driver refused the program " + label + ".\n"
                      + log.trim().upToFirstOccurrenceOf ("\n", false, false);
    juce::Logger::writeToLog (text + "\n" + log);
    juce::MessageManager::callAsync ([safe = self, text]
                                     {
                                         if (auto* microscope = safe.getComponent())
                                         {
                                             microscope->shaderFailure = text;
                                             microscope->refreshOverlay();
                                         }
                                     });
}

void MicroscopeComponent::shutdown()
{
    releaseGLObjects();
    grooveMeshBuilt = false;
}

void MicroscopeComponent::releaseGLObjects()
{
    for (auto& p : programs)
        p.release();
    for (auto* mesh : { &grooveMesh, &discModelMesh, &discRimMesh, &discTopMesh, &labelMesh, &spindleMesh, &backgroundMesh })
        (*mesh)->releaseBuffers();
    textures.release();
    overlay.release();
}

void MicroscopeComponent::uploadLightUniforms (int light, int programKind)
{
    const MicroscopeProgramLabel labels[] = { MicroscopeProgramLabel::grooveShader, MicroscopeProgramLabel::backgroundShader,
                                              MicroscopeProgramLabel::textureShader };
    if (light < 0 || light > 3 || programKind < 0 || programKind > 2 || ! program (labels[programKind]).isReady())
        return;
    const auto& u = *program (labels[programKind]).uniforms;
    const auto& record = renderState.lights[(size_t) light];
    const auto scale = MicroscopeScene::lightColourScale (light, renderState.inputs.grooveMode && renderState.inputs.wireframe);
    const auto setScaled = [&] (MicroscopeUniform first, const std::array<float, 3>& c)
    { u.set (forLight (first, light), c[0] * scale, c[1] * scale, c[2] * scale); };
    setScaled (U::lightAmbientColour, record.ambient);
    setScaled (U::lightDiffuseColour, record.diffuse);
    setScaled (U::lightSpecularColour, record.specular);
    u.set (forLight (U::lightMaxDistance, light), record.maxDistance);
}

void MicroscopeComponent::uploadMaterialUniforms (int material, int programKind)
{
    const MicroscopeProgramLabel labels[] = { MicroscopeProgramLabel::grooveShader, MicroscopeProgramLabel::backgroundShader,
                                              MicroscopeProgramLabel::textureShader };
    if (material < 0 || material > 3 || programKind < 0 || programKind > 2 || ! program (labels[programKind]).isReady())
        return;
    const auto& u = *program (labels[programKind]).uniforms;
    const auto& m = renderState.materials[(size_t) material];
    u.set (U::materialAmbientColour, m.ambient[0], m.ambient[1], m.ambient[2]);
    u.set (U::materialDiffuseColour, m.diffuse[0], m.diffuse[1], m.diffuse[2]);
    u.set (U::materialSpecularColour, m.specular[0], m.specular[1], m.specular[2]);
    u.set (U::materialShininess, m.shininess);
    if (programKind == 0)
    {
        u.set (U::materialReflectivity, m.reflectivity);
        u.set (U::lightRimAmount, m.rimAmount);
        u.set (U::lightRimThres, m.rimThreshold);
        u.set (U::lightRimColour, m.rimColour[0], m.rimColour[1], m.rimColour[2]);
    }
}

void MicroscopeComponent::drawMesh (MicroscopeMesh& mesh, Attributes& attributes)
{
    mesh.bindForDrawing();
    attributes.enable (openGLContext);
    glDrawElements (GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    attributes.disable (openGLContext);
}

void MicroscopeComponent::waitForGlideFrame()
{
    const auto wait = glideFrameDueMs - juce::Time::getMillisecondCounterHiRes();
    glideFrameDueMs = 0.0;
    if (wait > 0.0)
        inputChannel.waitForPublication (inputsTaken, std::chrono::steady_clock::now()
                                                          + std::chrono::microseconds ((std::int64_t) (wait * 1000.0)));
}

void MicroscopeComponent::render()
{
    waitForGlideFrame();
    if (frameStartHook != nullptr)
        frameStartHook();
    ++framesRendered;
    takeFrameInputs();
    const auto& in = renderState.inputs;
    const auto scale = (float) openGLContext.getRenderingScale();
    glViewport (0, 0, juce::roundToInt ((float) in.width * scale), juce::roundToInt ((float) in.height * scale));
    glClearColor (0.13725491f, 0.13725491f, 0.13725491f, 0.0f);
    glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (skipNextFrame.exchange (false))
        openGLContext.triggerRepaint();
    else if (in.width > 0 && in.height > 0)
        drawFrame();

    // The frame is drawn here, not in JUCE's buffer swap, which holds the X display lock: a
    // software driver would draw inside the swap and keep every X call of the message thread
    // (any repaint, any event) waiting for the whole frame.
    glFinish();
    if (frameHook != nullptr)
        frameHook();
}

void MicroscopeComponent::drawFrame()
{
    using R = MicroscopeInputs;
    const auto& in = renderState.inputs;
    // Once the scene has shown, each frame uploads one texture and builds one program left
    // to build, so the first frame need not wait for them.
    const auto programsLeft = sceneShown && buildNextProgram();
    if (sceneShown)
        textures.uploadNext (*pictures);
    const auto now = juce::Time::getMillisecondCounterHiRes();
    if (smoothingStartMs == 0.0)
        smoothingStartMs = now;
    // A glide from rest starts with one reference frame's step; later steps cover the time
    // since the frame before (a stalled frame at most a quarter of a second).
    const auto elapsed = gliding ? std::min (now - lastStepMs, 250.0) / 1000.0 : 1.0 / EasedValue::referenceFrameRate;
    lastStepMs = now;
    renderState.step (std::min (now - smoothingStartMs, 1000.0) / 1000.0, elapsed);
    renderState.arriveWithin ((double) in.width * openGLContext.getRenderingScale());

    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const GLenum capability : std::initializer_list<GLenum> { GL_MULTISAMPLE, GL_LINE_SMOOTH, GL_DITHER, GL_DEPTH_TEST })
        glEnable (capability);

    if (renderState.takeDataChange())
    {
        MicroscopeScene::buildBackgroundMesh (backgroundMesh->standard);
        backgroundMesh->swapAndUpload();
        MicroscopeScene::buildSpindleMesh (spindleMesh->standard);
        spindleMesh->swapAndUpload();
        MicroscopeScene::buildLabelMesh (labelMesh->textured);
        labelMesh->takeAndUploadTextured();
        buildDiscRimMesh (discRimMesh->standard, in.discRadius);
        discRimMesh->swapAndUpload();
        MicroscopeScene::buildDiscTopMesh (discTopMesh->standard, in.discRadius);
        discTopMesh->swapAndUpload();
    }

    const auto value = [this] (R::Record r) { return (float) renderState.record (r).current; };
    const auto a = value (R::viewCentreRadius), b = value (R::discRotation), c = value (R::viewTilt),
               d = value (R::cameraDistance), e = value (R::lensZoom);
    const auto w = (float) in.width * (float) openGLContext.getRenderingScale();
    const auto h = (float) in.height * (float) openGLContext.getRenderingScale();
    const auto lights = MicroscopeScene::lightPositions (a, c, value (R::lightAzimuth), value (R::lightHeight), in.grooveMode);
    const auto model = MicroscopeMatrix::rotationZ (b);
    const auto view = MicroscopeScene::viewMatrix (a, c, d);
    const auto projection = MicroscopeScene::projectionMatrix (e, (float) in.width, (float) in.height);
    const auto camera = MicroscopeScene::cameraPosition (a, c, d);
    // The normal matrix is the inverse of the model-view matrix; normals need its transpose
    // (for rotations, the rotation itself), so it is uploaded transposed.
    const auto normals = computeNormalMatrix (true);
    renderState.setCameraTargets();

    const auto setMatrices = [&] (const MicroscopeUniforms& u, const MicroscopeMatrix& m, const MicroscopeMatrix& n)
    {
        u.setMatrix (U::projectionMatrix, projection.m.data());
        u.setMatrix (U::viewMatrix, view.m.data());
        u.setMatrix (U::modelMatrix, m.m.data());
        u.setMatrix (U::normalMatrix, n.m.data(), true);
        u.set (U::cameraPos, camera[0], camera[1], camera[2]);
        u.set (U::resolution, w, h);
        setLightPositions (u, lights);
    };
    const auto allLights = [this] (int kind)
    {
        for (int light = 0; light < 4; ++light)
            uploadLightUniforms (light, kind);
    };
    const auto bindCube = [] (int unit, const MicroscopeTexture& texture)
    {
        glActiveTexture ((GLenum) ((int) GL_TEXTURE0 + unit));
        glBindTexture (GL_TEXTURE_CUBE_MAP, texture.textureId);
    };

    auto& groove = programForFrame (MicroscopeProgramLabel::grooveShader);
    glEnable (GL_CULL_FACE);
    glPolygonMode (GL_FRONT_AND_BACK, GL_FILL);

    // The disc's rim and top and the label are opaque and lie each over the last; drawn
    // first, writing depth, they keep the room's shading from the pixels they cover, which
    // at a close view are all of them. Nothing else tests against their depth: the room
    // lies behind everything in it.
    glDepthFunc (GL_ALWAYS);
    // 1: the disc's rim and top.
    if (groove.isReady())
    {
        groove.program->use();
        bindCube (0, textures.environmentMap);
        groove.uniforms->set (U::isGroove, 0.0f, 0.0f);
        setMatrices (*groove.uniforms, model, normals);
        renderState.materials[0].rimThreshold = 0.988f;
        renderState.materials[0].rimAmount = 0.02f;
        uploadMaterialUniforms (0, 0);
        allLights (0);
        drawMesh (*discRimMesh, *groove.attributes);
        drawMesh (*discTopMesh, *groove.attributes);
        glBindTexture (GL_TEXTURE_2D, 0);
    }

    // 2: the label, once its picture is in (a frame before shows the disc's top there).
    if (auto& p = program (MicroscopeProgramLabel::textureShader); textures.labelTexture.textureId != 0 && p.isReady())
    {
        p.program->use();
        uploadMaterialUniforms (1, 2);
        allLights (2);
        setMatrices (*p.uniforms, model, normals);
        p.uniforms->setInt (U::materialTex, 0);
        glActiveTexture (GL_TEXTURE0);
        glBindTexture (GL_TEXTURE_2D, textures.labelTexture.textureId);
        drawMesh (*labelMesh, *p.attributes);
        glBindTexture (GL_TEXTURE_2D, 0);
    }
    // 3: the room, behind them, once its pictures are in (the reflectivity map follows the
    // environment map; frames before show the clear colour there).
    glDepthFunc (GL_LESS);
    if (auto& p = program (MicroscopeProgramLabel::backgroundShader); textures.reflectivityMap.textureId != 0 && p.isReady())
    {
        p.program->use();
        p.uniforms->setInt (U::materialTex, 0);
        p.uniforms->setInt (U::reflectivityTex, 1);
        bindCube (0, textures.environmentMap);
        bindCube (1, textures.reflectivityMap);
        setMatrices (*p.uniforms, MicroscopeMatrix::scale (1.2f), computeNormalMatrix (false));
        allLights (1);
        uploadMaterialUniforms (3, 1);
        drawMesh (*backgroundMesh, *p.attributes);
        glBindTexture (GL_TEXTURE_2D, 0);
        glActiveTexture (GL_TEXTURE0);
    }
    glClear (GL_DEPTH_BUFFER_BIT);
    glEnable (GL_DEPTH_TEST);

    // 4: the disc model, or the groove as wires or as a lit ribbon.
    if (! in.grooveMode)
    {
        // A groove let go while the disc model shows leaves the driver now.
        grooveMesh->swapAndUpload();
        if (auto& p = programForFrame (MicroscopeProgramLabel::coarseModelShader); p.isReady())
        {
            glEnable (GL_CULL_FACE);
            p.program->use();
            glPolygonMode (GL_FRONT_AND_BACK, GL_FILL);
            if (in.heatMapMode >= 0 && in.heatMapMode <= 3)
            {
                const auto& zone = in.zones[(size_t) in.heatMapMode];
                p.uniforms->setInt (U::coarseViewMode, in.heatMapMode);
                p.uniforms->set (U::coldHotThesholds, zone.thresholds[0], zone.thresholds[1], zone.thresholds[2], zone.thresholds[3]);
                setColourUniform (*p.uniforms, U::coldColour, zone.cold);
                setColourUniform (*p.uniforms, U::normalColour, zone.normal);
                setColourUniform (*p.uniforms, U::hotColour, zone.hot);
            }
            p.uniforms->set (U::resolution, w, h);
            p.uniforms->setMatrix (U::modelMatrix, model.m.data());
            p.uniforms->setMatrix (U::projectionMatrix, projection.m.data());
            p.uniforms->setMatrix (U::viewMatrix, view.m.data());
            drawMesh (*discModelMesh, *p.attributes);
        }
    }
    else if (in.wireframe)
    {
        if (auto& p = programForFrame (MicroscopeProgramLabel::wireframeShader); p.isReady())
        {
            p.program->use();
            glDisable (GL_CULL_FACE);
            glPolygonMode (GL_FRONT_AND_BACK, GL_LINE);
            glLineWidth (1.0f);
            p.uniforms->setMatrix (U::modelMatrix, model.m.data());
            p.uniforms->setMatrix (U::projectionMatrix, projection.m.data());
            p.uniforms->setMatrix (U::viewMatrix, view.m.data());
            p.uniforms->set (U::resolution, w, h);
            drawMesh (*grooveMesh, *p.attributes);
        }
        glPolygonMode (GL_FRONT_AND_BACK, GL_FILL);
    }
    else if (groove.isReady())
    {
        groove.program->use();
        glDisable (GL_CULL_FACE);
        glPolygonMode (GL_FRONT_AND_BACK, GL_FILL);
        bindCube (0, textures.environmentMap);
        groove.uniforms->setMatrix (U::modelMatrix, model.m.data());
        groove.uniforms->setMatrix (U::normalMatrix, normals.m.data(), true);
        groove.uniforms->set (U::isGroove, c > 0.0f ? 2.0f : 1.0f, in.magnification);
        renderState.materials[0].reflectivity = 0.05f;
        renderState.materials[0].rimThreshold = 0.9f;
        renderState.materials[0].rimAmount = 0.05f;
        uploadMaterialUniforms (0, 0);
        setLightPositions (*groove.uniforms, lights);
        allLights (0);
        drawMesh (*grooveMesh, *groove.attributes);
        groove.uniforms->set (U::isGroove, 0.0f, 0.0f);
        glBindTexture (GL_TEXTURE_2D, 0);
    }

    // 5: the spindle.
    if (groove.isReady())
    {
        groove.program->use();
        glEnable (GL_CULL_FACE);
        glPolygonMode (GL_FRONT_AND_BACK, GL_FILL);
        bindCube (0, textures.environmentMap);
        groove.uniforms->setMatrix (U::modelMatrix, model.m.data());
        groove.uniforms->setMatrix (U::normalMatrix, normals.m.data(), true);
        uploadMaterialUniforms (2, 0);
        drawMesh (*spindleMesh, *groove.attributes);
    }

    overlay.draw (programForFrame (MicroscopeProgramLabel::overlayShader));

    glDisable (GL_CULL_FACE);
    glPolygonMode (GL_FRONT_AND_BACK, GL_FILL);
    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, 0);

    // The pictures are decoded once the scene has shown, so that decoding them does not
    // hold up its first frame; each decoded picture asks for a frame, which uploads the
    // next texture once its pictures are in.
    if (! sceneShown)
        pictures->decodeInBackground ([safe = self] { askForFrame (safe); });
    sceneShown = true;
    gliding = renderState.checkMotion();
    // A glide's next frame comes once it has moved about a pixel, at most 30 times a second
    // (the message thread's requests come at once); software GL draws each frame with every
    // core it has.
    if (gliding)
    {
        const auto pixels = renderState.lastStepPixels();
        const auto msPerPixel = pixels > 0.0 ? 1000.0 * elapsed / pixels : longestGlideWaitMs;
        glideFrameDueMs = now + juce::jlimit (1000.0 / glideFramesPerSecond, longestGlideWaitMs, msPerPixel);
    }
    if (gliding || programsLeft || textures.nextIsReady (*pictures))
        openGLContext.triggerRepaint();
    else
    {
        restingInputs = inputsTaken;
        lastRestingFrame = framesRendered.load();
    }
}
