/*
 * Checks how the inspection page takes its view state from the settings store and hands it back. A
 * test puts texts in a temporary settings folder, calls setMicroscopeMode, which sets off the
 * restore for that mode, lets the message loop run and then reads the page's widgets. The texts
 * have to be stored before that call, but may be stored after the page is constructed. The last
 * test keeps one processor while pages come and go, so what a closed page wrote is what the next
 * one reads.
 */
#include <gtest/gtest.h>

#include <memory>

#include "InspectionPageTestSupport.h"

using inspectiontest::PageFixture;

TEST (InspectionPageViewState, AnEmptySettingsFileGivesEachModesDefaults)
{
    PageFixture f;
    auto& p = f.page;
    p.setMicroscopeMode (true);
    inspectiontest::deliverMessages();
    EXPECT_EQ (p.microscope.zoom, 32.0f);
    EXPECT_EQ (p.camAngleSlider.getValue(), 90.0);
    EXPECT_TRUE (p.dollyModeButton.getToggleState());
    EXPECT_FALSE (p.zoomModeButton.getToggleState());
    EXPECT_EQ (p.markerCombo.getSelectedId(), 1);
    EXPECT_EQ (p.lightAngleSlider.getValue(), 40.0);
    EXPECT_EQ (p.lightIllustration.colourIndex, 0);
    EXPECT_FALSE (p.wireframeButton.getToggleState());
    EXPECT_EQ (p.meshQualityCombo.getSelectedId(), 1);
    EXPECT_FALSE (p.playheadReadGrooveButton.getToggleState());
    EXPECT_FALSE (p.playheadWriteGrooveButton.getToggleState());
    // Index 1 is the groove slot: a stored prerollGroove lands in the same element.
    EXPECT_EQ (p.prerollRevolutions[1], 0.0);
    EXPECT_EQ (p.selectedSeries(), InspectionPage::excursionSeries);
    EXPECT_TRUE (p.viewStateRestored);

    // The same page now goes to the other mode. The marker combo serves both, so its change from 1
    // to 2 shows that the coarse mode brings its own default.
    p.setMicroscopeMode (false);
    inspectiontest::deliverMessages();
    EXPECT_EQ (p.markerCombo.getSelectedId(), 2);
    EXPECT_TRUE (p.playheadReadCoarseButton.getToggleState());
    EXPECT_FALSE (p.playheadWriteCoarseButton.getToggleState());
    EXPECT_FALSE (p.playheadWriteCoarseButton.isEnabled()) << "this host's transport cannot be driven";
}

TEST (InspectionPageViewState, StoredTextsAreReadWithClampsAndExactFlags)
{
    struct Case
    {
        const char* key;
        const char* text;
        std::function<void (InspectionPage&)> check;
    };
    // Numbers out of range are clamped: zoom 100000 becomes 16384 and 5 becomes 10, light colour 9
    // becomes 2. The heat map mode is not clamped, so 7 selects no series and gives -1. Flags
    // compare the exact text: "1.0" is not "1" and turns off the dolly mode that is on by default.
    const Case cases[] = {
        { "viewZoom", "100000", [] (InspectionPage& p) { EXPECT_EQ (p.microscope.zoom, 16384.0f); } },
        { "viewZoom", "5", [] (InspectionPage& p) { EXPECT_EQ (p.microscope.zoom, 10.0f); } },
        { "viewMagMode", "1.0", [] (InspectionPage& p) { EXPECT_FALSE (p.dollyModeButton.getToggleState()); } },
        { "markers", "abc", [] (InspectionPage& p) { EXPECT_EQ (p.markerCombo.getSelectedId(), 1); } },
        { "markers", "3", [] (InspectionPage& p) { EXPECT_EQ (p.markerCombo.getSelectedId(), 3); } },
        { "meshDetail", "0", [] (InspectionPage& p) { EXPECT_EQ (p.meshQualityCombo.getSelectedId(), 1); } },
        { "meshDetail", "4", [] (InspectionPage& p) { EXPECT_EQ (p.meshQualityCombo.getSelectedId(), 4); } },
        { "lightColour", "9", [] (InspectionPage& p) { EXPECT_EQ (p.lightIllustration.colourIndex, 2); } },
        { "heatMapMode", "7", [] (InspectionPage& p) { EXPECT_EQ (p.selectedSeries(), -1); } },
        { "heatMapMode", "3", [] (InspectionPage& p) { EXPECT_EQ (p.selectedSeries(), InspectionPage::landSeries); } },
        { "writeGroove", "1", [] (InspectionPage& p) {
             // The fixture sets no play head, so the stored "1" must neither switch the button on
             // nor enable it.
             EXPECT_FALSE (p.playheadWriteGrooveButton.getToggleState());
             EXPECT_FALSE (p.playheadWriteGrooveButton.isEnabled());
         } },
        { "prerollGroove", "3", [] (InspectionPage& p) { EXPECT_EQ (p.prerollRevolutions[1], 3.0); } },
        { "wireframe", "1", [] (InspectionPage& p) {
             EXPECT_TRUE (p.wireframeButton.getToggleState());
             EXPECT_TRUE (p.microscope.wireframe);
         } },
    };
    for (const auto& c : cases)
    {
        // A new fixture for each case brings an empty folder and a released settings document, so
        // no key of an earlier case is seen here.
        PageFixture f;
        f.store ("microscopeView", c.key, c.text);
        f.page.setMicroscopeMode (true);
        inspectiontest::deliverMessages();
        SCOPED_TRACE (juce::String (c.key) + " = " + c.text);
        c.check (f.page);
    }
}

TEST (InspectionPageViewState, WriteIsRestoredOnlyWhereTheHostCanBeDriven)
{
    PageFixture f;
    inspectiontest::FakeHostPlayHead host (f.processor, true);
    // The qualified name calls the base class's function, whatever the processor class declares
    // under that name.
    f.processor.juce::AudioProcessor::setPlayHead (&host);
    f.store ("discModelView", "writeCoarse", "1");
    f.page.setMicroscopeMode (false);
    // No messages are delivered first: the write button is already restored when setMicroscopeMode
    // returns.
    EXPECT_TRUE (f.page.playheadWriteCoarseButton.getToggleState());
    EXPECT_TRUE (f.page.playheadWriteCoarseButton.isEnabled());
    // The host is declared after the fixture and destroyed before it, so the processor must let go
    // of the pointer here.
    f.processor.juce::AudioProcessor::setPlayHead (nullptr);
}

TEST (InspectionPageViewState, TheStateSurvivesClosingAndReopeningWithTheUsersCameraAngle)
{
    // The folder comes first so that it exists before the processor and outlives it. PageFixture
    // does not fit, since it ties one page to the processor's lifetime.
    testsupport::TempConfigDir config;
    SettingsStore::shared().releaseDocument();
    VmrGravoraVeAudioProcessor processor;
    // A missing key reads as "<absent>", which keeps it apart from a key stored with an empty
    // text.
    auto read = [&processor] (const char* key) {
        juce::String value;
        return SettingsStore::shared().getGlobalSetting (processor.controller.settingsFile, "microscopeView", key, {}, value)
                   ? value
                   : juce::String ("<absent>");
    };

    {
        InspectionPage never (&processor.controller, &processor);
    }
    EXPECT_EQ (read ("viewZoom"), "<absent>") << "a page whose state was never restored writes nothing";

    {
        InspectionPage page (&processor.controller, &processor);
        page.setMicroscopeMode (true);
        inspectiontest::deliverMessages();
        page.camAngleSlider.setValue (35.0, juce::sendNotificationSync);
        page.markerCombo.setSelectedId (2, juce::sendNotificationSync);
        page.lightIllustration.setColourIndex (1);
        page.widthButton.setToggleState (true, juce::sendNotification);
        page.zoomModeButton.triggerClick(); // "Zoom": the camera looks straight down
        // triggerClick only posts the click, so the mode changes while the messages run.
        inspectiontest::deliverMessages();
        EXPECT_EQ (page.camAngleSlider.getValue(), 90.0);
        EXPECT_EQ (page.rememberedCameraAngle, 35.0f);
        page.applyMagnificationMode(); // again: the forced 90 is not taken for the user's angle
        EXPECT_EQ (page.rememberedCameraAngle, 35.0f);
    }
    EXPECT_EQ (read ("viewZoom"), "32");
    // The remembered 35 is stored, not the 90 the slider showed when the page closed.
    EXPECT_EQ (read ("viewAngle"), "35");
    EXPECT_EQ (read ("viewMagMode"), "0");
    EXPECT_EQ (read ("markers"), "2");
    EXPECT_EQ (read ("lightColour"), "1");
    EXPECT_EQ (read ("lightPos"), "40");
    EXPECT_EQ (read ("heatMapMode"), "1");

    InspectionPage reopened (&processor.controller, &processor);
    reopened.setMicroscopeMode (true);
    inspectiontest::deliverMessages();
    EXPECT_FALSE (reopened.dollyModeButton.getToggleState());
    EXPECT_EQ (reopened.camAngleSlider.getValue(), 90.0);
    EXPECT_EQ (reopened.markerCombo.getSelectedId(), 2);
    EXPECT_EQ (reopened.lightIllustration.colourIndex, 1);
    EXPECT_EQ (reopened.selectedSeries(), InspectionPage::widthSeries);
    // Going back to dolly mode releases the forced 90 and brings the stored angle to the slider,
    // which proves it was restored while hidden.
    reopened.dollyModeButton.triggerClick();
    inspectiontest::deliverMessages();
    EXPECT_EQ (reopened.camAngleSlider.getValue(), 35.0);
}
