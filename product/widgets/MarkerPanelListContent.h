#pragma once

#include <set>

#include "product/widgets/MarkerPanelRow.h"

// The rows of the marker panel: one per marker time, in ascending order. Edits and deletes
// change the set and are reported; the rows are rebuilt when the owner hands the set back.
class MarkerPanelListContent : public ScalableComp, public MarkerPanelRow::Listener
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void markersChanged() = 0;
        virtual void jumpToMarker (int markerNumber) = 0;
    };

    void resized() override;
    using ScalableComp::setScale;
    void setScale (float s) override;

    void markerTimeChanged (double oldTime, double newTime) override;
    void markerDeleteClicked (MarkerPanelRow* row) override;
    bool canMoveMarker (double oldTime, double newTime) override;

    // Replaces the rows by one per marker time. A time typed but not yet applied in a row
    // is applied first, so that it is not lost with its row.
    void rebuildRows();

    std::set<double> markerTimes;
    int rowHeight = 30;
    double timeOffset = 2.0;
    double sideLength = 0.0;
    juce::ListenerList<Listener> listeners;
    juce::OwnedArray<MarkerPanelRow> rows;

private:
    void notifyMarkersChanged();
    void applyPendingEdits();

    bool rebuilding = false;
};
