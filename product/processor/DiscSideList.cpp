/*
 * Moves settings between the disc project's side entries and the live state. Storing copies the
 * live parameters and side strings into an entry; applying copies the selected entry into the
 * parameters first, then into the side strings and both A/B states. The getters take an entry, or
 * null to read the live state, so callers need no second path for the implicit side. Entries hold
 * normalised values placed by parameter number, which become plain values only on reading. Access
 * to the live parameters here happens under the controller's lock.
 */
#include "product/processor/DiscSideList.h"

#include <cmath>

#include "framework/core/DecibelParameter.h"
#include "product/processor/MarkerTime.h"
#include "product/processor/SideStringStates.h"

DiscSideList::DiscSideList (ParamController& c) : controller (c)
{
    applyList.resize (SideParameterIndices.size());
}

void DiscSideList::resetToOneSide()
{
    implicitSingleSide = false;
    // Replaces all entries, so a pointer taken from getSide before this call no longer holds.
    discSides.assign (1, DiscSideEntry {});
    selectedSide = 0;

    const juce::ScopedLock lock (controller.getLock());
    const auto& parameters = controller.getManager();
    for (const int k : SideParameterIndices)
    {
        const auto& parameter = parameters.getParameter (k);
        discSides.front().values[(std::size_t) k] = parameter.valueToNormalised (parameter.getDefaultValue());
    }
}

int DiscSideList::getSideCount() const
{
    // In implicit mode the count is 1 although getSide (0) gives null, so a loop over the sides
    // must accept a null entry.
    return implicitSingleSide ? 1 : (int) discSides.size();
}

const DiscSideEntry* DiscSideList::getSide (int index) const
{
    // Negative indices are turned down as well as those past the end: with two sides, 0 and 1 pass
    // while -1 and 2 give null.
    if (implicitSingleSide || ! juce::isPositiveAndBelow (index, (int) discSides.size()))
        return nullptr;
    return &discSides[(std::size_t) index];
}

DiscSideEntry* DiscSideList::getEntry (int index)
{
    // The const removed here is only the one getSide adds; the entries lie in a non-const vector.
    // Going through getSide gives reads and writes the same range test.
    return const_cast<DiscSideEntry*> (getSide (index));
}

bool DiscSideList::setSelectedSide (int index)
{
    // In implicit mode getSide gives null for every index, so the selection cannot change there.
    if (getSide (index) == nullptr)
        return false;
    selectedSide = index;
    return true;
}

double DiscSideList::getSideBeginTime (const DiscSideEntry* side)
{
    return side != nullptr ? side->begin : parseMarkerTime (controller.getStringState (SideStringKeys::begin));
}

double DiscSideList::getSideEndTime (const DiscSideEntry* side)
{
    return side != nullptr ? side->end : parseMarkerTime (controller.getStringState (SideStringKeys::end));
}

double DiscSideList::getSidePlainValue (const DiscSideEntry* side, int index)
{
    const juce::ScopedLock lock (controller.getLock());
    const auto& parameter = controller.getManager().getParameter (index);
    // This live value stands only for a null side; an entry replaces it below.
    double plain = parameter.getValue();
    if (side != nullptr)
    {
        // A stored value that is not finite reads as the parameter's default.
        const float x = side->values[(std::size_t) index];
        plain = std::isfinite (x) ? parameter.normalisedToValue (x) : parameter.getDefaultValue();
    }
    return parameter.roundValue (plain);
}

int DiscSideList::getSideIntValue (const DiscSideEntry* side, int index)
{
    const double plain = getSidePlainValue (side, index);
    // Converting a double beyond int's range is undefined, so the value is limited first: 3.0e9
    // becomes 1000000000. NaN would pass through the limit, hence the separate finite test, which
    // gives 0.
    return std::isfinite (plain) ? Parameter::roundToInt (juce::jlimit (-1.0e9, 1.0e9, plain)) : 0;
}

double DiscSideList::getSideProcessingValue (const DiscSideEntry* side, int index)
{
    const double plain = getSidePlainValue (side, index);
    const juce::ScopedLock lock (controller.getLock());
    // The parameter's class decides whether it is a level. 0 dB gives exp (0), a gain of 1; other
    // parameters pass on their plain value.
    const bool isLevel = dynamic_cast<const DecibelParameter*> (&controller.getManager().getParameter (index)) != nullptr;
    return isLevel ? std::exp (plain * DecibelParameter::decibelsToGainExponent) : plain;
}

bool DiscSideList::tryReadLiveSpan (double& begin, double& end)
{
    // Only tries the lock, because a render call that waited for another thread could miss its
    // deadline. On failure begin and end keep what the caller put in them.
    const juce::ScopedTryLock lock (controller.getLock());
    if (! lock.isLocked())
        return false;
    // Looked up by the keys' own strings and parsed where they lie: nothing is copied.
    const auto& strings = controller.getManager().currentStrings;
    // A key that is not in the map counts as time 0.
    const auto timeAt = [&strings] (const juce::String& key) {
        const auto found = strings.find (key);
        return found != strings.end() ? parseMarkerTime (found->second) : 0.0;
    };
    begin = timeAt (SideStringKeys::begin);
    end = timeAt (SideStringKeys::end);
    return true;
}

SideDiscSettings DiscSideList::getSideDiscSettings (const DiscSideEntry* side)
{
    SideDiscSettings settings;
    settings.grooveWidthPreset = getSideIntValue (side, ProductParameters::GrooveWidthPreset);
    settings.pitchMode = getSideIntValue (side, ProductParameters::PitchModePreset);
    // Units are a view setting of the whole project, never stored per side.
    const juce::ScopedLock lock (controller.getLock());
    settings.imperial = controller.getManager().getParameter (ProductParameters::ImperialDistances).getBoolValue();
    return settings;
}

MarkerSet DiscSideList::getSideMarkers (const DiscSideEntry* side)
{
    return side != nullptr ? side->markers : readMarkersFromState (controller);
}

void DiscSideList::storeSideSettings()
{
    // The values are gathered under the lock, which the inner block releases before storeSide
    // runs. In implicit mode storeSide finds no entry and the copy is dropped.
    std::array<float, SideParameterIndices.size()> values {};
    {
        const juce::ScopedLock lock (controller.getLock());
        const auto& parameters = controller.getManager();
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = parameters.getParameter (SideParameterIndices[i]).getNormalisedValue();
    }
    storeSide (selectedSide, values);
}

void DiscSideList::storeSide (int index, const std::array<float, SideParameterIndices.size()>& values)
{
    auto* side = getEntry (index);
    if (side == nullptr)
        return;

    // The incoming array is packed by position, the entry is placed by parameter number: if
    // SideParameterIndices[2] were 7, values[2] would go to side->values[7].
    for (std::size_t i = 0; i < values.size(); ++i)
        side->values[(std::size_t) SideParameterIndices[i]] = values[i];
    for (const auto& [key, value] : copyStringStates (controller))
        applyStringStateToSide (*side, key, value);
}

void DiscSideList::applySideSettings()
{
    const auto* side = getSelectedSide();
    if (side == nullptr)
    {
        // The implicit side; made explicit, it becomes side 0.
        controller.setProjectStringsOwner (0);
        return;
    }

    for (std::size_t i = 0; i < SideParameterIndices.size(); ++i)
        applyList[i] = { SideParameterIndices[i], side->values[(std::size_t) SideParameterIndices[i]] };

    {
        const juce::ScopedLock lock (controller.getLock());
        auto& parameters = controller.getManager();
        for (const auto& [index, value] : applyList)
        {
            auto& parameter = parameters.getParameter (index);
            // A stored value that is not finite never reaches the live state.
            if (std::isfinite (value) && parameter.getNormalisedValue() != value)
            {
                // Only a value that differs is written, so applying a side equal to the live state
                // leaves the A/B and preset flags alone. The DSP bit is held back here and set for
                // the whole list below.
                parameter.setNormalisedValue (false, Parameter::allChanges & ~Parameter::dspChange, value);
                controller.abStatesEqual = false;
                controller.presetModified = true;
                controller.changeReasons |= ParamController::sideSwitched;
            }
        }
        // Marks unchanged parameters too, so that the DSP takes over the side as a whole.
        for (const auto& pair : applyList)
            parameters.getParameter (pair.first).setChangeBits (Parameter::dspChange);
    }
    showSide (selectedSide);
}

void DiscSideList::showSide (int index)
{
    const auto* side = getSide (index);
    if (side == nullptr)
        return;

    const juce::ScopedLock lock (controller.getLock());
    controller.setStringStates (sideToStringStates (*side), false);
    controller.setProjectStringsOwner (index);
    auto& manager = controller.getManager();
    // The A/B states hold plain values, the entry normalised ones, hence the conversion. A state
    // may be shorter than the parameter list, so its count is tested before writing.
    for (auto* state : { &manager.stateA, &manager.stateB })
    {
        for (const int k : SideParameterIndices)
        {
            // Like the live state, a state keeps its value for one the side holds not finite.
            const float x = side->values[(std::size_t) k];
            if (std::isfinite (x) && k < state->count())
                state->values[(std::size_t) k] = manager.getParameter (k).normalisedToValue (x);
        }
    }
}

bool DiscSideList::readSideStrings (int index, StringStateMap& strings) const
{
    const auto* side = getSide (index);
    if (side == nullptr)
        return false;

    const auto texts = sideToStringStates (*side);
    // The caller's keys choose what is read. A key the side has no text for becomes empty, so no
    // earlier text is left in the map.
    for (auto& [key, text] : strings)
    {
        const auto found = texts.find (key);
        text = found != texts.end() ? found->second : juce::String();
    }
    return true;
}

bool DiscSideList::writeSideStrings (int index, const StringStateMap& strings)
{
    auto* side = getEntry (index);
    if (side == nullptr)
        return false;

    // Keys not in the map keep their values in the entry. The live strings are not touched here;
    // showSide brings them into line.
    for (const auto& [key, text] : strings)
        applyStringStateToSide (*side, key, text);
    return true;
}
