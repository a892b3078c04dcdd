/*
 * Drives the inspection page with triggered buttons, sliders, combo boxes and synthetic mouse
 * events. The effects are then looked up where they land: in the microscope, in the stored
 * settings, or in the calls a recording listener has noted. A triggered click is posted as a
 * message and not run on the spot, so messages have to be delivered before the result is checked.
 * Changes meant for drawing are also followed into the inputs of the microscope's next frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "InspectionPageTestSupport.h"
#include "support/SyntheticMouse.h"

using inspectiontest::PageFixture;
using inspectiontest::RecordingListener;

namespace
{
// Reads the top level of a menu without opening it. Ticks are appended to the given array, so a
// caller that reuses one must clear it first.
juce::StringArray menuTexts (const juce::PopupMenu& menu, juce::Array<bool>* ticks = nullptr)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        texts.add (it.getItem().text);
        if (ticks != nullptr)
            ticks->add (it.getItem().isTicked);
    }
    return texts;
}

// Four equal channels rising from 0 to 1, so the value read at a position is that position. At
// least two samples are needed, or the division is by zero.
juce::AudioBuffer<float> rampSeries (int samples)
{
    juce::AudioBuffer<float> series (4, samples);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < samples; ++i)
            series.setSample (c, i, (float) i / (float) (samples - 1));
    return series;
}
} // namespace

TEST (InspectionPageInteraction, ButtonsActOnTheMicroscopeTheSettingsAndTheEditor)
{
    PageFixture f;
    RecordingListener editor;
    f.page.addListener (&editor);
    inspectiontest::FakeHostPlayHead host (f.processor, true); // the Write toggles need a host that can be steered
    f.processor.juce::AudioProcessor::setPlayHead (&host);
    f.layOut (true, 1.0f);
    inspectiontest::deliverMessages();
    auto& p = f.page;
    auto& m = p.microscope;
    // The expected whole-disc zoom below is worked out from this radius.
    m.discRadius = 0.15f;
    const std::vector<CoarseModelPoint> model (10);
    m.setCoarseModelPoints (model);

    struct Case
    {
        const char* name;
        juce::Button& button;
        std::function<void()> check;
    };
    // The cases run in order and build on each other: zoom mode must be on before it can be turned
    // off, the dolly case remembers the 15 degrees chosen before it, and the last case stores the
    // zoom left by the whole-disc button.
    const Case cases[] = {
        { "wireframe", p.wireframeButton, [&] { EXPECT_TRUE (m.wireframe); } },
        { "zoom mode on", p.zoomModeButton, [&] {
             // Zoom and dolly mode exclude each other. In zoom mode the camera angle is held at 90
             // degrees and its slider is disabled.
             EXPECT_FALSE (p.dollyModeButton.getToggleState());
             EXPECT_FALSE (m.dollyMode);
             EXPECT_FALSE (p.camAngleSlider.isEnabled());
             EXPECT_EQ (p.camAngleSlider.getValue(), 90.0);
         } },
        { "zoom mode off", p.zoomModeButton, [&] {
             EXPECT_TRUE (p.dollyModeButton.getToggleState());
             EXPECT_TRUE (m.dollyMode);
             EXPECT_TRUE (p.camAngleSlider.isEnabled());
         } },
        { "15 degrees", p.viewAngle15Button, [&] {
             EXPECT_EQ (p.camAngleSlider.getValue(), 15.0);
             // The tilt is the camera angle less 90 degrees, in radians: 15 - 90 = -75 degrees.
             EXPECT_NEAR (m.viewTilt.target, -75.0 * juce::MathConstants<double>::pi / 180.0, 1e-6);
         } },
        { "dolly off", p.dollyModeButton, [&] {
             EXPECT_TRUE (p.zoomModeButton.getToggleState());
             EXPECT_EQ (p.camAngleSlider.getValue(), 90.0);
             // The slider has gone to 90, but the user's own angle is kept aside for the return to
             // dolly mode and for the settings.
             EXPECT_EQ (p.rememberedCameraAngle, 15.0f);
         } },
        { "III", p.viewZoomThreeButton, [&] { EXPECT_EQ (m.zoom, 700.0f); } },
        { "whole disc", p.viewZoomDiscButton, [&] { EXPECT_NEAR (m.zoom, 479.0f / (302.0f * 0.15f), 1e-3f); } },
        { "read groove", p.playheadReadGrooveButton, [&] { EXPECT_EQ (f.storedSetting ("microscopeView", "readGroove"), "1"); } },
        { "write groove", p.playheadWriteGrooveButton, [&] { EXPECT_EQ (f.storedSetting ("microscopeView", "writeGroove"), "1"); } },
        { "read coarse", p.playheadReadCoarseButton, [&] { EXPECT_EQ (f.storedSetting ("discModelView", "readCoarse"), "0"); } },
        { "write coarse", p.playheadWriteCoarseButton, [&] { EXPECT_EQ (f.storedSetting ("discModelView", "writeCoarse"), "1"); } },
        { "refresh", p.coarseModelRefreshButton, [&] { EXPECT_EQ (editor.calls, juce::StringArray ("refresh")); } },
        { "back to lathe", p.backToLatheButton, [&] {
             EXPECT_EQ (editor.calls, juce::StringArray ("backToLathe"));
             // The whole-disc button left the zoom at 479 / (302 * 0.15), about 10.574.
             EXPECT_EQ (f.storedSetting ("microscopeView", "viewZoom"), "10.574");
             // The remembered angle is stored, not the 90 the slider shows in zoom mode.
             EXPECT_EQ (f.storedSetting ("microscopeView", "viewAngle"), "15");
         } },
    };
    // Starts switched on, so the click turns it off and stores "0", while the other play head
    // toggles go on and store "1".
    p.playheadReadCoarseButton.setToggleState (true, juce::dontSendNotification);
    for (const auto& c : cases)
    {
        // Each check then sees only the calls made by its own button.
        editor.calls.clear();
        c.button.triggerClick();
        inspectiontest::deliverMessages();
        SCOPED_TRACE (c.name);
        c.check();
        // Whatever a button changed in the microscope reached its next frame.
        const auto& frame = inspectiontest::nextFrameInputs (m);
        EXPECT_EQ (frame.wireframe, m.wireframe);
        EXPECT_EQ (frame.dollyMode, m.dollyMode);
        EXPECT_EQ (frame.zoom, m.zoom);
        EXPECT_EQ (frame.targets[MicroscopeInputs::viewTilt].target, m.viewTilt.target);
    }

    editor.calls.clear();
    // With true, the text box announces the change as typing would.
    p.projectNameEditor.setText ("Side two", true);
    inspectiontest::deliverMessages();
    EXPECT_EQ (editor.calls, juce::StringArray ("projectName"));
    // The host is declared after the fixture and destroyed before it, so the processor must let go
    // of it here.
    f.processor.juce::AudioProcessor::setPlayHead (nullptr);
}

TEST (InspectionPageInteraction, ZoomsAreClampedToTheMicroscopesRange)
{
    PageFixture f;
    f.layOut (true, 1.0f);
    auto& m = f.page.microscope;
    struct Case
    {
        double slider;
        float zoom;
    };
    // Values within the range pass unchanged, both limits included.
    for (const auto& c : { Case { 5000.0, 5000.0f }, Case { 16384.0, 16384.0f }, Case { 10.0, 10.0f } })
    {
        f.page.viewZoomSlider.setValue (c.slider, juce::sendNotificationSync);
        EXPECT_EQ (m.zoom, c.zoom);
    }
    // The formula would give 479 / (302 * 0.000001), about 1.59 million, so the upper limit
    // applies.
    m.discRadius = 1e-6f; // a disc this small cannot be magnified enough
    f.page.viewZoomDiscButton.triggerClick();
    inspectiontest::deliverMessages();
    EXPECT_EQ (m.zoom, 16384.0f);
    m.discRadius = 0.0f; // no disc known: the button leaves the zoom alone
    f.page.viewZoomDiscButton.triggerClick();
    inspectiontest::deliverMessages();
    EXPECT_EQ (m.zoom, 16384.0f);
    f.page.viewZoomOneButton.triggerClick();
    inspectiontest::deliverMessages();
    EXPECT_TRUE (m.zoom >= 10.0f && m.zoom <= 16384.0f);
}

TEST (InspectionPageInteraction, PrerollMenuNamesRevolutionsAtTheDiscSpeedAndItsAnswerIsStored)
{
    PageFixture f;
    f.page.setMicroscopeMode (true);
    juce::Array<bool> ticks;
    // At 33 1/3 rpm one revolution takes 60 / 33.33 = 1.8 seconds, and each entry is a multiple of
    // that.
    EXPECT_EQ (menuTexts (f.page.makePrerollMenu(), &ticks),
               juce::StringArray ({ "No pre-roll", "Pre-roll 1 revolution (1.8 seconds)", "Pre-roll 2 revolutions (3.6 seconds)",
                                    "Pre-roll 3 revolutions (5.4 seconds)", "Pre-roll 4 revolutions (7.2 seconds)" }));
    EXPECT_EQ (ticks, juce::Array<bool> ({ true, false, false, false, false }));

    // JUCE reports 0 for a menu closed without a choice, so nothing may change. Other ids are the
    // number of revolutions plus one: 3 means two revolutions.
    InspectionPage::prerollMenuCallback (0, &f.page);
    EXPECT_EQ (f.page.prerollRevolutions[1], 0.0);
    InspectionPage::prerollMenuCallback (3, &f.page);
    EXPECT_EQ (f.page.prerollRevolutions[1], 2.0);
    EXPECT_EQ (f.storedSetting ("microscopeView", "prerollGroove"), "2");

    f.setParameter (ProductParameters::DiscSpeedRPM, 1.0); // 45 rpm
    f.page.setMicroscopeMode (false);
    InspectionPage::prerollMenuCallback (2, &f.page);
    // The two modes keep separate pre-rolls, index 1 for the microscope and 0 for the disc model,
    // each stored in its own settings group.
    EXPECT_EQ (f.page.prerollRevolutions[0], 1.0);
    EXPECT_EQ (f.storedSetting ("discModelView", "prerollCoarse"), "1");
    ticks.clear();
    const auto texts = menuTexts (f.page.makePrerollMenu(), &ticks);
    // At 45 rpm a revolution takes 60 / 45 = 1.33 seconds, shown with one decimal. The tick has
    // moved to the value stored for this mode.
    EXPECT_EQ (texts[1], "Pre-roll 1 revolution (1.3 seconds)");
    EXPECT_EQ (ticks, juce::Array<bool> ({ false, true, false, false, false }));
}

TEST (InspectionPageInteraction, RightClicksAndThePagesBareBackground)
{
    PageFixture f;
    RecordingListener editor;
    f.page.addListener (&editor);
    f.layOut (true, 1.0f);

    const auto right = juce::ModifierKeys::rightButtonModifier;
    f.page.mouseDown (testsupport::mouseEvent (f.page, f.page.markerLabel.getBounds().getCentre().toFloat(), right));
    EXPECT_EQ (editor.calls, juce::StringArray ("contextMenu"));
    // A plain click at the same spot must not ask for the menu, so the second call in the list
    // comes from the microscope.
    f.page.mouseDown (testsupport::mouseEvent (f.page, f.page.markerLabel.getBounds().getCentre().toFloat()));
    f.page.microscopeMouseDown (testsupport::mouseEvent (f.page.microscope, { 10.0f, 10.0f }, right));
    EXPECT_EQ (editor.calls, juce::StringArray ({ "contextMenu", "contextMenu" }));

    // A plain press in the microscope notes its height, 123, as the anchor of a drag.
    f.page.microscopeMouseDown (testsupport::mouseEvent (f.page.microscope, { 10.0f, 123.0f }));
    EXPECT_EQ (f.page.dragAnchorY, 123);

    // When hitTest returns false, JUCE treats the point as outside the page, and the mouse goes to
    // whatever lies behind.
    EXPECT_FALSE (f.page.hitTest (1090, 480)) << "between the children";
    EXPECT_TRUE (f.page.hitTest (100, 100));
    EXPECT_TRUE (f.page.hitTest (f.page.playheadSyncLabel.getX() + 5, f.page.playheadSyncLabel.getY() + 5));
}

TEST (InspectionPageInteraction, HistogramHoverReadsTheSeriesValueInTheUnitsShown)
{
    PageFixture f;
    f.layOut (false, 1.0f);
    // With a window of its own the page counts as showing in JUCE; it is removed again at the end.
    f.page.addToDesktop (0);
    f.page.setVisible (true);
    // The factors turn the 0 to 1 series into metres or metres per second. In the middle,
    // excursion is 0.5 * 100e-6 m = 50 um, or 1.97 mil, and velocity is 0.5 * 0.5 = 0.25 m/s,
    // shown as 25.0 cm/s even with imperial units.
    f.page.seriesFactor = { 100e-6f, 1.0f, 0.5f, 1.0f };
    f.page.setSeriesData (rampSeries (100), 195.0, 0.0);
    inspectiontest::deliverMessages();

    struct Case
    {
        juce::Button& series;
        bool imperial;
        juce::String text;
    };
    const Case cases[] = {
        { f.page.excursionButton, false, juce::String (juce::CharPointer_UTF8 ("50.0 \xce\xbcm")) },
        { f.page.excursionButton, true, "1.97 mil" },
        { f.page.velocityButton, true, "25.0 cm/s" },
    };
    for (const auto& c : cases)
    {
        c.series.setToggleState (true, juce::sendNotification);
        f.page.setImperialUnits (c.imperial);
        const auto& h = f.page.histogram.getBounds();
        f.page.mouseMove (testsupport::mouseEvent (f.page, { (float) h.getCentreX(), (float) h.getCentreY() }, {}));
        EXPECT_TRUE (f.page.histogramValueLabel.isVisible());
        EXPECT_TRUE (f.page.histogramMarker.hoverVisible);
        EXPECT_NEAR (f.page.histogramMarker.hoverPosition, 0.5f, 1e-6f);
        // The middle falls between samples 49 and 50 of 100. Either one alone would read 49.5 or
        // 50.5 um, so 50.0 needs a value taken between them.
        EXPECT_EQ (f.page.histogramValueLabel.getText(), c.text);
    }
    // Off the histogram, the label and the marker must both disappear.
    f.page.mouseMove (testsupport::mouseEvent (f.page, { 5.0f, 5.0f }, {}));
    EXPECT_FALSE (f.page.histogramValueLabel.isVisible());
    EXPECT_FALSE (f.page.histogramMarker.hoverVisible);
    f.page.removeFromDesktop();
}

TEST (InspectionPageInteraction, LightMeshAndReticleReachTheMicroscope)
{
    PageFixture f;
    f.layOut (true, 1.0f);
    auto& m = f.page.microscope;
    const GroovePoints points (10);
    m.setGroovePoints (points, points.size(), 1000.0, 0.0);

    f.page.lightIllustration.setColourIndex (2);
    inspectiontest::deliverMessages();
    // Called for its effect: taking the frame's inputs brings the new colours into the render
    // state read below.
    inspectiontest::nextFrameInputs (m);
    const juce::Colour preset (0xff6db0f1);
    for (const auto& light : { m.renderState.lights[0], m.renderState.lights[1] })
    {
        EXPECT_FLOAT_EQ (light.specular[0], preset.getFloatRed());
        EXPECT_FLOAT_EQ (light.specular[1], preset.getFloatGreen());
        EXPECT_FLOAT_EQ (light.specular[2], preset.getFloatBlue());
    }

    f.page.meshQualityCombo.setSelectedId (3, juce::sendNotificationSync);
    // JUCE reserves combo id 0 for no selection, so ids start at 1 and the third entry means
    // detail 2. The reticle below uses its id unchanged.
    EXPECT_EQ (m.meshDetail, 2);

    f.page.markerCombo.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (m.reticle, 2);

    f.page.lightAngleSlider.setValue (30.0, juce::sendNotificationSync);
    // The slider's 30 becomes 60 in both the picture and the microscope, so the two must stay in
    // step.
    EXPECT_EQ (f.page.lightIllustration.lightAngle, 60.0f);
    EXPECT_EQ (m.lightAzimuth.userValue, 60.0);
}
