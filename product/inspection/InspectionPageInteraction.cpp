/*
 * Turns clicks, slider moves, menu choices and mouse movement into changes of the microscope,
 * histogram, waveform and play head. Controls write into the child components' public fields and
 * then ask for a frame, an overlay refresh or a view update, so a field set without that call may
 * not show. Zoom requests meet in one function that checks and limits them, and a series choice
 * meets in another that keeps buttons, panel, heat map and histogram in step. What the page can't
 * do alone, such as leaving it or refreshing the disc model, goes out to its listeners. Settings
 * are reached through the parameter controller, which may be null.
 */
#include "product/inspection/InspectionPage.h"

#include <cmath>

#include "framework/core/SettingsStore.h"
#include "product/microscope/MicroscopeView.h"
#include "product/processor/DiscGeometry.h"
#include "product/processor/DistanceUnits.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
constexpr float maximumTilt = 0.34906584f; // 20 degrees up from looking straight down
// 90 degrees down from that view, in radians like the limit above.
constexpr float minimumTilt = -1.5707964f;
} // namespace

//==============================================================================
bool InspectionPage::getSetting (const juce::String& section, const juce::String& key, juce::String& value) const
{
    // Without a controller there is no settings file to read: the result is false and value stays
    // as the caller left it.
    return paramController != nullptr
           && SettingsStore::shared().getGlobalSetting (paramController->settingsFile, section, key, {}, value);
}

void InspectionPage::setSetting (const juce::String& section, const juce::String& key, const juce::String& value)
{
    // Without a controller the value is dropped silently.
    if (paramController != nullptr)
        SettingsStore::shared().setGlobalSetting (paramController->settingsFile, section, key, value);
}

double InspectionPage::discRpm() const
{
    // Without a processor, index 0 of the speed table is used.
    const int index = processor != nullptr
                          ? processor->controller.getManager().getParameter (ProductParameters::DiscSpeedRPM).getIntValue()
                          : 0;
    return DiscGeometry::lookup (DiscGeometry::rpmTable, index);
}

bool InspectionPage::wholeDiscInView() const
{
    return MicroscopeView::isFar (microscope.getWidth(), microscope.viewPixelsPerMm, microscope.discRadius);
}

//==============================================================================
void InspectionPage::selectSeries (int series)
{
    // series must be 0 to 3, since it later indexes arrays unchecked; the -1 that selectedSeries()
    // may return must not be passed on. Setting states without notification keeps this loop from
    // triggering further button callbacks.
    for (int i = 0; i < 4; ++i)
        seriesButton (i).setToggleState (i == series, juce::dontSendNotification);

    const auto& button = seriesButton (series);
    // Adding 0.5 before the cast rounds the thickness to the nearest pixel: at scale 1.25, 7.5
    // becomes 8.
    selectionUnderline.setBounds (button.getX(), button.getBottom(), button.getWidth(), (int) (6.0f * scale + 0.5f));
    // Removing children does not delete them; the panels are members of the page. Holding one
    // panel at a time also lets updateHistogramHover find the selected series by asking which
    // panel is showing.
    statsPanelHolder.removeAllChildren();
    statsPanelHolder.addAndMakeVisible (seriesPanel (series));
    // In groove mode the heat map, waveform channel and histogram keep what they had.
    if (grooveMode)
        return;

    // The series number serves directly as heat map mode and waveform channel, so the values of
    // the Series enum can't be reordered on their own.
    microscope.heatMapMode = series;
    microscope.requestFrame();
    waveform.channel = series;
    waveform.repaint();
    // Must stay a reference: the histogram keeps the address of this element below, and a local
    // copy would leave it dangling.
    const auto& h = seriesHistograms[(size_t) series];
    histogram.factor = seriesFactor[(size_t) series];
    histogram.zone = &seriesZone (series);
    histogram.series = &h;
    histogram.repaint();
    // A series without a range leaves its panel's readouts as they were. Otherwise the raw
    // extremes are converted by the panel's own displayFactor before being shown.
    if (h.hasRange())
    {
        auto& panel = seriesPanel (series);
        panel.minValue = h.minimum * panel.displayFactor;
        panel.maxValue = h.maximum * panel.displayFactor;
        panel.minSet = panel.maxSet = true;
        panel.refreshMinReadout();
        panel.refreshMaxReadout();
    }
    updateZoneLegend();
    updateHistogramMarker();
}

void InspectionPage::setMicroscopeZoom (float zoom)
{
    // NaN would slip through the limits and the equality test below, because its comparisons are
    // false, and end up stored as the zoom.
    if (! std::isfinite (zoom))
        return;
    const float z = juce::jlimit (microscope.minZoom, microscope.maxZoom, zoom);
    // Compared after limiting, so asking for more zoom at the maximum costs no view update.
    if (z == microscope.zoom)
        return;
    microscope.zoom = z;
    microscope.updateView (false, false);
}

void InspectionPage::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < 4; ++i)
        if (button == &seriesButton (i))
            return selectSeries (i);

    if (button == &wireframeButton)
    {
        microscope.wireframe = wireframeButton.getToggleState();
        microscope.requestFrame();
    }
    else if (button == &zoomModeButton || button == &dollyModeButton)
    {
        // The two buttons act as a pair: switching either one off switches the other on. The
        // silent update keeps the partner from reporting a click of its own.
        auto& other = button == &zoomModeButton ? dollyModeButton : zoomModeButton;
        other.setToggleState (! button->getToggleState(), juce::dontSendNotification);
        // Read only after both buttons have settled, so it is right whichever was clicked.
        microscope.dollyMode = dollyModeButton.getToggleState();
        microscope.requestFrame();
        applyMagnificationMode();
    }
    else if (button == &viewZoomDiscButton)
    {
        // At scale 1 this is 302, so a view 604 high with a radius of 0.5 gets zoom 604 / 151 = 4.
        // The radius test below avoids dividing by zero.
        const float fit = (float) juce::roundToInt (300.0f * scale) + 2.0f;
        if (microscope.discRadius > 0.0f)
            setMicroscopeZoom ((float) microscope.getHeight() / (fit * microscope.discRadius));
    }
    else if (button == &viewZoomThreeButton)
    {
        setMicroscopeZoom (700.0f);
    }
    else if (button == &viewZoomOneButton)
    {
        // The display is the one under the page's top left corner; with none found, or a view
        // without width, the zoom stays.
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (getScreenPosition());
        if (display != nullptr && microscope.getWidth() > 0)
        {
            // Dots per inch become logical pixels per millimetre: 96 dpi at display scale 1 gives
            // about 3.78, and so does 192 dpi at scale 2. In a view 1000 wide the first case asks
            // for a zoom of about 3069, before limiting.
            const double pixelsPerMm = display->dpi / 2.54 / display->scale * 0.1;
            setMicroscopeZoom ((float) (pixelsPerMm * 4000.0 * 203.0 / microscope.getWidth()));
        }
    }
    else if (button == &viewAngle10Button || button == &viewAngle15Button || button == &viewAngle90Button)
    {
        // Goes through the slider so that sliderValueChanged stays the one place here that turns
        // an angle into a tilt.
        camAngleSlider.setValue (button == &viewAngle10Button ? 10.0 : button == &viewAngle15Button ? 15.0 : 90.0,
                                 juce::sendNotificationSync);
    }
    else if (button == &grooveStepRightButton)
    {
        // A step is one revolution, 60 / rpm seconds, or about 1.33 s at 45 rpm. Right goes back
        // in time and left goes forward.
        movePlayhead (playHeadOverlay.position - 60.0 / microscope.rpm, PositionOrigin::GrooveStepRight);
    }
    else if (button == &grooveStepLeftButton)
    {
        movePlayhead (playHeadOverlay.position + 60.0 / microscope.rpm, PositionOrigin::GrooveStepLeft);
    }
    else if (button == &jumpToStartButton)
    {
        // Gives 0 for a length of zero or more.
        movePlayhead (juce::jmin (playHeadOverlay.length, 0.0), PositionOrigin::JumpToStart);
    }
    else if (button == &jumpToEndButton)
    {
        movePlayhead (thumbnailLength(), PositionOrigin::JumpToEnd);
    }
    else if (button == &playheadReadCoarseButton || button == &playheadWriteCoarseButton
             || button == &playheadReadGrooveButton || button == &playheadWriteGrooveButton)
    {
        const bool coarse = button == &playheadReadCoarseButton || button == &playheadWriteCoarseButton;
        const bool read = button == &playheadReadCoarseButton || button == &playheadReadGrooveButton;
        // Section and key follow from the button, not from the current mode: the groove write
        // button stores "writeGroove" under "microscopeView".
        setSetting (coarse ? "discModelView" : "microscopeView", juce::String (read ? "read" : "write") + (coarse ? "Coarse" : "Groove"),
                    button->getToggleState() ? "1" : "0");
        animating = false;
    }
    else if (button == &lightIllustration)
    {
        showLightMenu();
    }
    else if (button == &backToLatheButton)
    {
        // View state is kept per mode, so it is saved before the listeners run, as one of them may
        // change the mode.
        saveViewState();
        animating = false;
        callListeners ([] (Listener& l) { l.backToLatheClicked(); });
    }
    else if (button == &coarseModelRefreshButton)
    {
        callListeners ([] (Listener& l) { l.coarseModelRefreshClicked(); });
        // Listeners are called synchronously, so this update comes after whatever they did to the
        // model.
        microscope.updateView (false, true);
    }
    else if (button == &viewReportButton)
    {
        exportProjectReport();
    }
    else if (button == &exportReportButton)
    {
        exportReportToChosenFile();
    }
}

void InspectionPage::showLightMenu()
{
    // The menu opens asynchronously and outlives this function, so its look-and-feel has to belong
    // to the illustration and not be a local.
    auto& look = lightIllustration.menuLookAndFeel;
    look.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff444444));
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff666666));
    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);
    // Item numbers start at 1 because a menu reports 0 when dismissed; preset i is item i + 1.
    for (int i = 0; i < 3; ++i)
        menu.addColouredItem (i + 1, lightIllustration.colourPresets[(size_t) i].name, juce::Colours::white, true,
                              i == lightIllustration.colourIndex);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&lightIllustration),
                        juce::ModalCallbackFunction::forComponent (LightIllustration::lightMenuResult, &lightIllustration));
}

void InspectionPage::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &lightIllustration)
        microscope.setLightColours (lightIllustration.currentPreset().colourA, lightIllustration.currentPreset().colourB);
}

//==============================================================================
juce::PopupMenu InspectionPage::makePrerollMenu()
{
    const int n = (int) prerollRevolutions[grooveMode ? 1 : 0];
    const double rpm = discRpm();
    juce::PopupMenu menu;
    menu.setLookAndFeel (&customLookAndFeel);
    menu.addItem (1, "No pre-roll", true, n == 0);
    // For k = 2 at 45 rpm the item reads "Pre-roll 2 revolutions (2.7 seconds)".
    for (int k = 1; k <= 4; ++k)
        menu.addItem (k + 1, juce::String::formatted ("Pre-roll %d revolution", k) + (k >= 2 ? "s" : "")
                                 + juce::String::formatted (" (%.1f seconds)", k * 60.0 / rpm),
                      true, n == k);
    return menu;
}

void InspectionPage::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        return;
    if (playheadSyncLabel.getBounds().contains (e.getPosition()))
    {
        const int n = (int) prerollRevolutions[grooveMode ? 1 : 0];
        // The ticked item, n + 1, is kept in view. The callback holds the page weakly, so it
        // receives null if the page is deleted while the menu is open.
        makePrerollMenu().showMenuAsync (juce::PopupMenu::Options()
                                             .withTargetScreenArea ({ e.getScreenX(), e.getScreenY(), 0, 0 })
                                             .withItemThatMustBeVisible (n + 1),
                                         juce::ModalCallbackFunction::forComponent (prerollMenuCallback, this));
        return;
    }
    callListeners ([&e] (Listener& l) { l.requestContextMenu (e); });
}

void InspectionPage::microscopeMouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        callListeners ([&e] (Listener& l) { l.requestContextMenu (e); });
    else
        dragAnchorY = e.y;
}

void InspectionPage::microscopeAltDrag (const juce::MouseEvent& e)
{
    // Whole pixels from where the button went down, not from the last event; moves within the same
    // pixel cause no refresh.
    const int d = juce::roundToInt (e.position.x - e.mouseDownPosition.x);
    if (d == microscope.altDragOffset)
        return;
    microscope.altDragOffset = d;
    microscope.refreshOverlay();
}

void InspectionPage::textEditorTextChanged (juce::TextEditor&)
{
    callListeners ([] (Listener& l) { l.projectNameChanged(); });
}

//==============================================================================
void InspectionPage::mouseMove (const juce::MouseEvent& e)
{
    updateHistogramHover (e.getPosition());
}

void InspectionPage::mouseDrag (const juce::MouseEvent& e)
{
    updateHistogramHover (e.getPosition());
}

void InspectionPage::mouseExit (const juce::MouseEvent&)
{
    hideHistogramHover();
}

void InspectionPage::hideHistogramHover()
{
    histogramMarker.setHoverVisible (false);
    histogramValueLabel.setVisible (false);
}

void InspectionPage::updateHistogramHover (juce::Point<int> position)
{
    // The marker's area counts as well, so the readout stays while the pointer is on a part of it
    // outside the histogram. Empty bounds are left out of the union.
    auto area = histogram.getBounds();
    if (area.isEmpty())
        area = histogramMarker.getBounds();
    else if (! histogramMarker.getBounds().isEmpty())
        area = area.getUnion (histogramMarker.getBounds());

    // The width test also protects the division below.
    if (! area.contains (position) || ! histogram.isVisible() || histogram.getWidth() <= 0)
        return hideHistogramHover();

    histogramMarker.setHoverVisible (true);
    histogramValueLabel.setVisible (true);
    // Limited because the marker may reach past the histogram's sides. With the histogram at x =
    // 100 and 200 wide, a pointer at 150 gives 0.25.
    const float f = juce::jlimit (0.0f, 1.0f, (float) (position.x - histogram.getX()) / (float) histogram.getWidth());
    histogramMarker.setHoverPosition (f);

    for (int s = 0; s < 4; ++s)
    {
        // The first panel on screen decides the series; with none showing, the label keeps its
        // last text.
        if (! seriesPanel (s).isShowing())
            continue;
        const auto& h = seriesHistograms[(size_t) s];
        // Linear between the extremes: 0.00002 to 0.00006 at f = 0.25 with factor 1 gives 0.00003,
        // passed on as 30 after the scaling by a million. Velocity is scaled by 100 instead and
        // ignores the imperial setting.
        const double value = (h.minimum + (h.maximum - h.minimum) * f) * histogram.factor;
        histogramValueLabel.setText (s == velocitySeries ? formatDistance (4, 1, false, true, value * 100.0)
                                                         : formatDistance (2, 1, imperialUnits, true, value * 1000000.0),
                                     juce::dontSendNotification);
        return;
    }
}

//==============================================================================
void InspectionPage::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &viewZoomSlider)
    {
        setMicroscopeZoom ((float) viewZoomSlider.getValue());
    }
    else if (slider == &camAngleSlider)
    {
        // The slider reads 90 when looking straight down, which is tilt 0. A reading of 10 is -80
        // degrees, about -1.396 rad, and readings above 110 stop at the upper limit.
        const float tilt = juce::jlimit (minimumTilt, maximumTilt,
                                         (float) ((camAngleSlider.getValue() - 90.0) * juce::MathConstants<double>::pi / 180.0));
        microscope.viewTilt.target = tilt;
        microscope.viewTilt.userValue = tilt;
        microscope.requestFrame();
    }
    else if (slider == &lightAngleSlider)
    {
        // The slider runs opposite to the azimuth: if its maximum were 360, a reading of 90 would
        // give 270.
        const float a = (float) (lightAngleSlider.getMaximum() - lightAngleSlider.getValue());
        microscope.lightAzimuth.userValue = a;
        // With the whole disc in view the light's target is left alone, but the user's angle is
        // still recorded above and drawn in the illustration below.
        if (! wholeDiscInView())
            microscope.lightAzimuth.target = a;
        microscope.requestFrame();
        lightIllustration.setLightAngle (a);
    }
    else if (slider == &waveformZoomSlider)
    {
        thumbnailZoom = waveformZoomSlider.getValue();
        // The left edge stays put while the zoom changes; centring on the play head comes at the
        // end.
        const double start = waveformScrollBar.getCurrentRangeStart();
        playHeadOverlay.zoom = thumbnailZoom;
        playHeadOverlay.viewStart = start;
        playHeadOverlay.updateLine();
        playHeadOverlay.repaint();
        // The visible span is the length divided by the zoom, never negative: 600 s at zoom 4
        // shows 150 s.
        const double size = juce::jmax (start + thumbnailLength() / thumbnailZoom, start) - start;
        if (waveformScrollBar.getCurrentRangeSize() != size)
            waveformScrollBar.setCurrentRange (start, size, juce::dontSendNotification);
        // Overlay, waveform and rulers each hold their own zoom and start, and must get the same
        // values or the play head line no longer matches the waveform.
        waveform.zoom = waveformRulers.zoom = thumbnailZoom;
        waveform.startTime = waveformRulers.viewOffset = start;
        waveform.repaint();
        waveformRulers.repaint();
        // Comes last, once all three and the scroll bar have the new zoom.
        centreWindowOnPlayhead();
    }
}

void InspectionPage::comboBoxChanged (juce::ComboBox* combo)
{
    if (combo == &markerCombo)
    {
        microscope.reticle = markerCombo.getSelectedId();
        microscope.refreshOverlay();
    }
    else if (combo == &meshQualityCombo)
    {
        const int id = meshQualityCombo.getSelectedId();
        // Combo ids start at 1 and meshDetail at 0, so id 3 means detail 2. Choosing the current
        // detail again skips the view update.
        if (id != microscope.meshDetail + 1)
        {
            microscope.meshDetail = id - 1;
            microscope.updateView (false, true);
        }
    }
}
