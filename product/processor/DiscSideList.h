#pragma once

#include <atomic>
#include <utility>
#include <vector>

#include "framework/core/ParamController.h"
#include "product/processor/DiscSideEntry.h"

// The settings of a side that place its groove on the disc.
struct SideDiscSettings
{
    int grooveWidthPreset = 0; // 0 "Normal", 1 "Deep"
    int pitchMode = 0;         // 0 "Variable Pitch", 1 "Fixed Pitch"
    bool imperial = false;
};

// The disc project's sides and which one the live state mirrors. With explicit sides
// the selected one is copied into the live parameters and side strings (apply) and
// back (store); in implicit single-side mode there is no entry and the one side is
// the live state itself. A side argument of null stands for that implicit side. The
// side whose strings are live is the controller's project strings owner (its index,
// 0 for the implicit side), so that undo finds the side an edit was made on.
class DiscSideList
{
public:
    explicit DiscSideList (ParamController& controller);

    // One explicit side spanning [0, 0] without markers, the side parameters at their
    // defaults, side 0 selected.
    void resetToOneSide();

    // Number of sides: the entries, or 1 in implicit single-side mode.
    int getSideCount() const;
    // The entry of side index; null in implicit single-side mode or for an index
    // outside the list.
    const DiscSideEntry* getSide (int index) const;
    const DiscSideEntry* getSelectedSide() const { return getSide (selectedSide.load()); }

    // Selects an existing side; false, and nothing changed, for any other index.
    bool setSelectedSide (int index);

    double getSideBeginTime (const DiscSideEntry* side);
    double getSideEndTime (const DiscSideEntry* side);
    // The live side strings' span (seconds) as the render call may read it: without
    // allocating, and false, with nothing read, when the parameter lock is taken.
    bool tryReadLiveSpan (double& begin, double& end);
    SideDiscSettings getSideDiscSettings (const DiscSideEntry* side);
    // The plain value of side parameter index rounded to the nearest integer.
    int getSideIntValue (const DiscSideEntry* side, int index);
    // The value the signal processing takes: the rounded plain value, as a gain for a level.
    double getSideProcessingValue (const DiscSideEntry* side, int index);
    MarkerSet getSideMarkers (const DiscSideEntry* side);

    // Copies the live side parameters and side strings into the selected side.
    void storeSideSettings();
    // Copies side values (normalised, in SideParameterIndices order) and the live side
    // strings into side index; an index without a side changes nothing.
    void storeSide (int index, const std::array<float, SideParameterIndices.size()>& values);
    // Copies the selected side into the live parameters (marking all 15 for the DSP),
    // side strings and A/B states (showSide); the caller dispatches the parameters.
    void applySideSettings();
    // Side index's span and markers become the live side strings (which no preset or A/B
    // state carries), and its parameter values those of both A/B states, which hold the
    // side selected when they were captured: an A/B switch must never put one side's
    // settings on another. An index without a side changes nothing.
    void showSide (int index);

    // Side index's side strings of the keys in strings (read fills them), or set from
    // them; false, with nothing done, for an index without a side.
    bool readSideStrings (int index, StringStateMap& strings) const;
    bool writeSideStrings (int index, const StringStateMap& strings);

    std::vector<DiscSideEntry> discSides;
    std::atomic<int> selectedSide { 0 }; // the audio thread's side switch writes it
    bool implicitSingleSide = false;

private:
    DiscSideEntry* getEntry (int index);
    // Plain value of parameter index as the side holds it, rounded to its decimals.
    double getSidePlainValue (const DiscSideEntry* side, int index);

    ParamController& controller;
    std::vector<std::pair<int, float>> applyList; // sized once, so apply allocates no values
};
