/*
 * Sets the look of the editor's controls from the current toggles, bypass and breaker state, and
 * copies the synced markers into the REAPER project. The control pass reads button states, the
 * pickup parameter and breakerTripped, and mostly changes opacity: a dimmed control still takes
 * clicks, and only the add-marker button is really disabled. The marker pass keeps no list of what
 * it wrote. It recognises its earlier markers by name, reuses those whose position still fits,
 * adds what is new and deletes the rest. It relies on syncedMarkers, projectBegin and the selected
 * side being up to date when it runs.
 */
#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"

#include "platform/ReaperApi.h"
#include "product/editor/ClockText.h"
#include "product/processor/ProcessorDataIds.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
using P = ProductParameters::Index;

// Works out as 77 / 255, about 0.30 opacity.
constexpr float dimmedAlpha = (255.0f - 178.0f) / 255.0f;

// Full opacity while the control and its parents are enabled, else dimmed. JUCE writes
// the alpha, and raises alphaChanged, only when the value changes.
void setBright (juce::Component& c, bool bright)
{
    c.setAlpha (bright && c.isEnabled() ? 1.0f : dimmedAlpha);
}

void setBright (std::initializer_list<juce::Component*> controls, bool bright)
{
    for (auto* c : controls)
        setBright (*c, bright);
}
} // namespace

void VmrGravoraVeAudioProcessorEditor::updateControlStates()
{
    // The cached value may still be void, in which case the button alone decides. Otherwise either
    // source is enough to count as bypassed.
    const auto& cachedBypass = product.getCachedValue (ProcessorDataId::BypassState);
    const bool bypassed = (! cachedBypass.isVoid() && (bool) cachedBypass) || bypassButton.getToggleState();
    const bool preprocessorOn = preprocessorActiveButton.getToggleState() && ! bypassed;
    const bool latheOn = latheActiveButton.getToggleState() && ! bypassed;
    const int pickup = parameterAt (P::PickupType).getIntValue();

    setBright ({ &excursionHPFActiveButton, &ellipticalHPFActiveButton, &velocityLPFActiveButton, &sineToGeometryDisplay,
                 &sineToGeometryGraph, &preprocessorTitle },
               preprocessorOn);
    setBright ({ &ellipticalHPFreqSlider, &ellipticalSlopeCombo }, preprocessorOn && ellipticalHPFActiveButton.getToggleState());
    setBright ({ &excursionHPFreqSlider, &excursionSlopeCombo }, preprocessorOn && excursionHPFActiveButton.getToggleState());
    setBright ({ &velocityLPFreqSlider, &velocitySlopeCombo }, preprocessorOn && velocityLPFActiveButton.getToggleState());

    setBright ({ &latheModelButton, &outputLevelMeter, &outputLevelScale, &latheMeterPitch, &latheMeterWidth,
                 &latheMeterVelocity, &outputMeterA, &outputMeterB, &monitorTitle, &monitorAButton, &monitorBButton,
                 &pickupActiveButton, &inputTrimCaption, &inputTrimSlider, &outputOverLED, &latheMeterBoxTemp },
               latheOn);
    setBright ({ &pickupType, &monitorPickupCaption }, latheOn && pickupActiveButton.getToggleState());
    // Bright when exactly one of the two holds: lathe on with the breaker untripped, or lathe off
    // with it tripped. Both together, or neither, dims the boxes.
    setBright ({ &latheMeterBoxCurrentL, &latheMeterBoxCurrentR }, latheOn != breakerTripped);

    const bool pickupPlays = pickup >= 2 && pickup <= 4;
    setBright (latheMeterBoxTHD, latheOn && pickupPlays);
    // Without a pickup there is no playback whose noise could be measured.
    setBright (latheMeterBoxSNR, latheOn && pickupPlays);

    // Defects are heard only with the lathe on and neither monitor button pressed, so the title
    // reads "bypassed" while A or B is on, even if the defects toggle itself is set.
    const bool defectsPlay = ! monitorAButton.getToggleState() && ! monitorBButton.getToggleState() && latheOn;
    const bool defectsActive = defectsActiveButton.getToggleState();
    defectsPanel.titleLabel.setText (defectsPlay && defectsActive ? defectsTitleActive : defectsTitleBypassed,
                                     juce::dontSendNotification);
    // These two ignore the defects toggle, so the button that switches defects back on does not
    // look unavailable while they are off.
    setBright ({ &defectsActiveButton, &pickupDeltaButton }, defectsPlay);
    setBright (defectsEditButton, defectsPlay && defectsActive);

    // From here to the noise slider each control follows its own toggle alone, so bypass or a
    // stopped lathe does not dim it.
    setBright (trackingAngleSlider, trackingAngleButton.getToggleState());
    setBright (wearSlider, wearButton.getToggleState());
    setBright ({ &dustSlider, &dustCrackleCaption, &dustCrackleSlider, &dustClickCaption, &dustClickSlider },
               dustButton.getToggleState());
    setBright (noiseSlider, noiseButton.getToggleState());

    setBright ({ &preprocessorActiveButton, &discCutTitle, &latheGainSlider, &latheStereoSlider, &latheStereoMeter,
                 &previewBufferLabel },
               ! bypassed);
    setBright (latheActiveButton, ! bypassed && ! breakerTripped);
    // Passing true still matters: it dims any of these that is disabled, or whose parent is, and
    // restores it afterwards.
    setBright ({ &microscopeButton, &coarseModelButton, &editMarkerButton, &addDiscSideButton, &deleteDiscSideButton }, true);

    // Only while a shown play-head position lies on the side, where the marker's strip ends;
    // set here alone, every tick, whichever disc view refreshed. Disabled, it is dimmed and
    // its tip says why.
    const auto place = markerPlaceFromPosition();
    // Must come before setBright, which reads isEnabled to choose the opacity.
    addMarkerButton.setEnabled (place.time.has_value());
    setBright (addMarkerButton, true);
    addMarkerButton.setTooltip (place.refusal);
}

//==============================================================================
void VmrGravoraVeAudioProcessorEditor::syncReaperMarkers()
{
    if (! product.getHostInfo().isReaper() || ! platform::ReaperApi::sharedLoaded())
        return;
    const auto& api = platform::ReaperApi::shared();
    // Every function used below is checked before the first call, so an incomplete API leaves the
    // project untouched instead of half updated.
    if (api.EnumProjects == nullptr || api.CountProjectMarkers == nullptr || api.EnumProjectMarkers2 == nullptr
        || api.AddProjectMarker2 == nullptr || api.SetProjectMarker3 == nullptr || api.DeleteProjectMarker == nullptr
        || api.ColorToNative == nullptr)
        return;

    // Index -1 asks REAPER for the project currently open in front.
    auto* project = api.EnumProjects (-1, nullptr, 0);
    int markerCount = 0, regionCount = 0;
    api.CountProjectMarkers (project, &markerCount, &regionCount);

    // A snapshot of one project marker. The number is REAPER's own marker number, not the
    // enumeration index, so it stays valid while other markers are added or deleted below.
    struct Entry
    {
        double position;
        juce::String name;
        int number;
    };
    std::vector<Entry> kept;
    // REAPER enumerates markers and regions in one sequence, so the loop must cover both counts.
    // Regions are then left out and are never changed here.
    for (int i = 0; i < markerCount + regionCount; ++i)
    {
        bool isRegion = false;
        double position = 0.0, regionEnd = 0.0;
        const char* name = nullptr;
        int number = 0;
        api.EnumProjectMarkers2 (project, i, &isRegion, &position, &regionEnd, &name, &number);
        if (! isRegion)
            kept.push_back ({ position, juce::String::fromUTF8 (name != nullptr ? name : ""), number });
    }

    // The instance's name ends each marker it writes, so two instances never touch each
    // other's markers, nor the user's own.
    const auto side = lastSideCount < 1 ? juce::String (" (GV)")
                                        : " (" + juce::String::charToString ((juce::juce_wchar) ('A' + juce::jmax (0, lastSelectedSide))) + ")";
    // Side 1 of an instance named X gives " (B) X", so its third marker is "M 3 (B) X". As the
    // side letter is part of the match, markers written for the other side stay in place.
    const auto suffix = side + " " + (product.instanceName.isNotEmpty() ? product.instanceName : product.getName());
    const auto isOurs = [&suffix] (const Entry& e) { return e.name.startsWith ("M ") && e.name.endsWith (suffix); };
    // REAPER applies a custom marker colour only when the 0x1000000 bit is set.
    const int colour = api.ColorToNative (255, 255, 255) | 0x1000000;

    int k = 0;
    for (auto t : syncedMarkers)
    {
        // Marker times count from the side's begin: t = 30 with projectBegin = 100 lands at 132.
        const auto position = t + projectBegin + 2.0;
        const auto name = "M " + juce::String (++k) + suffix;
        // The comparison is exact, so one of our markers dragged elsewhere in REAPER finds no
        // match. It is deleted at the end and a new one is added at the computed position.
        const auto match = std::find_if (kept.begin(), kept.end(),
                                         [&] (const Entry& e) { return e.position == position && isOurs (e); });
        if (match != kept.end())
        {
            // The name is rewritten because the running number changes when an earlier marker is
            // added or removed.
            api.SetProjectMarker3 (project, match->number, false, position, 0.0, name.toRawUTF8(), colour);
            // Taking the entry out protects it from the deletion below and keeps a second marker
            // at the same position from claiming it too.
            kept.erase (match);
        }
        else
            api.AddProjectMarker2 (project, false, position, 0.0, name.toRawUTF8(), -1, colour);
    }
    // What is left matched no synced marker. With an empty set, that removes all markers of this
    // instance and side, while foreign names are skipped.
    for (auto& e : kept)
        if (isOurs (e))
            api.DeleteProjectMarker (project, e.number, false);
}
