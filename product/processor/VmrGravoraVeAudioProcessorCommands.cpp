#include "product/processor/VmrGravoraVeAudioProcessor.h"

#include <cmath>

#include "product/processor/DiscGeometry.h"
#include "product/processor/MarkerTime.h"
#include "product/processor/SideStringStates.h"

namespace
{
using Processor = VmrGravoraVeAudioProcessor;

// A time the side texts can hold; false for anything else.
bool readTime (const juce::var& value, double& seconds)
{
    if (! (value.isDouble() || value.isInt() || value.isInt64()))
        return false;
    seconds = (double) value;
    return std::isfinite (seconds) && std::abs (seconds) <= maximumMarkerSeconds;
}

// A side index from a number; -1 (no side) for anything else.
int readSideIndex (const juce::var& value)
{
    if (! (value.isDouble() || value.isInt() || value.isInt64()))
        return -1;
    const double x = value;
    return std::isfinite (x) && x >= 0.0 && x < Processor::maximumSideCount ? (int) x : -1;
}

void setSelectionAttributes (Processor& p)
{
    p.stateProperties.setAttribute ("side_count", p.sides.implicitSingleSide ? 0 : (int) p.sides.discSides.size());
    p.stateProperties.setAttribute ("side_selected", p.sides.selectedSide.load());
}

// The selected side's values into the parameters, dispatched, and the host told.
void applySelectionAndFlush (Processor& p)
{
    p.applySideSettings();
    setSelectionAttributes (p);
    p.flushParameterChanges();
}

// The selected side's span on the engine and in its level history.
void applySideSpan (Processor& p, double begin, double end)
{
    const double fs = p.preparedSampleRate;
    const int speed = p.sides.getSideIntValue (nullptr, ProductParameters::DiscSpeedRPM);
    const auto first = (std::int64_t) (begin * fs), last = (std::int64_t) (fs * end);
    p.engine.setProjectRange (first, last, DiscGeometry::lookup (DiscGeometry::rpmTable, speed), fs);
    // The side's level history covers the new span at once, not only after the next
    // restore, as far as the side's coarse input reaches.
    const auto index = (std::size_t) p.engine.model->selectedSide;
    const auto longest = (std::int64_t) (fs * CoarsePlacementSet::maximumPointCount / discmodel::pointsPerSecond);
    if (index < p.engine.levelHistories.size())
        p.engine.levelHistories[index].setRange (std::min (last - first, longest), first);
}

// True when the side's span changed.
bool setProjectRange (Processor& p, const juce::var& range)
{
    const juce::ScopedLock lock (p.refreshThread.refreshMutex);
    double begin = 0.0, end = 0.0;
    if (! range.isArray() || (range.size() > 0 && ! readTime (range[0], begin))
        || (range.size() > 1 && ! readTime (range[1], end)) || begin > end)
        return false;

    applySideSpan (p, begin, end);
    const auto beginText = formatMarkerTime (begin), endText = formatMarkerTime (end);
    const bool changed = p.controller.getStringState (SideStringKeys::begin) != beginText
                         || p.controller.getStringState (SideStringKeys::end) != endText;
    p.controller.setStringStates ({ { SideStringKeys::begin, beginText }, { SideStringKeys::end, endText } }, true);
    return changed;
}

// The range strings changed by an undo, a paste or a side switch: the side's
// span follows them, and the change is not recorded a second time.
void projectRangeChanged (Processor& p)
{
    const juce::ScopedLock lock (p.refreshThread.refreshMutex);
    const double begin = parseMarkerTime (p.controller.getStringState (SideStringKeys::begin));
    const double end = parseMarkerTime (p.controller.getStringState (SideStringKeys::end));
    if (begin <= end)
        applySideSpan (p, begin, end);
}

// True when the side's markers changed: an editor that opens posts the markers it finds,
// which the side holds already.
bool markersChanged (Processor& p)
{
    const int index = p.engine.model->selectedSide;
    if (! juce::isPositiveAndBelow (index, (int) p.engine.disc.sides.size()))
        return false;
    auto& set = p.getCoarseSet (index);
    const auto markers = readMarkersFromState (p.controller);
    const bool changed = set.getMarkers() != markers;
    set.setMarkers (markers, false);
    return changed;
}

bool setProjectName (Processor& p, const juce::String& name)
{
    const bool changed = p.projectName != name;
    p.projectName = name;
    return changed;
}

// True when another side became the selected one.
bool selectSide (Processor& p, int index)
{
    if (p.sides.getSide (index) == nullptr)
        return false;
    const bool changed = index != p.sides.selectedSide;
    p.storeSideSettings();
    p.sides.setSelectedSide (index);
    applySelectionAndFlush (p);
    return changed;
}

void returnToImplicitSide (Processor& p)
{
    p.sides.discSides.clear();
    p.sides.selectedSide = 0;
    p.sides.implicitSingleSide = true;
    p.engine.model->selectedSide = 0;
    setSelectionAttributes (p);
    p.flushParameterChanges();
}

// True when a side went (or the only one became the implicit side again).
bool deleteSide (Processor& p, int index)
{
    auto& entries = p.sides.discSides;
    const int count = (int) entries.size();
    if (p.sides.implicitSingleSide || count < 2)
    {
        const bool changed = ! p.sides.implicitSingleSide;
        returnToImplicitSide (p);
        return changed;
    }
    if (! juce::isPositiveAndBelow (index, count))
        return false;

    entries.erase (entries.begin() + index);
    p.controller.forgetProjectStringsOwner (index);
    {
        const juce::ScopedLock lock (p.refreshThread.refreshMutex);
        auto& sets = p.engine.disc.sides;
        if (sets.size() >= 2 && index < (int) sets.size())
        {
            sets.erase (sets.begin() + index);
            p.engine.levelHistories.erase (p.engine.levelHistories.begin() + index);
        }
        // The side now at the selected index is another one: the model places itself anew.
        p.engine.model->seekedSide = -1;
    }
    p.sides.selectedSide = std::min (index, count - 2);
    applySelectionAndFlush (p);
    return true;
}

// Overlapping or touching the span [begin, begin + length] of a new side.
bool overlapsAny (const std::vector<DiscSideEntry>& entries, double begin, double length)
{
    return std::any_of (entries.begin(), entries.end(), [&] (const DiscSideEntry& e) {
        return e.end >= begin && begin + length >= e.begin;
    });
}

void makeImplicitSideExplicit (Processor& p)
{
    auto& entries = p.sides.discSides;
    entries.resize (1);
    p.sides.implicitSingleSide = false;
    p.sides.selectedSide = 0;
    p.storeSideSettings();
    p.stateProperties.setAttribute ("side_count", 1);
}

// True when a side was added (or the implicit side became the first one).
bool addSide (Processor& p, const juce::var& start)
{
    if (p.sides.implicitSingleSide)
    {
        makeImplicitSideExplicit (p);
        return true;
    }
    double requested = 0.0;
    auto& entries = p.sides.discSides;
    const int count = (int) entries.size();
    if (! readTime (start, requested) || count >= Processor::maximumSideCount)
        return false;
    requested = juce::jlimit (-maximumMarkerSeconds, maximumMarkerSeconds - Processor::newSideSeconds, requested);

    p.storeSideSettings();
    auto side = entries[(std::size_t) juce::jlimit (0, count - 1, p.sides.selectedSide.load())];
    side.markers.clear();
    entries.push_back (side);
    {
        const juce::ScopedLock lock (p.refreshThread.refreshMutex);
        p.engine.setSideCount (count + 1);
    }

    double latestEnd = 0.0;
    for (const auto& e : entries)
        latestEnd = std::max (latestEnd, e.end);
    auto& added = entries.back();
    added.begin = overlapsAny (entries, requested, Processor::newSideSeconds)
                      ? std::min (latestEnd, maximumMarkerSeconds - Processor::newSideSeconds)
                      : requested;
    added.end = added.begin + Processor::newSideSeconds;
    p.restoreSide ({}, count);
    p.stateProperties.setAttribute ("side_count", count + 1);
    return true;
}

void clearSideModel (Processor& p)
{
    const int index = p.engine.model->selectedSide;
    if (! juce::isPositiveAndBelow (index, (int) p.engine.disc.sides.size()))
        return;
    p.getCoarseSet (index).clearInput();
    if (index < (int) p.engine.levelHistories.size())
    {
        auto& history = p.engine.levelHistories[(std::size_t) index];
        history.load ({});
        history.clearAccumulators();
    }
}

void clearModelOverflow (Processor& p)
{
    const int index = p.engine.model->selectedSide;
    if (juce::isPositiveAndBelow (index, (int) p.engine.disc.sides.size()))
        p.getCoarseSet (index).clearTouchedPoints();
}

void newSeed (Processor& p)
{
    const juce::ScopedLock lock (p.refreshThread.refreshMutex);
    p.seed = p.seedGenerator.nextInt (Processor::seedLimit);
    p.engine.prepare (p.seed, p.preparedSampleRate);
    p.fadeInAfterPrepare();
    const juce::ScopedLock parameterLock (p.controller.getLock());
    p.controller.getManager().getParameter (ProductParameters::PickupType).setChangeBits (Parameter::dspChange);
}
} // namespace

void VmrGravoraVeAudioProcessor::prepareDataValue (int id, const juce::var& value)
{
    if (id == ProcessorCommandId::SetMicroscopeActive && (bool) value)
        engine.disc.grooveBuffer.allocateRecording();
}

// An edit of the disc project outside the parameters (sides, their spans, markers, the
// project name) tells the host that the session changed; the range an undo or a paste
// brought, and the markers an editor that opens finds, are none of its own.
void VmrGravoraVeAudioProcessor::setDataValue (int id, const juce::var& value)
{
    // The channel holds the lock already; a direct caller gets the same guarantee.
    const juce::ScopedLock lock (getCallbackLock());
    auto& model = *engine.model;
    finishSideSwitch();

    bool projectChanged = false;
    switch (id)
    {
        case ProcessorCommandId::SetProjectRange: projectChanged = setProjectRange (*this, value); break;
        case ProcessorCommandId::MarkersChanged: projectChanged = markersChanged (*this); break;
        case ProcessorCommandId::ProjectRangeChanged: projectRangeChanged (*this); break;
        case ProcessorCommandId::SetProjectName: projectChanged = setProjectName (*this, value.toString()); break;
        case ProcessorCommandId::SelectSide: projectChanged = selectSide (*this, readSideIndex (value)); break;
        case ProcessorCommandId::DeleteSide: projectChanged = deleteSide (*this, readSideIndex (value)); break;
        case ProcessorCommandId::AddSide: projectChanged = addSide (*this, value); break;
        case ProcessorCommandId::StoreSideSettings: storeSideSettings(); break;
        case ProcessorCommandId::ClearSideModel: clearSideModel (*this); break;
        case ProcessorCommandId::ClearModelOverflow: clearModelOverflow (*this); break;
        case ProcessorCommandId::NewSeed: newSeed (*this); break;
        case ProcessorCommandId::ResetModelState: model.resetState(); break;
        case ProcessorCommandId::ResetGrooveBuffer: model.grooveBuffer.emptyRecording(); break;
        case ProcessorCommandId::SetMicroscopeActive: model.grooveBuffer.setMicroscopeActive ((bool) value); break;
        case ProcessorCommandId::ResetCircuitBreaker: model.resetCircuitBreaker(); break;
        case ProcessorCommandId::ForgetCoarseModel: lastCoarseModel = nullptr; break;
        case ProcessorCommandId::RequestResponseCurve: responseCurveDirty = true; break;
        default: break;
    }
    publishSides();
    publishReadings();
    if (projectChanged)
        projectChangeNotice.post();
}
