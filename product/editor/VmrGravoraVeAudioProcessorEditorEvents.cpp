/*
 * Turns clicks, double clicks, menu choices and combo changes into parameter writes, posted
 * commands or view changes. Buttons go through the base editor, then the side buttons, then a
 * table of handlers; most of the display is left to the refresh code, which picks up the changed
 * state on a later frame. Actions on the range and on markers rewrite the string states and post a
 * command, so that the placement model follows. They rely on values from the last refresh, such as
 * projectBegin, playheadOffset and lastSideCount. Answers that arrive later, from an alert or a
 * menu, check that the editor still exists.
 */
#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"

#include "framework/core/VeltmoorAudioPlayHead.h"
#include "platform/InFront.h"
#include "product/editor/ClockText.h"
#include "product/editor/SideSpanNote.h"
#include "product/processor/ProcessorDataIds.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/SideStringStates.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
using P = ProductParameters::Index;

// Length in seconds given to a range whose end lies before its start.
constexpr double openEndLength = 1200.0;
constexpr double markerLead = 2.0; // a marker lands this far before the shown position

// The selected side's length from its range strings; nothing when they do not read.
std::optional<double> sideLengthInState (ParamController& controller)
{
    const auto begin = ClockText::parse (controller.getStringState ("project_begin_time_sec"));
    const auto end = ClockText::parse (controller.getStringState ("project_end_time_sec"));
    if (! begin || ! end)
        return std::nullopt;
    // May be negative when the end lies before the start. In that case no position passes the
    // checks in markerPlaceFromPosition.
    return *end - *begin;
}
} // namespace

//==============================================================================
void VmrGravoraVeAudioProcessorEditor::setParameterPlain (int index, double plainValue)
{
    // Takes the parameter's own units, such as a choice index, and converts them to the normalised
    // value that the processor expects.
    product.setParameterValue (index, parameterAt (index).valueToNormalised (plainValue));
}

void VmrGravoraVeAudioProcessorEditor::setParameterToggle (int index, bool on)
{
    product.setParameterValue (index, on ? 1.0f : 0.0f);
}

void VmrGravoraVeAudioProcessorEditor::post (int commandId, const juce::var& value)
{
    product.postDataValue (commandId, value);
}

//==============================================================================
void VmrGravoraVeAudioProcessorEditor::openStandardContextMenu (const juce::MouseEvent& event, juce::LookAndFeel* look)
{
    // The look is set before the menu is passed on, and showContextMenu does the rest.
    juce::PopupMenu menu;
    menu.setLookAndFeel (look);
    showContextMenu (event, menu);
}

juce::Rectangle<int> VmrGravoraVeAudioProcessorEditor::seedRectangle() const
{
    // Scales a design size and rounds it to whole pixels: at a scale of 1.5, 35 becomes 52.5 and
    // then 53.
    const auto n = [s = uiScale] (float x) { return (int) std::floor (x * s + 0.5f); };
    return { background.getX() + n (16), background.getY() + n (18), n (204), n (35) };
}

juce::Rectangle<int> VmrGravoraVeAudioProcessorEditor::mapRectangle() const
{
    const auto grow = (int) std::floor (4.0f * uiScale + 0.5f);
    // The bar's bounds are relative to mainPage. Adding the page's position brings them into the
    // editor's coordinates, in which mouseDoubleClick tests them.
    const auto bar = modelProgressBar.getBounds() + mainPage.getPosition();
    return { bar.getX() - grow, bar.getY() - grow, juce::jmax (0, bar.getWidth() + 2 * grow),
             juce::jmax (0, bar.getHeight() + 2 * grow) };
}

void VmrGravoraVeAudioProcessorEditor::mouseDoubleClick (const juce::MouseEvent& event)
{
    // The event may come from a child component, so its position is converted to the editor's
    // coordinates before the two areas are tested.
    const auto at = event.getEventRelativeTo (this).getPosition();
    if (seedRectangle().contains (at))
    {
        post (ProcessorCommandId::NewSeed);
        showInfoBanner (juce::Colour (0xffff69b4), "random seed updated", {}, 3000, false);
        return;
    }
    // The area is larger than the bar by a scaled margin and knows nothing of visibility, hence
    // the separate test.
    if (modelProgressBar.isVisible() && mapRectangle().contains (at))
        post (ProcessorCommandId::ClearModelOverflow);
}

//==============================================================================
void VmrGravoraVeAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // All three get each click. The side buttons have no row in the command table, so no click is
    // handled twice here.
    VeltmoorEditor::buttonClicked (button);
    handleSideButtons (button);
    handleCommandButton (button);
}

void VmrGravoraVeAudioProcessorEditor::handleSideButtons (juce::Button* button)
{
    if (button == &discSideButton)
        post (ProcessorCommandId::SelectSide, 0);
    if (button == &discSideButtonB)
        post (ProcessorCommandId::SelectSide, 1);
    // The same limit as in refreshSides, which disables the button at two sides.
    if (button == &addDiscSideButton && lastSideCount <= 1)
    {
        // The new side is given the play head in host time: a start of 60 s and an offset of 15 s
        // make 75 s.
        post (ProcessorCommandId::AddSide, projectBegin + playheadOffset);
        product.notifyParametersChanged();
    }
    if (button == &deleteDiscSideButton && lastSideCount > 0)
        deleteSelectedSide();
}

// When in doubt the answer is yes, so the cost of not knowing is a question and not a lost
// recording.
bool VmrGravoraVeAudioProcessorEditor::selectedSideHasContent()
{
    if (! readMarkersFromState (product.controller).empty())
        return true;
    // A side's model has points over its whole length, cut or not: its segment states tell
    // where programme was recorded. Until the selected side's model has arrived, the states
    // are another side's or none.
    if (segmentStatesSide < 0 || segmentStatesSide != lastSelectedSide)
        return true;
    return std::any_of (segmentStates.begin(), segmentStates.end(), [] (int state) { return state != 0; });
}

// Markers and a recorded model go with the side and cannot be undone: ask first.
void VmrGravoraVeAudioProcessorEditor::deleteSelectedSide()
{
    // A selection below 0 counts as the first side.
    const auto side = juce::jmax (0, lastSelectedSide);
    // The answer may come after the editor has closed, hence the pointer that turns null. The
    // index is copied now, so the side deleted is the one named in the question even if the
    // selection changes meanwhile.
    auto remove = [safe = juce::Component::SafePointer<VmrGravoraVeAudioProcessorEditor> (this), side]
    {
        if (safe == nullptr)
            return;
        // Must come before the sync, which is meant to see that the side has no markers left.
        safe->syncedMarkers.clear();
        safe->syncReaperMarkers();
        // The sides after it move down one index; the states shown are the deleted side's.
        safe->segmentStatesSide = -1;
        safe->post (ProcessorCommandId::DeleteSide, side);
    };
    // An empty side is deleted at once, without a question.
    if (! selectedSideHasContent())
        return remove();

    const auto letter = juce::String::charToString ((juce::juce_wchar) ('A' + side));
    askToConfirm ("Delete Side " + letter,
                  "Side " + letter + " holds track markers or a recorded disc model. Delete the side with its "
                  "settings, markers and model? This cannot be undone.",
                  std::move (remove));
}

void VmrGravoraVeAudioProcessorEditor::askToConfirm (const juce::String& title, const juce::String& text,
                                                     std::function<void()> onConfirm)
{
    platform::InFront::showAlert (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle (title)
                                      .withMessage (text)
                                      .withButton ("Delete")
                                      .withButton ("Cancel")
                                      .withAssociatedComponent (this),
                                  [onConfirm] (int result) {
                                      // A result other than 0 confirms, so cancelling has to
                                      // arrive here as 0.
                                      if (result != 0)
                                          onConfirm();
                                  });
}

void VmrGravoraVeAudioProcessorEditor::handleCommandButton (juce::Button* button)
{
    // JUCE switches a toggling button before it reports the click, so this is the new state. It is
    // read once and copied into the handlers.
    const bool on = button->getToggleState();
    using Handler = std::function<void()>;
    // The manual button writes the same parameter as the host button, but inverted. Ids in the
    // pickup combo start at 1 and parameter values at 0, hence the -1. The two setup buttons only
    // set flags: refreshSyncMode applies them on a later frame, and refreshHostPosition opens the
    // setup again if the length cannot be confirmed.
    const std::vector<std::pair<juce::Button*, Handler>> table {
        { &discStartSetButton, [this] { messageBubble.setVisible (false); setRangeFromPlayhead (true); } },
        { &discEndSetButton, [this] { messageBubble.setVisible (false); setRangeFromPlayhead (false); } },
        { &resetButton, [this] { resetModel(); } },
        { &dawSyncButton, [this, on] { setParameterToggle (P::HostPlayHeadSync, on); } },
        { &manualSyncButton, [this, on] { setParameterToggle (P::HostPlayHeadSync, ! on); } },
        { &preprocessorActiveButton, [this, on] { setParameterToggle (P::ProcessorActive, on); } },
        { &ellipticalHPFActiveButton, [this, on] { setParameterToggle (P::EllipticalHPActive, on); } },
        { &excursionHPFActiveButton, [this, on] { setParameterToggle (P::ExcursionHPActive, on); } },
        { &velocityLPFActiveButton, [this, on] { setParameterToggle (P::VelocityLPActive, on); } },
        { &bypassButton, [this, on] { setParameterToggle (P::Bypass, on); } },
        { &latheActiveButton, [this, on] { latheActiveClicked (on); } },
        { &monitorAButton, [this] { setParameterPlain (P::PickupType, 0); } },
        { &monitorBButton, [this] { setParameterPlain (P::PickupType, 1); } },
        { &pickupActiveButton, [this] { setParameterPlain (P::PickupType, pickupType.getSelectedId() - 1); } },
        { &wearButton, [this, on] { setParameterToggle (P::PickupWearActive, on); } },
        { &dustButton, [this, on] { setParameterToggle (P::PickupDustActive, on); } },
        { &noiseButton, [this, on] { setParameterToggle (P::PickupNoiseActive, on); } },
        { &trackingAngleButton, [this, on] { setParameterToggle (P::PickupTrackingAngleAuto, ! on); } },
        { &microscopeButton, [this] { microscopeClicked(); } },
        { &coarseModelButton, [this] { setViewMode (2); messageBubble.setVisible (false); } },
        { &latheModelButton, [this, on] { showConfigPanel (simpleConfigPanel, on); } },
        { &defectsActiveButton, [this, on] { setParameterToggle (P::PickupDefectActive, on); } },
        { &defectsEditButton, [this, on] { showConfigPanel (defectsPanel, on); } },
        { &pickupDeltaButton, [this, on] { setParameterToggle (P::PickupDelta, on); } },
        { &editMarkerButton, [this] { markerPanel.setVisible (! markerPanel.isVisible() && ! markerPanel.listContent.markerTimes.empty()); } },
        { &addMarkerButton, [this] { addMarkerAtPosition(); } },
        { &discTimeConfirm, [this] { discTimeSetupOpen = false; syncReapplyRequested = true; } },
        { &discTimeSetup, [this] { discTimeSetupOpen = true; syncReapplyRequested = true; } },
        { &outputOverLED, [this] { overshootHoldDb = levelFloorDb; } },
        { &breakerResetButton, [this] { resetBreaker(); } },
        { &metricImperialButton, [this] { setParameterToggle (P::ImperialDistances, ! parameterAt (P::ImperialDistances).getBoolValue()); } },
        { &qualityButton, [this] { showQualityMenu(); } },
    };
    // The first match ends the search. Buttons without a row fall through and do nothing.
    for (auto& [control, handler] : table)
        if (control == button)
            return handler();
}

void VmrGravoraVeAudioProcessorEditor::resetModel()
{
    // With the host as the clock only the side's model is cleared; in manual mode the model state
    // is reset. The groove buffer is reset in both cases.
    post (parameterAt (P::HostPlayHeadSync).getBoolValue() ? ProcessorCommandId::ClearSideModel
                                                            : ProcessorCommandId::ResetModelState);
    post (ProcessorCommandId::ResetGrooveBuffer);
    meterClicked (nullptr);
}

void VmrGravoraVeAudioProcessorEditor::latheActiveClicked (bool on)
{
    setParameterToggle (P::LatheActive, on);
    // Clicking the button clears a trip whether it switches on or off. The new seed is posted only
    // in that case.
    if (breakerTripped)
    {
        resetBreaker();
        post (ProcessorCommandId::NewSeed);
    }
    // Peaks held from before the switch would otherwise stay on the meters.
    for (auto* meter : std::initializer_list<GenericMeter*> { &latheMeterPitch, &latheMeterWidth, &latheMeterVelocity,
                                                              &latheMeterBoxTemp, &latheMeterBoxCurrentL,
                                                              &latheMeterBoxCurrentR, &latheMeterBoxTHD })
        meter->resetHolds (true);
}

void VmrGravoraVeAudioProcessorEditor::resetBreaker()
{
    post (ProcessorCommandId::ResetCircuitBreaker);
    // Cleared here at once, so the disc can turn again and the indicator goes without waiting for
    // an answer to the posted command.
    breakerTripped = false;
    breakerIndicator.setVisible (false);
    messageBubble.setVisible (false); // it told of the trip just cleared
}

void VmrGravoraVeAudioProcessorEditor::actionListenerCallback (const juce::String& message)
{
    // Only the breaker's own link is handled here; other messages belong to the base editor.
    if (message != breakerBannerLink)
        return VeltmoorEditor::actionListenerCallback (message);
    resetBreaker();
    refreshBreakerBanner();
}

void VmrGravoraVeAudioProcessorEditor::microscopeClicked()
{
    // With Alt held the click empties the groove buffer and the view stays; without it the groove
    // view opens.
    if (juce::ModifierKeys::getCurrentModifiers().isAltDown())
        post (ProcessorCommandId::ResetGrooveBuffer);
    else
        setViewMode (1);
    messageBubble.setVisible (false);
}

// Shows or hides one of two panels and always closes the other, so they are never open together
// through this path.
void VmrGravoraVeAudioProcessorEditor::showConfigPanel (ModelConfigPanel& panel, bool visible)
{
    auto& other = &panel == &simpleConfigPanel ? defectsPanel : simpleConfigPanel;
    auto& otherButton = &panel == &simpleConfigPanel ? defectsEditButton : latheModelButton;
    panel.setVisible (visible);
    other.setVisible (false);
    // The other button is released without a notification. A click event would come back here and
    // hide the panel just opened.
    otherButton.setToggleState (false, juce::dontSendNotification);
}

//==============================================================================
ProjectRange VmrGravoraVeAudioProcessorEditor::computeProjectRange (double begin, double end, double playhead,
                                                                    bool moveStart)
{
    // A range of 100 to 0 becomes 100 to 1300 and has a usable length for the steps below.
    if (end < begin)
        end = begin + openEndLength;
    const auto length = end - begin;
    ProjectRange range;
    if (moveStart)
    {
        // The end stays if it is still ahead: 0 to 600 with the play head at 100 gives 100 to 600.
        // At 700 the whole range moves and keeps its length, giving 700 to 1300.
        range.begin = playhead;
        range.end = playhead < end ? end : playhead + length;
    }
    else
    {
        range.end = playhead;
        // The mirror case, held at 0: 100 to 700 with the play head at 50 would begin at -550, so
        // it becomes 0 to 50.
        range.begin = begin < playhead ? begin : juce::jmax (0.0, playhead - length);
    }
    // The length is limited by moving the end, so the start is kept. When the end was being set,
    // it may therefore not land on the play head.
    range.end = range.begin + juce::jmin (SideSpanNote::longest, juce::jmax (SideSpanNote::shortest, range.end - range.begin));
    return range;
}

// Moves the times to a new start and drops what no longer fits, with both ends included. With a
// shift of 20 and a length of 200, markers at 10, 50 and 300 leave only 30.
MarkerSet VmrGravoraVeAudioProcessorEditor::shiftMarkers (const MarkerSet& markers, double shift, double length)
{
    MarkerSet kept;
    for (auto t : markers)
        if (t - shift >= 0.0 && t - shift <= length)
            kept.insert (t - shift);
    return kept;
}

void VmrGravoraVeAudioProcessorEditor::setRangeFromPlayhead (bool moveStart)
{
    // Asks for the position now and does not rely on the last frame's. If there is no answer, or
    // no finite number in it, the range stays as it is.
    if (! product.requestDataValue (ProcessorDataId::PlayheadInfo))
        return;
    const auto& info = product.getCachedValue (ProcessorDataId::PlayheadInfo);
    if (! info.isArray() || info.size() < 1 || ! std::isfinite ((double) info[0]))
        return;

    const auto range = computeProjectRange (projectBegin, projectEnd, (double) info[0], moveStart);
    post (ProcessorCommandId::SetProjectRange, juce::Array<juce::var> { range.begin, range.end });

    const auto markers = readMarkersFromState (product.controller);
    // Markers count from the side's start, so they shift by as much as the start moved and keep
    // their place in host time: if the start goes from 0 to 20, a marker at 50 becomes 30.
    const auto moved = shiftMarkers (markers, range.begin - projectBegin, range.end - range.begin);
    // Moving only the end without cutting off a marker changes nothing here, so neither state nor
    // model is touched.
    if (moved != markers)
    {
        writeMarkersToState (moved, product.controller);
        post (ProcessorCommandId::MarkersChanged);
    }
    product.notifyParametersChanged();
}

//==============================================================================
VmrGravoraVeAudioProcessorEditor::MarkerPlace VmrGravoraVeAudioProcessorEditor::markerPlaceFromPosition() const
{
    // A marker's strip ends at the play head, so the play head must stand on the side.
    const auto shown = ClockText::parse (discPositionValue.getText());
    // The time comes from the label's text, so the marker goes by the position the user reads.
    // Text that is not a time counts as no position.
    const auto length = sideLengthInState (product.controller);
    if (! shown || ! length)
        return { std::nullopt, "No play-head position yet: a marker needs the play head on the side." };
    if (*shown < 0.0)
        return { std::nullopt, "The play head is before the side's start: a marker needs it on the side." };
    if (*shown > *length)
        return { std::nullopt, "The play head is past the side's end: a marker needs it on the side." };
    // A position of 12.5 s gives 10.5 s. Within the first two seconds the marker lands at 0.
    return { juce::jmax (0.0, *shown - markerLead), {} };
}

void VmrGravoraVeAudioProcessorEditor::addMarkerAtPosition()
{
    // Here only the time is used; the reason that comes with a refusal is dropped and the click
    // does nothing.
    const auto t = markerPlaceFromPosition().time;
    if (! t)
        return;

    auto& list = markerPanel.listContent;
    const auto spacing = list.timeOffset;
    auto time = *t;
    // If 10 s is taken the next try is 12 s, one strip length on, until a free time is found.
    while (list.markerTimes.count (time) != 0)
        time += spacing;
    // The length can be read without a check, since markerPlaceFromPosition has just returned a
    // time and does so only when the length parsed.
    if (time > *sideLengthInState (product.controller)) // inside the side, also after stepping past taken times
        return;

    list.markerTimes.insert (time);
    // The list changes first, so the listeners find the new marker in it when they are called.
    list.listeners.call ([] (MarkerPanelListContent::Listener& l) { l.markersChanged(); });
}

//==============================================================================
juce::PopupMenu VmrGravoraVeAudioProcessorEditor::buildQualityMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&toolbarLookAndFeel);
    menu.addSectionHeader ("Quality");
    auto& quality = parameterAt (P::Quality);
    // Ids are the value plus 1, because JUCE returns 0 for a menu closed without a choice. The
    // breaker's begin at 20 and the latency item is 30. qualityMenuCallback decodes the same
    // numbers, so both must change together and the ranges must not overlap.
    for (int v = quality.getMinimumInt(); v <= quality.getMaximumInt(); ++v)
        menu.addItem (v + 1, quality.valueToText (v), true, v == quality.getIntValue());
    menu.addSeparator();

    juce::PopupMenu breaker;
    auto& breakerParameter = parameterAt (P::CircuitBreaker);
    for (int v = breakerParameter.getMinimumInt(); v <= breakerParameter.getMaximumInt(); ++v)
        breaker.addItem (v + 20, breakerParameter.valueToText (v), true, v == breakerParameter.getIntValue());
    menu.addSubMenu (breakerParameter.getID(), breaker);
    menu.addSeparator();
    auto& latency = parameterAt (P::ReportPreviewLatency);
    menu.addItem (30, latency.getID(), true, latency.getBoolValue());
    return menu;
}

void VmrGravoraVeAudioProcessorEditor::showQualityMenu()
{
    // The button only opens a menu, so it does not stay pressed.
    qualityButton.setToggleState (false, juce::dontSendNotification);
    // The menu is answered later, and the editor may be gone by then.
    juce::Component::SafePointer<VmrGravoraVeAudioProcessorEditor> safe (this);
    buildQualityMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&qualityButton), [safe] (int result) {
        if (safe != nullptr)
            safe->qualityMenuCallback (result);
    });
}

void VmrGravoraVeAudioProcessorEditor::qualityMenuCallback (int result)
{
    if (result <= 0)
        return;
    // The highest quality id is the maximum plus 1: with a maximum of 3 the ids are 1 to 4, and 5
    // is the first one outside.
    if (result < parameterAt (P::Quality).getMaximumInt() + 2)
        setParameterPlain (P::Quality, result - 1);
    else if (result >= 20 && result <= 29)
    {
        setParameterPlain (P::CircuitBreaker, result - 20);
        resetBreaker(); // a trip read before the change would otherwise stay shown
    }
    else if (result == 30)
        setParameterToggle (P::ReportPreviewLatency, ! parameterAt (P::ReportPreviewLatency).getBoolValue());
}

//==============================================================================
void VmrGravoraVeAudioProcessorEditor::comboBoxChanged (juce::ComboBox* box)
{
    // The preset box belongs to the base editor, so it is passed on and nothing below sees it.
    if (box == &presetBox)
        return VeltmoorEditor::comboBoxChanged (box);
    // Ids in this combo are the side index plus 1, as refreshSides fills it.
    if (box == &inspectionPage.discSideCombo)
        return post (ProcessorCommandId::SelectSide, box->getSelectedId() - 1);

    // For these combos the item id is the parameter value plus 1, so one conversion serves them
    // all.
    const std::vector<std::pair<juce::ComboBox*, int>> byId {
        { &riaaDecoderCombo, P::PickupRIAADecode }, { &ellipticalSlopeCombo, P::EllipticalHPSlope },
        { &excursionSlopeCombo, P::HPSlope },        { &velocitySlopeCombo, P::VelocityLPSlope },
        { &grooveWidthCombo, P::GrooveWidthPreset }, { &pitchModeCombo, P::PitchModePreset },
        { &pickupType, P::PickupType },
    };
    for (auto [combo, index] : byId)
        if (combo == box)
            return setParameterPlain (index, box->getSelectedId() - 1);
    // For the disc's size and speed the item's position in the list is the parameter value, and
    // the id is not used.
    if (box == &discDiameterCombo)
        setParameterPlain (P::DiscDiameterType, box->getSelectedItemIndex());
    else if (box == &discRPMCombo)
        setParameterPlain (P::DiscSpeedRPM, box->getSelectedItemIndex());
}
