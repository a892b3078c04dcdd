/*
 * Turns each disc side into a map of display texts for the disc report. Under the callback lock a
 * side's entry and coarse input are copied; the placement is then computed from that copy with the
 * lock released, so the long work does not hold up the audio thread. Marker diameters and
 * consumption come from the computed model, the groove figures from the side's disc settings.
 * Which keys a map holds depends on the side, and a side that cannot be read gives an empty map.
 */
#include "product/processor/DiscReportStatistics.h"

#include <cmath>

#include "product/processor/CoarsePlacementComputation.h"
#include "product/processor/DiscGeometry.h"
#include "product/processor/DistanceUnits.h"
#include "product/processor/MarkerTime.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

juce::String formatShortTime (double seconds)
{
    if (! std::isfinite (seconds))
        seconds = 0.0;
    // The cap comes before the cast, so a huge time cannot overflow the integer; the sign is added
    // back at the end.
    const double magnitude = std::min (std::abs (seconds), maximumMarkerSeconds);
    auto whole = (std::int64_t) magnitude;
    auto ms = (std::int64_t) std::floor ((magnitude - std::floor (magnitude)) * 1000.0 + 0.5);
    // Rounding can reach a full second: 59.9996 gives 1000 ms, which carries over to "01:00.000"
    // instead of printing four digits.
    if (ms >= 1000)
    {
        ++whole;
        ms = 0;
    }
    return juce::String (seconds < 0.0 ? "-" : "")
           + juce::String::formatted ("%02lld:%02lld.%03lld", (long long) (whole / 60), (long long) (whole % 60),
                                      (long long) ms);
}

namespace
{
// What a side's report is computed from, copied while the audio thread is held off.
struct SideReportInput
{
    bool explicitSide = false;
    DiscSideEntry side;
    AudioSlots input;
    CoarsePlacementSettings settings;
};

// Both forms of a distance: metric, and under the "_imp" key imperial.
void addDistance (DiscReportValues& values, const juce::String& key, int kind, int decimals, double value)
{
    values[key] = formatDistance (kind, decimals, false, true, value);
    values[key + "_imp"] = formatDistance (kind, decimals, true, true, value);
}

void addMarkers (DiscReportValues& values, const MarkerSet& markers, double duration,
                 const CoarsePlacementModel& model)
{
    values["markers_count"] = juce::String ((int) markers.size());
    int number = 1;
    double previous = 0.0;
    // Tracks are measured between markers: with markers at 180 and 400 s the first length is 180 s
    // and the second 400 - 180 - 2 = 218 s.
    for (const double t : markers)
    {
        const auto key = "marker_" + juce::String (number);
        values[key + "_time"] = formatShortTime (t);
        // Every marker opens a 2-second gap before the next track.
        values[key + "_length"] = formatShortTime (number == 1 ? t : t - previous - 2.0);
        // Model points are indexed by time, so a marker at 2 s reads point 390. The radius in
        // metres becomes a diameter in centimetres; a marker outside the model keeps both keys
        // with empty texts.
        const double point = std::floor (t * discmodel::pointsPerSecond);
        if (point >= 0.0 && point < model.count)
            addDistance (values, key, Centimetres, 1, model.points[(std::size_t) point].radius * 2.0 * 100.0);
        else
            values[key] = values[key + "_imp"] = {};
        previous = t;
        ++number;
    }
    // The last track runs from the final marker's gap to the side's end, so it needs at least one
    // marker.
    if (! markers.empty())
        values["marker_last_length"] = formatShortTime (duration - *markers.rbegin() - 2.0);
}

void addGroove (DiscReportValues& values, const SideDiscSettings& disc)
{
    const auto groove = DiscGeometry::lookup (disc.imperial ? DiscGeometry::imperialGrooves
                                                            : DiscGeometry::metricGrooves,
                                              disc.grooveWidthPreset);
    if (disc.pitchMode == 1)
    {
        addDistance (values, "fixed_pitch", RevolutionsPerMillimetre, 1, disc.grooveWidthPreset == 0 ? 7.0 : 6.0);
    }
    else
    {
        // One turn takes a groove plus its land: 65 + 12.5 micrometres is 0.0775 mm, or about 12.9
        // turns per millimetre.
        addDistance (values, "base_pitch", RevolutionsPerMillimetre, 1, 1.0 / ((groove.width + groove.land) * 1000.0));
        addDistance (values, "land", Micrometres, 0, groove.land * 1.0e6);
    }
    addDistance (values, "groove_width", Micrometres, 0, groove.width * 1.0e6);
}

// Share of the radius band the side's groove uses; 0 for a side without points.
double consumptionPercent (const CoarsePlacementModel& model)
{
    // The groove runs inwards, so both differences are negative and the share comes out positive:
    // from 0.14 m towards 0.06 m, a last radius of 0.10 m gives 50 percent.
    const double band = model.innerRadius - model.outerRadius;
    if (model.count == 0 || band == 0.0)
        return 0.0;
    return (model.lastRadius - model.outerRadius) / band * 100.0;
}
} // namespace

std::vector<DiscReportValues> VmrGravoraVeAudioProcessor::getDiscReportValues()
{
    std::vector<DiscReportValues> maps;
    // The lock covers only the count; each side takes it again, and one that has gone by then adds
    // an empty map.
    const int count = [this] {
        const juce::ScopedLock lock (getCallbackLock());
        return sides.getSideCount();
    }();
    for (int i = 0; i < count; ++i)
        maps.push_back (buildSideReportValues (i));
    return maps;
}

DiscReportValues VmrGravoraVeAudioProcessor::buildSideReportValues (int sideIndex)
{
    SideReportInput copy;
    {
        // The audio thread switches sides and feeds the sets under this lock.
        const juce::ScopedLock lock (getCallbackLock());
        const auto* side = sides.getSide (sideIndex);
        // A null side is accepted only as index 0 of the implicit single side.
        if ((side == nullptr && ! (sides.implicitSingleSide && sideIndex == 0))
            || ! juce::isPositiveAndBelow (sideIndex, (int) engine.disc.sides.size()))
            return {};
        copy.explicitSide = side != nullptr;
        if (side != nullptr)
            copy.side = *side;
        getCoarseSet (sideIndex).copyInputTo (copy.input, copy.settings);
    }
    // Points into the local copy, which stays valid after the lock is released; null stands for
    // the implicit side.
    const DiscSideEntry* side = copy.explicitSide ? &copy.side : nullptr;

    // A model of its own: the published ones stay the refresh thread's.
    CoarsePlacementModel model;
    computeCoarsePlacement (copy.settings, model, copy.input);

    DiscReportValues report;
    if (side != nullptr)
        report["disc_side"] = juce::String::charToString ((juce::juce_wchar) ('A' + sideIndex));
    {
        const juce::ScopedLock lock (controller.getLock());
        const auto& speed = controller.getManager().getParameter (ProductParameters::DiscSpeedRPM);
        const auto& diameter = controller.getManager().getParameter (ProductParameters::DiscDiameterType);
        report["disc_speed"] = speed.valueToText (sides.getSideIntValue (side, ProductParameters::DiscSpeedRPM));
        report["disc_diameter"] = diameter.valueToTextWithUnit (
            sides.getSideIntValue (side, ProductParameters::DiscDiameterType));
    }
    const double duration = sides.getSideEndTime (side) - sides.getSideBeginTime (side);
    report["content_duration"] = formatShortTime (duration);
    report["estimated_consumption"] = juce::String::formatted ("%.1f%%", consumptionPercent (model));
    addMarkers (report, sides.getSideMarkers (side), duration, model);
    addGroove (report, sides.getSideDiscSettings (side));
    return report;
}
