/*
 * Builds the inspection page's controls, wires them to the page as their listener, and decides
 * which of them show. The page has two modes, held in grooveMode: one for the microscope's groove
 * view and one for the whole disc, and both visibility and help regions depend on it. The four
 * quantities share one index order, excursion 0, width 1, velocity 2 and land 3, which buttons,
 * panels, heat-map zones and threshold controls must all follow. Set-up configures the controls
 * first and adds them to the page afterwards, since adding also makes them visible.
 */
#include "product/inspection/InspectionPage.h"

#include <tuple>

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/foundations/Palettes.h"

namespace
{
// Makes a one-character string from an icon's code point. The callers pair it with
// symbolLookAndFeel, because an ordinary text font need not contain these characters.
juce::String glyph (int codePoint)
{
    return juce::String::charToString ((juce::juce_wchar) codePoint);
}

// The button does not own the look-and-feel, which must outlive its use here. With toggles set,
// JUCE flips the toggle state before it calls the listener, so a click handler reads the new
// state. Refusing keyboard focus keeps a click on a button from making it the target of key
// presses.
void setUpButton (juce::Button& button, const juce::String& text, juce::LookAndFeel& look, bool toggles,
                  juce::Button::Listener* listener)
{
    button.setButtonText (text);
    button.setLookAndFeel (&look);
    button.setClickingTogglesState (toggles);
    button.setWantsKeyboardFocus (false);
    button.addListener (listener);
}

// Setting the text colour on the label itself overrides the one from the look-and-feel, so labels
// that share a look can still differ in colour.
void setUpLabel (juce::Label& label, const juce::String& text, juce::LookAndFeel& look, juce::Colour colour,
                 juce::Justification justification = juce::Justification::centredLeft)
{
    label.setText (text, juce::dontSendNotification);
    label.setLookAndFeel (&look);
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
}

void setUpCombo (juce::ComboBox& combo, juce::StringArray items, int selectedId, juce::LookAndFeel& look)
{
    // Ids count from 1 because JUCE reserves 0 for no selection. A selectedId of 3 therefore picks
    // the third item, not the fourth.
    combo.addItemList (items, 1);
    combo.setSelectedId (selectedId, juce::dontSendNotification);
    combo.setJustificationType (juce::Justification::centred);
    combo.setLookAndFeel (&look);
    combo.setWantsKeyboardFocus (false);
    combo.setMouseClickGrabsKeyboardFocus (false);
}

// Sets only the style; range, skew and value are left to the caller, in that order, since setValue
// limits its argument to the range in force.
void setUpSlider (juce::Slider& slider, juce::LookAndFeel& look)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setLookAndFeel (&look);
}

// Characters outside this set are dropped when the user types or pastes them into the project
// name.
const char* const projectNameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_()[]+-*/,.;:@?!&/ ";
} // namespace

InspectionPage::InspectionPage (ParamController* controller, VmrGravoraVeAudioProcessor* owner)
    : paramController (controller), processor (owner)
{
    setUpControls();
    setUpQuantityBlock();
    setUpWaveform();
    addChildrenInOrder();
    // These calls have to follow addChildrenInOrder, whose addAndMakeVisible would show the three
    // controls again.
    histogramValueLabel.setVisible (false);
    playheadSpeedIcon.setVisible (false);
    playheadSpeedSlider.setVisible (false);
    startTimer (tickMs);
}

InspectionPage::~InspectionPage()
{
    // Without an earlier restore the page still holds its set-up defaults, and saving those would
    // overwrite the stored view.
    if (viewStateRestored)
        saveViewState();
    stopTimer();
    setLookAndFeel (nullptr);
    for (auto* panel : { &excursionPanel, &widthPanel, &velocityPanel, &landPanel })
        panel->removeListener (this);
}

// Configures the view, light, mesh and play head controls. Initial values are mostly set without
// notification, so the page's handlers do not run while it is still being built; the light angle
// is the exception.
void InspectionPage::setUpControls()
{
    microscope.addListener (this);
    // The values at the play head come from points the microscope reads as it moves.
    microscope.onGrooveRead = [this] { updateVisibleRange (true, playHeadOverlay.position); };

    setUpButton (coarseModelRefreshButton, glyph (0xf021), symbolLookAndFeel, false, this);
    setUpButton (wireframeButton, "Wireframe", customLookAndFeel, true, this);
    setUpButton (zoomModeButton, "Zoom", customLookAndFeel, true, this);
    zoomModeButton.setToggleState (true, juce::dontSendNotification);
    // Dolly stays off while Zoom was switched on above, so the pair starts with one perspective
    // mode chosen.
    setUpButton (dollyModeButton, "Dolly", customLookAndFeel, true, this);
    setUpLabel (markerLabel, "Reticle", listLookAndFeel, MainPalette[6]);
    setUpCombo (markerCombo, { "Ruler", "Hair Cross", "None" }, 3, customLookAndFeel);
    markerCombo.addListener (this);
    setUpButton (viewZoomDiscButton, glyph (0xf10c), symbolLookAndFeel, false, this);
    setUpButton (viewZoomThreeButton, "III", customLookAndFeel, false, this);
    setUpButton (viewZoomOneButton, "I", customLookAndFeel, false, this);
    // The degree sign is two bytes in UTF-8. CharPointer_UTF8 is needed because a juce::String
    // built from a plain char pointer expects ASCII.
    setUpButton (viewAngle10Button, juce::String (juce::CharPointer_UTF8 ("10\xc2\xb0")), customLookAndFeel, false, this);
    setUpButton (viewAngle15Button, juce::String (juce::CharPointer_UTF8 ("15\xc2\xb0")), customLookAndFeel, false, this);
    setUpButton (viewAngle90Button, juce::String (juce::CharPointer_UTF8 ("90\xc2\xb0")), customLookAndFeel, false, this);

    setUpSlider (viewZoomSlider, customLookAndFeel);
    // The range must come before the value: a new JUCE slider runs from 0 to 10 and would cut the
    // 32 below down to 10.
    viewZoomSlider.setRange (microscope.minZoom, microscope.maxZoom, 0.0);
    // A skew below 1 gives the low end more travel. With 0.2 the middle of the slider stands for
    // 0.5 to the power of 5, about 3 percent of the way from minZoom to maxZoom.
    viewZoomSlider.setSkewFactor (0.2);
    viewZoomSlider.setValue (32.0, juce::dontSendNotification);
    viewZoomSlider.setWantsKeyboardFocus (false);
    viewZoomSlider.addListener (this);

    setUpSlider (playheadSpeedSlider, customLookAndFeel);
    playheadSpeedSlider.setRange (5e-5, 1.0, 0.0);
    // The middle of the slider lies near 0.1, so the slow speeds get about half of the travel.
    playheadSpeedSlider.setSkewFactor ((double) 0.3f);
    playheadSpeedSlider.setValue (0.001, juce::dontSendNotification);
    setUpLabel (playheadSpeedIcon, glyph (0xf072), symbolLookAndFeel, MainPalette[6]);

    setUpLabel (meshQualityLabel, "Mesh Details", listLookAndFeel, MainPalette[6]);
    setUpCombo (meshQualityCombo, { "Very Low", "Low", "Medium", "High", "Very High" }, 1, customLookAndFeel);
    meshQualityCombo.addListener (this);

    setUpButton (grooveStepLeftButton, glyph (0xf053), symbolLookAndFeel, false, this);
    setUpButton (grooveStepRightButton, glyph (0xf054), symbolLookAndFeel, false, this);
    setUpButton (jumpToStartButton, glyph (0xf048), symbolLookAndFeel, false, this);
    setUpButton (jumpToEndButton, glyph (0xf051), symbolLookAndFeel, false, this);
    setUpLabel (playheadSyncLabel, "DAW Playhead Sync", listLookAndFeel, MainPalette[6]);
    playheadSyncLabel.setInterceptsMouseClicks (false, false);
    playheadSyncLabel.setWantsKeyboardFocus (false);
    // There are two Read and two Write buttons, one pair for each mode; applyModeVisibility shows
    // the pair that belongs to the current one.
    for (auto* b : { &playheadReadCoarseButton, &playheadReadGrooveButton })
        setUpButton (*b, "Read", customLookAndFeel, true, this);
    for (auto* b : { &playheadWriteCoarseButton, &playheadWriteGrooveButton })
        setUpButton (*b, "Write", customLookAndFeel, true, this);

    setUpLabel (magnificationLabel, "Magnification", listLookAndFeel, MainPalette[6]);
    setUpLabel (lightLabel, "Light", listLookAndFeel, MainPalette[6]);
    setUpLabel (heatmapLabel, "Heatmap", largeLabelLookAndFeel, MainPalette[26], juce::Justification::left);
    setUpLabel (greaterThanLabel, "Greater than", listLookAndFeel, MainPalette[6], juce::Justification::left);
    setUpLabel (camAngleLabel, "Cam Angle", listLookAndFeel, MainPalette[6]);

    setUpSlider (camAngleSlider, customLookAndFeel);
    camAngleSlider.setRange (10.0, 90.0, 0.0);
    // The skew squares the slider's proportion, so the middle stands for 10 + 80 * 0.25 = 30
    // instead of 50.
    camAngleSlider.setSkewFactor (0.5);
    camAngleSlider.setValue (90.0, juce::dontSendNotification);
    camAngleSlider.setWantsKeyboardFocus (false);
    camAngleSlider.addListener (this);

    // The value arrives at the page once, asynchronously, as if the user had set it.
    setUpSlider (lightAngleSlider, customLookAndFeel);
    lightAngleSlider.setRange (10.0, 90.0, 0.0);
    lightAngleSlider.setNumDecimalPlacesToDisplay (2);
    // The notification goes out in a later message, so the listener added below is already
    // registered when it is delivered. A synchronous one would be lost here.
    lightAngleSlider.setValue (40.0, juce::sendNotificationAsync);
    lightAngleSlider.setWantsKeyboardFocus (false);
    lightAngleSlider.addListener (this);

    lightIllustration.setWantsKeyboardFocus (false);
    // The page registers twice, since the illustration reports through its own listener interface
    // and through JUCE's change messages.
    lightIllustration.addListener (this);
    lightIllustration.addChangeListener (this);
}

// Sets up the header, the report controls and the four quantities with their buttons, labels and
// panels. No quantity is switched on here, so selectedSeries gives -1 until a button is toggled.
void InspectionPage::setUpQuantityBlock()
{
    setUpLabel (titleLabel, {}, largeLabelLookAndFeel, MainPalette[0]);
    setUpButton (backToLatheButton, "Back to Lathe", customLookAndFeel, false, this);

    projectNameEditor.setLookAndFeel (&customLookAndFeel);
    projectNameEditor.setColour (juce::TextEditor::backgroundColourId, MainPalette[9].darker (0.3f));
    projectNameEditor.setInputRestrictions (150, projectNameCharacters);
    projectNameEditor.setFont (makeRegularFont (15.0f));
    projectNameEditor.setTextToShowWhenEmpty ("Project Name", MainPalette[6]);
    projectNameEditor.addListener (this);

    setUpButton (viewReportButton, "Project Report", customLookAndFeel, false, this);
    setUpButton (exportReportButton, glyph (0xf0c7), symbolLookAndFeel, false, this);
    setUpCombo (discSideCombo, { "Side: A" }, 1, customLookAndFeel);
    discSideCombo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff161616));

    // The holder itself lets clicks through to what lies behind it, while its children can still
    // receive them.
    statsPanelHolder.setInterceptsMouseClicks (false, true);
    // Only the excursion panel goes into the holder at this point; the loop below prepares all
    // four.
    statsPanelHolder.addAndMakeVisible (excursionPanel);
    int kind = 0;
    for (auto* panel : { &excursionPanel, &widthPanel, &velocityPanel, &landPanel })
    {
        // The kind is the series index, so this list must keep the same order as seriesPanel.
        panel->icon.kind = kind++;
        panel->addListener (this);
        panel->setInterceptsMouseClicks (false, true);
    }

    histogram.setInterceptsMouseClicks (false, false);
    setUpLabel (histogramValueLabel, "Test", largeLabelLookAndFeel, MainPalette[0], juce::Justification::right);
    histogramValueLabel.setInterceptsMouseClicks (false, false);
    infoBackground.setInterceptsMouseClicks (false, false);
    selectionUnderline.setInterceptsMouseClicks (false, false);

    const std::tuple<BackgroundButton*, juce::Label*, juce::Label*, const char*> quantities[] = {
        { &excursionButton, &excursionNameLabel, &excursionValueLabel, "Excursion" },
        { &widthButton, &widthNameLabel, &widthValueLabel, "Width" },
        { &velocityButton, &velocityNameLabel, &velocityValueLabel, "Velocity" },
        { &landButton, &landNameLabel, &landValueLabel, "Land" },
    };
    // The labels come after the buttons in the child order and so lie in front of them. They
    // ignore the mouse, because a click on a name or value would otherwise stop at the label and
    // not reach the button.
    for (auto [button, name, value, text] : quantities)
    {
        setUpButton (*button, text, customLookAndFeel, true, this);
        setUpLabel (*name, text, largeLabelLookAndFeel, MainPalette[6], juce::Justification::centred);
        setUpLabel (*value, "-", largeLabelLookAndFeel, MainPalette[0], juce::Justification::right);
        name->setInterceptsMouseClicks (false, false);
        value->setInterceptsMouseClicks (false, false);
    }
}

// Prepares the waveform, its overlay, scroll bar, zoom slider and readouts. The readouts start
// without text.
void InspectionPage::setUpWaveform()
{
    waveform.repaint();
    waveform.primaryColour = waveform.secondaryColour = MainPalette[17];
    // Both ends have the same colour, so the waveform starts with a flat fill and no zone shading.
    waveform.zoneGradient = juce::ColourGradient::vertical (MainPalette[17], 0.0f, MainPalette[17], 1.0f);
    waveform.useZoom = true;
    waveform.repaint();

    playHeadOverlay.addListener (this);
    playHeadOverlay.wheelTarget = &waveformZoomSlider;

    setUpLabel (positionCaptionLabel, "Pos", listLookAndFeel, MainPalette[6]);
    setUpLabel (positionValueLabel, {}, listLookAndFeel, MainPalette[0]);
    lengthLabel.setLookAndFeel (&listLookAndFeel);
    setUpLabel (revolutionCaptionLabel, "Rev", listLookAndFeel, MainPalette[6]);
    setUpLabel (revolutionValueLabel, {}, listLookAndFeel, MainPalette[0], juce::Justification::right);
    revolutionCountLabel.setLookAndFeel (&listLookAndFeel);
    revolutionCountLabel.setJustificationType (juce::Justification::left);
    setUpLabel (distanceRightLabel, {}, listLookAndFeel, MainPalette[6], juce::Justification::right);
    setUpLabel (distanceCentreLabel, {}, listLookAndFeel, MainPalette[0], juce::Justification::right);
    setUpLabel (distanceLeftLabel, {}, listLookAndFeel, MainPalette[6], juce::Justification::right);

    waveformScrollBar.setLookAndFeel (&customLookAndFeel);
    // An empty range leaves nothing to scroll, and leaving out the notification keeps the page's
    // scroll handler from running during set-up.
    waveformScrollBar.setRangeLimits (0.0, 0.0, juce::dontSendNotification);
    waveformScrollBar.addListener (this);

    setUpSlider (waveformZoomSlider, customLookAndFeel);
    waveformZoomSlider.setValue (1.0, juce::dontSendNotification);
    waveformZoomSlider.setSkewFactor (0.2);
    // Colour 0 is fully transparent, so the slider's background does not cover what is behind it.
    waveformZoomSlider.setColour (juce::Slider::backgroundColourId, juce::Colour (0));
    waveformZoomSlider.setWantsKeyboardFocus (false);
    waveformZoomSlider.addListener (this);

    zoneColourCircle.setInterceptsMouseClicks (false, false);
}

void InspectionPage::addChildrenInOrder()
{
    // The order is also the stacking order: later entries paint over earlier ones and are first to
    // be offered the mouse. The overlay must therefore follow the waveform, the histogram marker
    // the histogram, and the name and value labels their buttons. The threshold controls are not
    // in this list.
    juce::Component* const bottomToTop[] = {
        &infoBackground, &selectionUnderline, &excursionButton, &widthButton, &velocityButton, &landButton, &titleLabel,
        &coarseModelRefreshButton, &microscope, &magnificationLabel, &lightLabel, &meshQualityLabel, &markerLabel,
        &markerCombo, &zoneColourCircle, &wireframeButton, &waveformRulers, &camAngleSlider, &camAngleLabel,
        &heatmapLabel, &greaterThanLabel, &lightAngleSlider, &lightIllustration, &waveform, &playHeadOverlay,
        &zoomModeButton, &dollyModeButton, &viewZoomDiscButton, &viewZoomThreeButton, &viewZoomOneButton,
        &viewZoomSlider, &viewAngle10Button, &viewAngle15Button, &viewAngle90Button, &meshQualityCombo,
        &backToLatheButton, &projectNameEditor, &viewReportButton, &exportReportButton, &waveformScrollBar,
        &positionCaptionLabel, &positionValueLabel, &lengthLabel, &revolutionCaptionLabel, &revolutionValueLabel,
        &revolutionCountLabel, &statsPanelHolder, &cutterIllustration, &waveformZoomSlider, &grooveStepLeftButton,
        &grooveStepRightButton, &jumpToStartButton, &jumpToEndButton, &playheadSyncLabel, &playheadReadCoarseButton,
        &playheadWriteCoarseButton, &playheadReadGrooveButton, &playheadWriteGrooveButton, &distanceRightLabel,
        &distanceCentreLabel, &distanceLeftLabel, &histogram, &playheadSpeedIcon, &playheadSpeedSlider, &discSideCombo,
        &excursionNameLabel, &excursionValueLabel, &widthNameLabel, &widthValueLabel, &velocityNameLabel,
        &velocityValueLabel, &landNameLabel, &landValueLabel, &histogramMarker, &histogramValueLabel,
    };
    for (auto* child : bottomToTop)
        addAndMakeVisible (child);
}

//==============================================================================
void InspectionPage::setScale (float s)
{
    // Controls that share a look-and-feel take their scale from it, so four assignments reach most
    // of the page. The components below keep a scale of their own and need it passed on one by
    // one.
    for (auto* look : std::initializer_list<juce::ScalableLookAndFeel*> { &customLookAndFeel, &listLookAndFeel,
                                                                          &symbolLookAndFeel, &largeLabelLookAndFeel })
        look->scale = s;
    microscope.uiScale = s;
    // The editor's text does not come from a look-and-feel: it is sized here.
    projectNameEditor.applyFontToAllText (makeRegularFont (15.0f * s));

    statsPanelHolder.setScale (s);
    waveformRulers.setScale (s);
    playHeadOverlay.setScale (s);
    cutterIllustration.setScale (s);
    lightIllustration.setScale (s);
    // Each panel is scaled directly, since those outside the holder would not be reached through
    // it.
    for (auto* panel : { &excursionPanel, &widthPanel, &velocityPanel, &landPanel })
        panel->setScale (s);
    histogramMarker.setScale (s);
    // The base call comes last, so that whatever it sets off on this page finds the children and
    // look-and-feels at the new scale.
    ScalableComp::setScale (s);

    // A new scale asks the listeners for a fresh coarse model. A hidden page or one in groove mode
    // does not ask, as the coarse model is not on view then.
    if (isShowing() && ! grooveMode)
        callListeners ([] (Listener& l) { l.coarseModelRefreshClicked(); });
}

// Shows one group of controls and hides the other according to grooveMode, so it must run after
// each change of mode. Controls in neither group, such as the waveform and the view buttons, keep
// their visibility. It overwrites whatever visibility the listed controls had before.
void InspectionPage::applyModeVisibility()
{
    for (auto* c : std::initializer_list<juce::Component*> { &meshQualityCombo, &meshQualityLabel, &wireframeButton, &lightLabel,
                                                             &lightAngleSlider, &lightIllustration, &cutterIllustration,
                                                             &playheadReadGrooveButton, &playheadWriteGrooveButton })
        c->setVisible (grooveMode);
    for (auto* c : std::initializer_list<juce::Component*> { &coarseModelRefreshButton, &projectNameEditor, &viewReportButton,
                                                             &exportReportButton, &zoneColourCircle, &playheadReadCoarseButton,
                                                             &playheadWriteCoarseButton, &discSideCombo, &heatmapLabel,
                                                             &greaterThanLabel, &histogram, &histogramMarker })
        c->setVisible (! grooveMode);
    // A threshold control may be missing, hence the null test. With Width switched on in disc mode
    // only entry 1 shows; in groove mode none does. The button states are read just once, so the
    // result is out of date as soon as another series is chosen.
    for (int i = 0; i < 4; ++i)
        if (auto* control = zoneThresholdControls[(size_t) i])
            control->setVisible (! grooveMode && seriesButton (i).getToggleState());
}

// Makes the gaps between the children transparent to the mouse, so that clicks there reach
// whatever lies behind the page.
bool InspectionPage::hitTest (int x, int y)
{
    // The test uses a child's bounds, not its own hit test. A visible child that ignores clicks
    // still makes the page claim the point, and the event then goes to another child there or to
    // the page itself.
    for (auto* child : getChildren())
        if (child->isVisible() && child->getBounds().contains (x, y))
            return true;
    return false;
}

// Gives the index of the first button that is on, or -1 when none is. If Width and Land were both
// on, the result would be 1.
int InspectionPage::selectedSeries() const
{
    const juce::Button* buttons[] = { &excursionButton, &widthButton, &velocityButton, &landButton };
    for (int i = 0; i < 4; ++i)
        if (buttons[i]->getToggleState())
            return i;
    return -1;
}

juce::Button& InspectionPage::seriesButton (int series)
{
    juce::Button* buttons[] = { &excursionButton, &widthButton, &velocityButton, &landButton };
    // An index outside 0 to 3 is clamped instead of failing, so the -1 that selectedSeries gives
    // for no selection ends up at Excursion. Callers that care about the difference must test for
    // -1 first.
    return *buttons[juce::jlimit (0, 3, series)];
}

StatsPanel& InspectionPage::seriesPanel (int series)
{
    StatsPanel* panels[] = { &excursionPanel, &widthPanel, &velocityPanel, &landPanel };
    // Clamped in the same way as seriesButton, so button and panel agree even for an index out of
    // range.
    return *panels[juce::jlimit (0, 3, series)];
}

// The zones live in the microscope and come back by reference, so a change made through the result
// is a change to the microscope's own zone.
HeatMapZone& InspectionPage::seriesZone (int series)
{
    HeatMapZone* zones[] = { &microscope.excursionZone, &microscope.widthZone, &microscope.velocityZone, &microscope.landZone };
    return *zones[juce::jlimit (0, 3, series)];
}

//==============================================================================
std::vector<std::pair<juce::String, juce::Rectangle<int>>> InspectionPage::getHelpRegions() const
{
    // Pairs a help key with an area in the page's coordinates. The keys do not always match the
    // member names, as with microscopeCloseButton for backToLatheButton, so renaming a member must
    // not change its key.
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> regions;
    auto add = [&regions] (const char* key, juce::Rectangle<int> area) { regions.emplace_back (key, area); };
    // Gives the smallest rectangle around a group, gaps included: buttons at x 10 and x 40, each
    // 20 wide, give one area from 10 to 60. The first member replaces the empty start value, which
    // keeps the page's origin out of the result.
    auto span = [] (std::initializer_list<const juce::Component*> members) {
        juce::Rectangle<int> area;
        for (auto* m : members)
            area = area.isEmpty() ? m->getBounds() : area.getUnion (m->getBounds());
        return area;
    };

    add ("excursionButton", excursionButton.getBounds());
    add ("widthButton", widthButton.getBounds());
    add ("velocityButton", velocityButton.getBounds());
    add ("landButton", landButton.getBounds());
    if (grooveMode)
    {
        add ("wireframeButton", wireframeButton.getBounds());
        add ("meshQualityCombo", meshQualityCombo.getBounds());
        add ("lightAngleSlider", lightAngleSlider.getBounds());
        add ("lightIllustration", lightIllustration.getBounds());
        add ("cutterIllustration", cutterIllustration.getBounds());
        // The waveform has one key per mode, because the same component shows different content in
        // each.
        add ("waveformGroove", waveform.getBounds());
        add ("microscopeInfoArea", statsPanelHolder.getBounds());
        add ("microscopeView", microscope.getBounds());
    }
    else
    {
        add ("waveformCoarse", waveform.getBounds());
        // The histogram belongs to the disc view only, so the info area is larger here than in
        // groove mode.
        add ("discStatsInfoArea", span ({ &histogram, &statsPanelHolder }));
        add ("discStatsView", microscope.getBounds());
        add ("coarseModelRefreshButton", coarseModelRefreshButton.getBounds());
        add ("discSideButton", discSideCombo.getBounds());
        const char* thresholdKeys[] = { "excursionThresholdSlider", "widthThresholdSlider", "velocityThresholdSlider", "landThresholdSlider" };
        // The keys run in series order, parallel to zoneThresholdControls. Only a null entry is
        // skipped; a control that exists but is hidden, because its series is not selected, still
        // gets a region.
        for (size_t i = 0; i < 4; ++i)
            if (zoneThresholdControls[i] != nullptr)
                add (thresholdKeys[i], zoneThresholdControls[i]->getBounds());
    }
    add ("viewZoomButton", span ({ &viewZoomDiscButton, &viewZoomThreeButton, &viewZoomOneButton }));
    add ("viewAngleButton", span ({ &viewAngle10Button, &viewAngle15Button, &viewAngle90Button }));
    add ("perspectiveButtons", span ({ &zoomModeButton, &dollyModeButton }));
    add ("viewZoomSlider", viewZoomSlider.getBounds());
    add ("camAngleSlider", camAngleSlider.getBounds());
    add ("markerCombo", markerCombo.getBounds());
    add ("waveformZoomSlider", waveformZoomSlider.getBounds());
    add ("jumpToPrevGrooveButton", grooveStepLeftButton.getBounds());
    add ("jumpToNextGrooveButton", grooveStepRightButton.getBounds());
    add ("jumpToStartButton", jumpToStartButton.getBounds());
    add ("jumpToEndButton", jumpToEndButton.getBounds());
    // These four are listed in both modes although applyModeVisibility shows one pair at a time. A
    // region is thus no proof that its control is visible.
    add ("playheadReadCoarseButton", playheadReadCoarseButton.getBounds());
    add ("playheadWriteCoarseButton", playheadWriteCoarseButton.getBounds());
    add ("playheadReadGrooveButton", playheadReadGrooveButton.getBounds());
    add ("playheadWriteGrooveButton", playheadWriteGrooveButton.getBounds());
    add ("microscopeCloseButton", backToLatheButton.getBounds());
    return regions;
}
