/*
 * Holds the marker times in a sorted set and builds one row component for each. A row's edit or
 * delete arrives as a listener call, alters the set and goes out as markersChanged(), while the
 * row components stay as they are until rebuildRows() runs. That call first applies typed text,
 * which can itself send such reports, so a flag blocks nested rebuilds.
 */
#include "product/widgets/MarkerPanelListContent.h"

#include <cmath>

#include "product/widgets/PopupFrame.h"

namespace
{
// Two markers closer than this show the same time and cannot be told apart in the list.
constexpr double sameTimeTolerance = 0.0005;
}

void MarkerPanelListContent::resized()
{
    ScalableComp::resized();
    rowHeight = scaledLength (30.0f, scale);
    // Content taller than the 255 the panel can show gets a scroll bar, so the rows give up 12 on
    // the right.
    const int scrollBarRoom = getHeight() > scaledLength (255.0f, scale) ? scaledLength (12.0f, scale) : 0;
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (0, i * rowHeight, getWidth() - scrollBarRoom, rowHeight);
}

void MarkerPanelListContent::setScale (float s)
{
    ScalableComp::setScale (s);
    for (auto* row : rows)
        row->setScale (s);
}

void MarkerPanelListContent::markerTimeChanged (double oldTime, double newTime)
{
    // The old time must equal the stored one exactly to be found. The set sorts the new one:
    // moving 10 to 25 in 10, 20, 30 gives 20, 25, 30.
    markerTimes.erase (oldTime);
    markerTimes.insert (newTime);
    notifyMarkersChanged();
}

void MarkerPanelListContent::markerDeleteClicked (MarkerPanelRow* row)
{
    markerTimes.erase (row->time);
    notifyMarkersChanged();
}

bool MarkerPanelListContent::canMoveMarker (double oldTime, double newTime)
{
    // The moving marker is skipped, so it may shift by less than the tolerance. With markers at 10
    // and 20, moving the first to 19.9998 is refused.
    for (double t : markerTimes)
        if (t != oldTime && std::abs (t - newTime) < sameTimeTolerance)
            return false;
    return true;
}

void MarkerPanelListContent::rebuildRows()
{
    // A listener told of an applied edit may ask for a rebuild. That inner call returns here, and
    // the outer one goes on with the updated set.
    if (rebuilding)
        return;
    const juce::ScopedValueSetter<bool> guard (rebuilding, true);

    applyPendingEdits();

    // Unhooked before deletion, so a row being destroyed reports nothing to this list.
    for (int i = rows.size(); --i >= 0;)
        rows[i]->listeners.remove (this);
    for (int i = rows.size(); --i >= 0;)
        rows.remove (i);
    removeAllChildren();

    int number = 1;
    for (double t : markerTimes)
    {
        auto* row = rows.add (new MarkerPanelRow());
        // The limits come before setTime(), whose end text is the time plus the offset.
        row->maxTime = sideLength;
        row->timeOffset = timeOffset;
        row->numberLabel.setText (juce::String (number++), juce::dontSendNotification);
        row->setTime (t);
        row->listeners.add (this);
        row->setScale (scale);
        addAndMakeVisible (row);
    }

    rowHeight = scaledLength (30.0f, scale);
    const auto oldBounds = getBounds();
    setBounds (getX(), getY(), scaledLength (255.0f, scale), rowHeight * rows.size());
    // With the size unchanged, setBounds() does not trigger resized(), and the new rows would have
    // no bounds.
    if (getBounds() == oldBounds)
        resized();
}

void MarkerPanelListContent::notifyMarkersChanged()
{
    listeners.call ([] (Listener& l) { l.markersChanged(); });
}

void MarkerPanelListContent::applyPendingEdits()
{
    // The rebuilding flag is set during this loop, so a listener's rebuild request cannot replace
    // the rows under it.
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i]->hasPendingEdit())
            rows[i]->applyTimeText();
}
