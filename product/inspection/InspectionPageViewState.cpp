/*
 * Moves the page's view settings between its controls, the microscope and the stored settings. A
 * mode switch runs in a fixed order: the mode flags first, then restoreViewState, which picks
 * defaults and keys by mode, then resetMicroscopeView, which snaps the eased values to the
 * restored targets. saveViewState writes the view keys that restoreViewState reads back, so key
 * names and text forms must match in both. The camera angle has two homes, the slider and
 * rememberedCameraAngle, and applyMagnificationMode keeps them in step.
 */
#include "product/inspection/InspectionPage.h"

#include <sstream>

#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
// A real number as the settings file holds it: six significant digits, no trailing zeros
// (32.0 is written "32").
juce::String realText (double value)
{
    // Default stream formatting turns 1234.5678 into "1234.57", so a restored value can differ
    // slightly from the saved one.
    std::ostringstream out;
    out << value;
    return out.str();
}

// The C conversion of the leading decimal digits.
int leadingInt (const juce::String& text)
{
    // Text without a leading number gives 0, which callers with ids starting at 1 take as a sign
    // to use their default.
    return text.getIntValue();
}
} // namespace

// The fallback applies when getSetting reports failure. A value it does deliver is returned
// unchecked, so range checks are up to the caller.
juce::String InspectionPage::settingOr (const juce::String& key, const juce::String& fallback) const
{
    juce::String value;
    return getSetting (viewSection(), key, value) ? value : fallback;
}

void InspectionPage::setMicroscopeMode (bool groove)
{
    // Set before restoreViewState, which chooses defaults, keys and the preroll slot by this flag.
    grooveMode = groove;
    if (microscope.grooveMode != groove)
        microscope.grooveMode = groove;
    waveform.thumbnail.clear();
    titleLabel.setText (groove ? "Microscope" : "Disc Statistics", juce::dontSendNotification);
    applyModeVisibility();
    restoreViewState();
    // Must follow the restore: it copies targets into current values, so targets set later would
    // be eased towards instead.
    resetMicroscopeView();

    // triggerClick posts a message, so the click is handled after this method has returned, with
    // the mode and restored state in place.
    for (auto* button : { &widthButton, &excursionButton, &velocityButton, &landButton })
        if (button->getToggleState())
            button->triggerClick();
    resized();
}

void InspectionPage::resetMicroscopeView()
{
    auto& m = microscope;
    auto constants = [] (EasedValue& v, double maxStep, double rate) {
        v.maxStep = maxStep;
        v.epsilon = 1e-8;
        v.rate = rate;
    };
    constants (m.viewCentreRadius, 10000.0, 2.7212309915205672);
    constants (m.discRotation, 120.0, 3.688491422748549);
    m.discRotation.wrapsAngle = true;
    constants (m.cameraDistance, 100000.0, 2.7212309915205672);
    constants (m.lensZoom, 1000000.0, 2.7212309915205672);
    // The two light values keep their own epsilon, and lightHeight its maxStep too; viewTilt gets
    // its constants elsewhere and is just snapped below.
    m.lightAzimuth.maxStep = 10.0;
    m.lightAzimuth.rate = 3.040061868900999;
    m.lightHeight.rate = 3.040061868900999;

    // The view jumps to its new state instead of gliding there.
    auto snapAll = [&m] {
        for (auto* v : { &m.viewCentreRadius, &m.discRotation, &m.viewTilt, &m.cameraDistance, &m.lensZoom, &m.lightAzimuth, &m.lightHeight })
        {
            v->current = v->target;
            v->snapped = true;
        }
        m.requestFrame();
    };
    snapAll();
    m.skipNextFrame = true;
    snapAll();
}

void InspectionPage::saveViewState()
{
    const auto section = viewSection();
    // With nothing selected the id is 0, which restoreViewState replaces by the mode's default.
    setSetting (section, "markers", juce::String (markerCombo.getSelectedId()));
    setSetting (section, "viewMagMode", dollyModeButton.getToggleState() ? "1" : "0");
    setSetting (section, "viewZoom", realText (microscope.zoom));
    // While "Zoom" forces the camera straight down the user's angle is the remembered one.
    setSetting (section, "viewAngle",
                realText (dollyModeButton.getToggleState() ? (double) (float) camAngleSlider.getValue() : (double) rememberedCameraAngle));
    // Disc mode sets colour 0 and wireframe off on restore without reading these keys, so it has
    // no user choice to store here.
    if (grooveMode)
    {
        setSetting (section, "lightColour", juce::String (lightIllustration.colourIndex));
        setSetting (section, "lightPos", realText (lightAngleSlider.getValue()));
        setSetting (section, "wireframe", microscope.wireframe ? "1" : "0");
        setSetting (section, "meshDetail", juce::String (meshQualityCombo.getSelectedId()));
    }
    // The series the user picked; the microscope's heat map follows it only in disc mode.
    const int series = selectedSeries();
    // A negative series means no button is picked; the microscope's present mode is stored
    // instead.
    setSetting (section, "heatMapMode", juce::String (series >= 0 ? series : microscope.heatMapMode));
}

// Puts stored values into the controls, mostly with notifications, so that their listeners pass
// them on. Values are checked here because the settings text may be missing or malformed.
void InspectionPage::restoreViewState()
{
    // Text that is no number reads as 0 and is raised to minZoom.
    const float zoom = juce::jlimit (microscope.minZoom, microscope.maxZoom, (float) settingOr ("viewZoom", "32.0").getDoubleValue());
    if (zoom != microscope.zoom)
    {
        microscope.zoom = zoom;
        microscope.updateView (false, false);
    }

    const float angle = (float) settingOr ("viewAngle", "90.0").getDoubleValue();
    camAngleSlider.setValue (angle, juce::sendNotificationSync);
    // Assigned after the synchronous notification, so the stored angle stands whatever the
    // slider's listeners did with the remembered one.
    rememberedCameraAngle = angle;

    dollyModeButton.setToggleState (settingOr ("viewMagMode", "1") == "1", juce::sendNotification);

    const int markers = leadingInt (settingOr ("markers", grooveMode ? "1" : "2"));
    markerCombo.setSelectedId (markers != 0 ? markers : (grooveMode ? 1 : 2), juce::sendNotificationSync);

    const bool canSteer = hostTransportControllable();
    auto restoreToggles = [this, canSteer] (juce::Button& read, juce::Button& write, const char* readKey, const char* writeKey,
                                            const char* readDefault) {
        read.setToggleState (leadingInt (settingOr (readKey, readDefault)) != 0, juce::dontSendNotification);
        // Without a controllable host transport the write toggle is shown off and disabled, even
        // if "1" is stored; the stored setting is not changed here.
        write.setToggleState (leadingInt (settingOr (writeKey, "0")) != 0 && canSteer, juce::dontSendNotification);
        write.setEnabled (canSteer);
    };

    const int heatMapMode = leadingInt (settingOr ("heatMapMode", "0"));
    if (grooveMode)
    {
        lightAngleSlider.setValue (settingOr ("lightPos", "40.0").getDoubleValue(), juce::sendNotificationSync);
        lightIllustration.setColourIndex (leadingInt (settingOr ("lightColour", "0")));
        wireframeButton.setToggleState (leadingInt (settingOr ("wireframe", "0")) == 1, juce::sendNotification);
        const int detail = leadingInt (settingOr ("meshDetail", "1"));
        // Unlike the other controls, this one notifies asynchronously, so its listeners run after
        // the restore has finished.
        meshQualityCombo.setSelectedId (detail != 0 ? detail : 1, juce::sendNotificationAsync);
        restoreToggles (playheadReadGrooveButton, playheadWriteGrooveButton, "readGroove", "writeGroove", "0");
        prerollRevolutions[1] = settingOr ("prerollGroove", "0").getDoubleValue();
        // Accepts 0 to 3; another stored number, such as 4 or -1, leaves the series buttons as
        // they are.
        if (juce::isPositiveAndBelow (heatMapMode, 4))
            seriesButton (heatMapMode).setToggleState (true, juce::sendNotification);
    }
    else
    {
        if (juce::isPositiveAndBelow (heatMapMode, 4))
            seriesButton (heatMapMode).setToggleState (true, juce::sendNotification);
        lightIllustration.setColourIndex (0);
        restoreToggles (playheadReadCoarseButton, playheadWriteCoarseButton, "readCoarse", "writeCoarse", "1");
        prerollRevolutions[0] = settingOr ("prerollCoarse", "0").getDoubleValue();
        wireframeButton.setToggleState (false, juce::sendNotification);
    }

    // Needs the toggle, the slider and the remembered angle set above, and applies the forced 90
    // if dolly mode is off.
    applyMagnificationMode();
    viewStateRestored = true;
    cutterIllustration.clearTrace();
}

void InspectionPage::applyMagnificationMode()
{
    const bool dolly = dollyModeButton.getToggleState();
    // The slider's enabled state tells which mode the last call left, so it must be read before
    // the loop below changes it.
    const bool wasDolly = camAngleSlider.isEnabled();
    for (auto* c : std::initializer_list<juce::Component*> { &camAngleSlider, &viewAngle10Button, &viewAngle15Button, &viewAngle90Button })
        c->setEnabled (dolly);

    // With the slider at 15, switching dolly off remembers 15 and forces 90; a repeated call finds
    // the slider disabled and keeps 15; switching dolly on brings 15 back.
    double angle = rememberedCameraAngle;
    if (! dolly)
    {
        // Only an angle the user could set is remembered, not the forced 90 of an earlier call.
        if (wasDolly)
            rememberedCameraAngle = (float) camAngleSlider.getValue();
        angle = 90.0;
    }
    for (auto* c : std::initializer_list<juce::Component*> { &camAngleSlider, &viewAngle10Button, &viewAngle15Button,
                                                             &viewAngle90Button, &camAngleLabel })
        c->setAlpha (dolly ? 1.0f : 0.3f);
    camAngleSlider.setValue (angle, juce::sendNotificationSync);
}

// Menu ids are one above the number of revolutions, because 0 means no choice: result 3 stores 2.
// The setting is written at once, since saveViewState does not cover the preroll.
void InspectionPage::prerollMenuCallback (int result, InspectionPage* page)
{
    if (result <= 0 || page == nullptr)
        return;
    const int n = result - 1;
    page->prerollRevolutions[page->grooveMode ? 1 : 0] = n;
    page->setSetting (page->viewSection(), page->grooveMode ? "prerollGroove" : "prerollCoarse", juce::String (n));
}
