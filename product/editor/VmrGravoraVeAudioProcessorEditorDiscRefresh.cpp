// The per-frame refresh of the disc area: project range, host or manual mode, sides,
// markers, the disc views and times, and the play-head follow of the inspection page.

#include <cmath>

#include "product/editor/SideSpanNote.h"
#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"
#include "product/processor/DistanceUnits.h"
#include "product/processor/MarkerTime.h"
#include "product/processor/ProcessorDataIds.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/SideStringStates.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "ui/foundations/Palettes.h"

namespace
{
using P = ProductParameters::Index;
namespace Id = ProcessorDataId;

// Seconds a marker's strip lasts. The strip drawn on the disc, the timeline bar, the row highlight
// and the list's offset share it. A marker is added 2 seconds before the shown position, so its
// strip ends at the play head only while the two values agree.
constexpr double markerWindow = 2.0;
// Turns a time on the side into an index into the model's points: 10 s is point 1950.
constexpr double pointsPerSecond = 195.0;
const juce::Colour white = MainPalette[0], grey = MainPalette[6], peach = MainPalette[18], pink = MainPalette[19];

// "h:m:s.n" read field by field; a field that does not parse counts 0.
double readRangeTime (const juce::String& text)
{
    // The fields start at 0, so text that stops early keeps what was read. The last field counts
    // thousandths: "1:02:03.250" gives 3600 + 120 + 3 + 0.25 = 3723.25 s.
    int h = 0, m = 0, s = 0, n = 0;
    std::sscanf (text.toRawUTF8(), "%d:%d:%d.%d", &h, &m, &s, &n);
    return h * 3600.0 + m * 60.0 + s + n / 1000.0;
}

void setText (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
}

void paintLabel (juce::Label& label, juce::Colour colour)
{
    // findColour also sees a colour that comes from the look-and-feel, so no override is stored on
    // a label that already shows the wanted one.
    if (label.findColour (juce::Label::textColourId) != colour)
        label.setColour (juce::Label::textColourId, colour);
}

void setButtonText (juce::Button& button, const juce::String& text)
{
    if (button.getButtonText() != text)
        button.setButtonText (text);
}

void fadeTo (juce::Component& c, float alpha)
{
    if (c.getAlpha() != alpha)
        c.setAlpha (alpha);
}

// A model the disc views can read: points, a radius span and a speed. A fresh side
// serves one without any.
bool isUsable (const CoarsePlacementModel& model)
{
    // Each test protects a later step: the count bounds the point index, the radius span is a
    // divisor, and the speed divides 60 to give the time of one turn.
    return model.count > 0 && (size_t) model.count <= model.points.size() && model.outerRadius > model.innerRadius
        && model.rpm > 0.0;
}
} // namespace

// Gives one length in both unit systems, the preferred one first and the other in brackets.
// Callers pass twice a model radius times 100.
juce::String VmrGravoraVeAudioProcessorEditor::distanceText (double centimetres, bool imperialFirst) const
{
    return formatDistance (0, 1, imperialFirst, true, centimetres) + " ("
         + formatDistance (0, 1, ! imperialFirst, true, centimetres) + ")";
}

//==============================================================================
void VmrGravoraVeAudioProcessorEditor::refreshProjectRange()
{
    // The string states are the source of the range. projectBegin and projectEnd are parsed from
    // them anew on each call, so other code changes the range through the state and not through
    // these members.
    const auto begin = product.controller.getStringState ("project_begin_time_sec");
    const auto end = product.controller.getStringState ("project_end_time_sec");
    projectBegin = readRangeTime (begin);
    projectEnd = readRangeTime (end);
    setText (discStartValue, begin);
    setText (discEndValue, end);

    // A range that came with an undo, a paste or a side switch sets the side's span
    // in the placement model too, as the markers do; the first refresh posts whatever it finds.
    const juce::StringArray range { begin, end };
    if (range != syncedRange)
    {
        // Stored before posting, so that an unchanged range is not posted again on the next frame.
        syncedRange = range;
        post (ProcessorCommandId::ProjectRangeChanged);
    }

    // Marker times count from the side's start, so the side's length is the upper limit for the
    // rows as well as the bar's total.
    const double d = projectEnd - projectBegin;
    auto& list = markerPanel.listContent;
    if (d != list.sideLength)
    {
        list.sideLength = d;
        for (auto* row : list.rows)
            row->maxTime = d;
        // Comes after both the list's length and the rows' limits are set, since the rebuild is to
        // work from the new length.
        list.rebuildRows();
    }
    if (d != playheadProgressBar.totalLength)
    {
        playheadProgressBar.totalLength = d;
        rebuildTimelineSections();
    }
}

void VmrGravoraVeAudioProcessorEditor::refreshSyncMode()
{
    // The change bits are consumed first, even when a reapply was requested, so one pass answers
    // both and the change does not trigger a second one.
    if (! parameterAt (P::HostPlayHeadSync).consumeChangeBits (Parameter::controlChange) && ! syncReapplyRequested)
        return;

    syncReapplyRequested = false;
    applySyncModeVisibility();
    meterClicked (&latheMeterVelocity);
    if (! hostSync())
        messageBubble.setVisible (false);
    resized();
}

// Picks what is shown for three states: manual, host, and host with the time setup open. The setup
// flag has no effect in manual mode.
void VmrGravoraVeAudioProcessorEditor::applySyncModeVisibility()
{
    const bool host = hostSync(), setup = discTimeSetupOpen;
    // Read before the captions are switched below. When the setup closes, the button that opens it
    // stays hidden for this pass, and refreshHostPosition shows it once the caption is gone.
    const bool captionWasVisible = positionCaption.isVisible();
    const auto show = [] (std::initializer_list<juce::Component*> components, bool visible)
    {
        for (auto* c : components)
            c->setVisible (visible);
    };

    // No notification is sent: the buttons only mirror the parameter here, and a click event would
    // write it back.
    dawSyncButton.setToggleState (host, juce::dontSendNotification);
    manualSyncButton.setToggleState (! host, juce::dontSendNotification);
    show ({ &fixedPositionValue, &fixedPositionSlider }, ! host);
    show ({ &markerCountdownLabel, &editMarkerButton, &addMarkerButton, &discPositionValue }, host && ! setup);
    show ({ &positionValue, &discTimeConfirm, &discTimeNote }, host && setup);
    discTimeSetup.setVisible (host && ! setup && ! captionWasVisible);
    show ({ &positionCaption, &discStartCaption, &discStartValue, &discEndCaption, &discEndValue, &discStartSetButton,
            &discEndSetButton },
          host && setup);
    playheadProgressBar.setVisible (host);
    show ({ &discDurationLabel, &discConsumptionCaption, &discConsumptionValue, &discCapacityDistanceLabel,
            &discCapacityValueLabel, &discCapacityCaption, &discDurationDiameterLabel },
          host && ! setup);
    // The one label shared by manual mode and the plain host view; it gives way only to the open
    // setup.
    discPositionDiameterLabel.setVisible (! host || ! setup);

    // These belong to all three states, so they are shown without a condition.
    show ({ &turntable, &latheActiveButton, &latheMeterBoxCurrentL, &latheMeterBoxCurrentR, &outputMeterA,
            &outputMeterB, &latheMeterBoxSNR, &latheMeterBoxTemp, &latheMeterBoxTHD, &latheMeterPitch,
            &latheMeterVelocity, &latheMeterWidth, &outputLevelMeter, &outputLevelScale, &microscopeButton,
            &coarseModelButton, &modelProgressBar, &playheadCaption, &manualSyncButton, &dawSyncButton,
            &addDiscSideButton, &deleteDiscSideButton, &monitorLatheCaption, &monitorPickupCaption, &monitorAButton,
            &monitorBButton, &pickupActiveButton, &pickupType, &pickupDeltaButton, &defectsActiveButton,
            &defectsEditButton, &resetButton, &discTypeCaption, &discDiameterCombo, &discRPMCombo },
          true);
    layoutTimelineArea();
}

void VmrGravoraVeAudioProcessorEditor::refreshSides()
{
    const auto& sides = product.sides;
    // An implicit single side counts as no side, whatever the list holds: the captions then speak
    // of the disc and the side buttons disappear.
    const int count = sides.implicitSingleSide ? 0 : (int) sides.discSides.size();
    const int selected = sides.selectedSide.load();
    if (count == lastSideCount && selected == lastSelectedSide)
        return;

    if (count != lastSideCount)
    {
        // The combo is refilled only when the number of sides changes. Item ids are the side index
        // plus 1, because JUCE keeps id 0 for "nothing selected": side index 1 is "Side B" with id
        // 2.
        inspectionPage.discSideCombo.clear (juce::dontSendNotification);
        for (int i = 0; i < count; ++i)
            inspectionPage.discSideCombo.addItem ("Side " + juce::String::charToString ((juce::juce_wchar) ('A' + i)), i + 1);
    }
    inspectionPage.discSideCombo.setSelectedId (selected + 1, juce::dontSendNotification);
    // Stored for the early return above and also for the button handlers, which decide from these
    // two values whether a side may be added or deleted.
    lastSelectedSide = selected;
    lastSideCount = count;

    discSideButton.setVisible (count > 0);
    discSideButton.setToggleState (selected == 0, juce::dontSendNotification);
    setButtonText (discSideButton, "A");
    discSideButtonB.setVisible (count > 1);
    discSideButtonB.setToggleState (selected == 1, juce::dontSendNotification);
    setButtonText (discSideButtonB, "B");
    addDiscSideButton.setEnabled (count < 2);
    addDiscSideButton.setTooltip (count < 2 ? juce::String() : "The disc has both its sides, A and B.");
    deleteDiscSideButton.setEnabled (count > 0);
    deleteDiscSideButton.setTooltip (count > 0 ? juce::String() : "No side is set up: there is none to delete.");
    setText (discStartCaption, count > 0 ? "Side Start" : "Disc Start");
    setText (discEndCaption, count > 0 ? "Side End" : "Disc End");
    layoutSideButtons();

    // The coarse view on the page still shows the previous side at this point, so it is refreshed.
    // The groove view is left as it is.
    if (inspectionPage.isVisible() && ! inspectionPage.grooveMode)
        coarseModelRefreshClicked();
}

void VmrGravoraVeAudioProcessorEditor::refreshPreviewBuffer()
{
    // Exactly 1.0 hides the label. A fill of 0.996 rounds to "100 %" but is still shown, because
    // the test uses the value and not the text.
    const bool shown = isValid (Id::PreviewBufferFill) && (double) valueOf (Id::PreviewBufferFill) != 1.0;
    if (shown)
        setText (previewBufferLabel,
                 "Preview Buffer\n"
                     + juce::String::formatted ("%.0f %%", (double) valueOf (Id::PreviewBufferFill) * 100.0));
    previewBufferLabel.setVisible (shown);
}

//==============================================================================
void VmrGravoraVeAudioProcessorEditor::refreshMarkers()
{
    const auto markers = readMarkersFromState (product.controller);
    setButtonText (editMarkerButton, juce::String::formatted ("Track Marks (%d)", (int) markers.size()));
    // Looks at the list's own times, which are replaced further down, so after a change the button
    // follows on the next call.
    editMarkerButton.setEnabled (! markerPanel.listContent.markerTimes.empty() && hostSync());

    // The first refresh after opening posts whatever it finds: markers removed while the
    // editor was closed differ from nothing the editor holds.
    if (markersPosted && markers == syncedMarkers)
        return;

    markersPosted = true;
    syncedMarkers = markers;
    // Markers that came with an undo, a paste or a side switch reach the side's
    // placement model too, so that its remaining time and statistics count the same gaps.
    post (ProcessorCommandId::MarkersChanged);
    auto& list = markerPanel.listContent;
    list.timeOffset = markerWindow;
    // Rows that already exist get the new offset too, and their time is set again so that it is
    // applied with that offset.
    for (auto* row : list.rows)
    {
        row->timeOffset = markerWindow;
        row->setTime (row->time);
    }
    list.markerTimes = markers;
    list.rebuildRows();
    markerPanel.setScale (markerPanel.scale, true);
    layoutTimelineArea();

    // The bar keeps its own copy of the strip length and the times. Both must be set before its
    // sections are rebuilt.
    playheadProgressBar.markerSectionLength = markerWindow;
    playheadProgressBar.markerTimes = markers;
    rebuildTimelineSections();
}

// Callers first write the bar's length or marker fields. The sections are derived from them here
// and then redrawn.
void VmrGravoraVeAudioProcessorEditor::rebuildTimelineSections()
{
    playheadProgressBar.rebuildSections();
    playheadProgressBar.repaint();
}

//==============================================================================
bool VmrGravoraVeAudioProcessorEditor::takeCoarseModel()
{
    // With no model in the cache the one held before stays in use. An object of another type, by
    // contrast, clears the held pointer below.
    if (! isValid (Id::CoarseModel) || ! valueOf (Id::CoarseModel).isObject())
        return false;

    heldCoarseModel = dynamic_cast<CoarsePlacementModel*> (valueOf (Id::CoarseModel).getObject());
    if (heldCoarseModel == nullptr)
        return false;
    // The disc is updated at once, so a true result means that the model is both held and shown.
    showModel (*heldCoarseModel);
    return true;
}

// Brings the disc, the consumption text and the segment bar in line with one model. An unusable
// model empties the fill and the strips but leaves the groove diameters as they were.
void VmrGravoraVeAudioProcessorEditor::showModel (const CoarsePlacementModel& model)
{
    auto& disc = turntable.disc;
    const bool usable = isUsable (model);
    // Share of the radius span used, counted from the outside in. With outer 0.146, inner 0.060
    // and last 0.103 it is 0.043 / 0.086 = 0.5. It passes 1 when the groove runs inside the inner
    // radius.
    const double u = usable ? (model.outerRadius - model.lastRadius) / (model.outerRadius - model.innerRadius) : 0.0;

    disc.setFillFraction ((float) u);
    if (usable)
        disc.setGrooveDiameters ((float) (2.0 * 1000.0 * model.innerRadius), (float) (2.0 * 1000.0 * model.outerRadius));

    // An unusable model has a share of 0, so its "-" is white. Pink is kept for a share outside 0
    // to 1.
    paintLabel (discConsumptionValue, u >= 0.0 && u <= 1.0 ? white : pink);
    setText (discConsumptionValue, usable ? juce::String::formatted ("%.1f %%", u * 100.0) : juce::String ("-"));

    juce::Array<float> starts, ends;
    for (double t : syncedMarkers)
    {
        // A marker at 10 s spans points 1950 to 2340. If either end lies off the model the whole
        // strip is dropped, which keeps starts and ends paired by index.
        const auto i0 = (std::int64_t) std::floor (t * pointsPerSecond);
        const auto i1 = (std::int64_t) std::floor ((t + markerWindow) * pointsPerSecond);
        if (usable && i0 >= 0 && i0 < model.count && i1 >= 0 && i1 < model.count)
        {
            starts.add ((float) (2000.0 * model.points[(size_t) i0].radius));
            ends.add ((float) (2000.0 * model.points[(size_t) i1].radius));
        }
    }
    // Also called with empty lists, which removes the strips of an earlier model.
    disc.setSections (starts, ends);

    bool changed = false;
    for (int i = 0; i < CoarsePlacementModel::numSegments; ++i)
        if (segmentStates[i] != model.segmentStates[(size_t) i])
        {
            segmentStates.set (i, model.segmentStates[(size_t) i]);
            changed = true;
        }
    // Remembers which side the states belong to, even when none of them changed.
    // selectedSideHasContent relies on it to tell this side's states from another's.
    segmentStatesSide = lastSelectedSide;
    if (changed)
        modelProgressBar.repaint();
}

void VmrGravoraVeAudioProcessorEditor::refreshHostDisc (Frame& frame)
{
    // Runs before the position refresh, which uses the held model. The result is not needed, since
    // a frame without a new model goes on with the last one.
    takeCoarseModel();

    if (isValid (Id::PlayheadInfo))
        refreshHostPosition (frame);
}

void VmrGravoraVeAudioProcessorEditor::refreshHostPosition (Frame& frame)
{
    // The host's time. Subtracting the side's start gives o, the time on the side: 75 s with a
    // start at 60 s is 15 s. Model points and markers are looked up with o.
    const double p = element (Id::PlayheadInfo, 0);
    const bool positionValid = element (Id::PlayheadInfo, 1) != 0.0;
    const bool playing = element (Id::PlayheadInfo, 2) != 0.0;
    const double d = projectEnd - projectBegin;
    const double o = p - projectBegin;

    paintLabel (positionValue, playing ? white : grey);
    setText (positionValue, formatMarkerTime (p));
    // Shared with the inspection page, which skips an unchanged offset, and with the add-side
    // button, which turns it back into host time.
    playheadOffset = o;
    paintLabel (discEndValue, d <= 1.0 || d > 2100.0 ? pink : white);

    if (heldCoarseModel != nullptr)
    {
        const auto& model = *heldCoarseModel;
        const bool usable = isUsable (model);
        const bool inside = o >= 0.0 && o <= d;
        paintLabel (discPositionValue, inside ? white : pink);

        // A length that cannot be confirmed opens the setup again on each frame, so confirming has
        // no lasting effect until the range is corrected.
        if (! SideSpanNote::isConfirmable (d))
        {
            discTimeSetupOpen = true;
            applySyncModeVisibility();
        }
        fadeTo (discTimeConfirm, SideSpanNote::isConfirmable (d) && discTimeConfirm.isEnabled() ? 1.0f : 0.3f);
        discTimeSetup.setVisible (! discTimeSetupOpen && ! positionCaption.isVisible());

        double radius = 0.0;
        if (usable)
        {
            auto i = (std::int64_t) std::floor (pointsPerSecond * o);
            // Decided before the index is limited. Off the side the mark goes inactive, while the
            // radius still comes from the first or last point.
            const bool onGroove = i >= 0 && i < model.count;
            i = juce::jlimit ((std::int64_t) 0, (std::int64_t) model.count - 1, i);
            radius = model.points[(size_t) i].radius;
            turntable.disc.setMarkActive (onGroove);
            turntable.disc.setPlayheadPosition (false, (float) (2.0 * radius * 1000.0));

            // A tripped breaker holds the disc still only for a parameter value above 1, and only
            // while the play head is off the side.
            const bool stopped = ! inside && breakerTripped && parameterAt (P::CircuitBreaker).getIntValue() > 1;
            if (! stopped)
            {
                const double revolution = 60.0 / model.rpm;
                // Only the fraction of the turn counts. At a turn of 1.8 s, 2.25 s is 1.25 turns
                // and gives -90 degrees. Because floor rounds down, times before the start turn
                // the same way: -0.45 s gives a fraction of 0.75.
                turntable.disc.setAngleDegrees ((float) (-360.0 * (o / revolution - std::floor (o / revolution))));
            }
        }
        else
        {
            turntable.disc.setMarkActive (false);
        }
        // Stays 0 when the model is unusable.
        frame.discRadius = radius;

        const bool imperial = imperialUnits();
        setText (discPositionValue, formatMarkerTime (o));
        setText (discPositionDiameterLabel, usable ? distanceText (2.0 * radius * 100.0, imperial) : "-");
        setText (discDurationLabel, d > 1.0 ? formatMarkerTime (d) : "-");
        setText (discDurationDiameterLabel, usable ? distanceText (2.0 * model.lastRadius * 100.0, imperial) : "-");

        const double u = usable ? (model.outerRadius - model.lastRadius) / (model.outerRadius - model.innerRadius) : 0.0;
        // Extrapolated from the span the model places, which lags a new side range until
        // the model is placed again and stops at the longest side.
        const double placed = model.count / pointsPerSecond;
        // 117000 points are 600 s. With half the span used the disc would hold 600 / 0.5 = 1200 s,
        // so 600 s remain. More than the full span used gives a negative time, shown in pink.
        const double remaining = placed / u - placed;
        // A share of 0 makes the division infinite. That is shown as "-" and not as a time.
        const bool known = usable && std::isfinite (remaining);
        paintLabel (discCapacityValueLabel, known && remaining > 0.0 ? white : pink);
        setText (discCapacityValueLabel, known ? formatMarkerTime (remaining) : juce::String ("-"));
        setText (discCapacityDistanceLabel,
                 usable ? distanceText ((model.lastRadius - model.innerRadius) * 100.0, imperial) : "-");
        showSideSpanNote (u);
    }
    else
    {
        // Without a model the note still describes the range itself, with nothing counted as used.
        showSideSpanNote (0.0);
    }

    colourMarkerRows (o);
    playheadProgressBar.setPlayheadTime (o);
    refreshMarkerCountdown (o, positionValid);
    coarseModelButton.setEnabled (SideSpanNote::isConfirmable (d));
}

void VmrGravoraVeAudioProcessorEditor::showSideSpanNote (double usedFraction)
{
    // Every frame: the disc is named only for a side it cannot hold.
    const auto disc = usedFraction > 1.0 ? parameterAt (P::DiscDiameterType).getValueText() + "\", "
                                               + parameterAt (P::DiscSpeedRPM).getValueText() + " rpm"
                                         : juce::String();
    // The note goes to its label on each call. The tip is compared first and then set on both
    // buttons, so they say the same.
    const auto said = SideSpanNote::describe (projectBegin, projectEnd, usedFraction, disc);
    setText (discTimeNote, said.note);
    if (said.tip != sideSpanTip)
    {
        sideSpanTip = said.tip;
        discTimeConfirm.setTooltip (said.tip);
        coarseModelButton.setTooltip (said.tip);
    }
}

// Both ends of the strip count: a marker at 10 s is highlighted from 10 to 12 s. Manual mode
// passes -1, which no marker at 0 or later matches.
void VmrGravoraVeAudioProcessorEditor::colourMarkerRows (double position)
{
    for (auto* row : markerPanel.listContent.rows)
    {
        const bool playing = row->time <= position && position <= row->time + markerWindow;
        for (auto* label : { &row->numberLabel, &row->timeLabel })
            paintLabel (*label, playing ? peach : juce::Colour (0xff808080));
    }
}

// Shows a countdown to the nearest marker, or nothing. The text starts out empty, so leaving the
// range of a marker clears the label.
void VmrGravoraVeAudioProcessorEditor::refreshMarkerCountdown (double offset, bool positionValid)
{
    juce::String text;
    float alpha = 1.0f;

    if (positionValid && parameterAt (P::PickupType).getIntValue() == 0 && ! syncedMarkers.empty())
    {
        // Signed distance to the nearest marker, negative while it is still ahead. The large start
        // value lets the first marker replace it.
        double delta = 1e6;
        for (double t : syncedMarkers)
            if (std::abs (offset - t) < std::abs (delta))
                delta = offset - t;

        if (delta > -7.0 && delta < 1.0)
        {
            // Whole seconds, rounded down: 5.5 s with a marker at 10 s gives 4.5 and reads "Marker
            // in 4 sec". Less than a second on either side gives 0 and so the section text.
            const double seconds = std::floor (std::abs (delta));
            if (seconds != 0.0)
            {
                text = juce::String::formatted ("Marker in %.0f sec", seconds);
                // JUCE stores a component's alpha in steps of 1/255, so this value reads back
                // unchanged and fadeTo finds nothing to do on the next frame.
                alpha = 127.0f / 255.0f;
            }
            else
            {
                text = "Marker Section";
            }
        }
    }

    setText (markerCountdownLabel, text);
    fadeTo (markerCountdownLabel, alpha);
}

void VmrGravoraVeAudioProcessorEditor::refreshManualDisc (Frame& frame)
{
    // The coarse view is built for a side's range on the host timeline, which manual mode does not
    // follow.
    coarseModelButton.setEnabled (false);

    // Each value is taken only when valid. Otherwise the label or disc keeps what it showed last.
    if (isValid (Id::ManualPositionRadius))
    {
        const double r = valueOf (Id::ManualPositionRadius);
        turntable.disc.setPlayheadPosition (false, (float) (2.0 * r * 1000.0));
        setText (discPositionDiameterLabel, distanceText (2.0 * r * 100.0, false));
        frame.discRadius = r;
    }

    // Unlike host mode, a tripped breaker with a parameter value above 1 stops the turning here at
    // whatever position.
    if (isValid (Id::TurntableAngleDeg)
        && ! (breakerTripped && parameterAt (P::CircuitBreaker).getIntValue() > 1))
        turntable.disc.setAngleDegrees (-(float) (double) valueOf (Id::TurntableAngleDeg));

    if (isValid (Id::DiscCapacityValue))
    {
        const double v = valueOf (Id::DiscCapacityValue);
        if (v == 0.0 || ! std::isfinite (v))
        {
            setText (discCapacityValueLabel, placeholderText);
        }
        else
        {
            // The sign is taken off before rounding and splitting, so it appears once in front:
            // -125.4 becomes 125 and reads "-02:05.000".
            const auto n = (std::int64_t) std::floor (std::abs (v) + 0.5);
            setText (discCapacityValueLabel, juce::String (v < 0.0 ? "-" : "")
                                                 + juce::String::formatted ("%02d:%02d", (int) (n / 60), (int) (n % 60))
                                                 + ".000");
        }
    }

    // Markers lie on the host timeline, so the strips are removed, and the -1 below puts the play
    // head before each row and section.
    turntable.disc.setSections ({}, {});
    colourMarkerRows (-1.0);
    playheadProgressBar.setPlayheadTime (-1.0);
}

void VmrGravoraVeAudioProcessorEditor::refreshMicroscopeButton()
{
    const double v = isValid (Id::ModelPositionSec) ? (double) valueOf (Id::ModelPositionSec) : 0.0;
    // Rounded down to tenths, so the button does not promise more than there is: 2.57 s reads "2.5
    // s". A value of 0 or none shows dots.
    setButtonText (microscopeButton, v != 0.0 ? juce::String::formatted ("Inspect last %.1f s", std::floor (v * 10.0) / 10.0)
                                              : juce::String ("..."));
    microscopeButton.setEnabled (v > 0.5);
}

// Views 1 and 2: the page's play-head follows the host, and the disc statistics the side
// as it is cut. The play position is asked for in every such frame, so that one answer
// missing never stops the following.
void VmrGravoraVeAudioProcessorEditor::refreshInspectionFrame()
{
    if (! hostSync())
        return;

    if (isValid (Id::PlayheadInfo))
        followPlayheadOnPage (element (Id::PlayheadInfo, 0));
    product.markDataRequest (Id::PlayheadInfo);
    // The statistics belong to the coarse view, so the model is neither taken nor requested while
    // the groove is shown.
    if (! inspectionPage.grooveMode)
        followCoarseModel();
}

// While the side is cut its model changes every few frames; the statistics are rebuilt
// from the newest one at most once a second, and at once for another side or range.
void VmrGravoraVeAudioProcessorEditor::followCoarseModel()
{
    constexpr std::uint32_t rebuildIntervalMs = 1000;
    // takeCoarseModel must stay on the left of the "or". On the right it would be skipped while
    // the view is behind, and newer models would not be picked up.
    coarseViewBehind = takeCoarseModel() || coarseViewBehind;
    const CoarseViewSide side { product.sides.selectedSide.load(), projectBegin, projectEnd };
    if ((coarseViewBehind && frameClock.milliseconds() - coarseViewBuiltMs >= rebuildIntervalMs) || ! (side == coarseViewSide))
        updateCoarseModelView (true);
    // Asks for the next model. What arrives is taken by a later call.
    product.markDataRequest (Id::CoarseModel);
}

void VmrGravoraVeAudioProcessorEditor::followPlayheadOnPage (double p)
{
    const double o = p - projectBegin;
    // A halted host repeats its position. Returning here leaves the page's play-head where it is,
    // for instance after the user moved it.
    if (o == playheadOffset)
        return;

    playheadOffset = o;
    const auto& microscope = inspectionPage.microscope;
    const double revolution = 60.0 / microscope.rpm;
    if (inspectionPage.grooveMode)
    {
        // The groove's start is in host time, so p is compared and not o. 48000 points at 48000 Hz
        // end 1 s after the start; the lower limit of 1 avoids a division by zero.
        const double end = microscope.grooveStartSeconds
                         + (double) microscope.groovePointCount / juce::jmax (1.0, product.getSampleRate());
        // Page time begins with the preroll: at 1.8 s a turn and one turn of preroll, 0.5 s into
        // the groove is 2.3 s.
        if (p >= microscope.grooveStartSeconds && p <= end && inspectionPage.playheadReadGrooveButton.getToggleState())
            inspectionPage.setPlayheadPosition (PositionOrigin::EditorUpdate, revolution * inspectionPage.prerollRevolutions[1]
                                                       + (p - microscope.grooveStartSeconds));
    }
    else if (inspectionPage.playheadReadCoarseButton.getToggleState())
    {
        // Same shift as above, but with the coarse view's own preroll and the time counted from
        // the side's start.
        inspectionPage.setPlayheadPosition (PositionOrigin::EditorUpdate, o + revolution * inspectionPage.prerollRevolutions[0]);
    }
}

//==============================================================================
bool VmrGravoraVeAudioProcessorEditor::reaperAvailable() const
{
    return product.hasReaperContext() && reaperRegions.isAvailable();
}

void VmrGravoraVeAudioProcessorEditor::refreshReaperRegions()
{
    if (! reaperAvailable() || ! isValid (Id::ContentSections) || ! valueOf (Id::ContentSections).isArray())
        return;

    std::vector<double> sections;
    // Copied to plain numbers, so that the comparison below is by value.
    for (const auto& v : *valueOf (Id::ContentSections).getArray())
        sections.push_back ((double) v);
    if (sections == contentSections)
        return;

    contentSections = sections;
    // Reached only when the sections changed. An instance without a name uses the processor's name
    // for its regions.
    reaperRegions.mirror (sections, product.instanceName.isNotEmpty() ? product.instanceName : product.getName());
}
