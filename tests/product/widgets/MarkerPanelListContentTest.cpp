/*
 * Checks the list that turns a sorted set of marker times into rows, and edits in those rows back
 * into a changed set. A row shows the marker's time and an end 2 s later; typing an end changes
 * markerTimes and tells the listener, but the rows stay as they are until the owner calls
 * rebuildRows. That call also commits text still pending in an old row's editor, so it can itself
 * change the set. List plays the owner through show and the user through type.
 */
#include <gtest/gtest.h>

#include <vector>

#include "product/widgets/MarkerPanelListContent.h"
#include "support/Carets.h"
#include "support/PeerMouse.h"

namespace
{
struct CountingListener : MarkerPanelListContent::Listener
{
    void markersChanged() override { ++changes; }
    void jumpToMarker (int n) override { jumps.push_back (n); }

    int changes = 0;
    std::vector<int> jumps;
};

// The list as the editor feeds it: markers at 10, 40 and 70 s of a 600 s side.
struct List
{
    explicit List (std::set<double> times = { 10.0, 40.0, 70.0 })
    {
        list.listeners.add (&listener);
        // Set before show, because rebuildRows passes the side length on to the rows as their
        // maxTime.
        list.sideLength = 600.0;
        show (std::move (times));
    }

    void show (std::set<double> times)
    {
        // The set is replaced before the rows are, so a pending edit in an old row is applied to
        // the new set.
        list.markerTimes = std::move (times);
        list.rebuildRows();
    }

    void type (int row, const juce::String& text)
    {
        // Passing false keeps the editor from notifying, so applyTimeText makes the one commit.
        list.rows[row]->timeEditor.setText (text, false);
        list.rows[row]->applyTimeText();
    }

    MarkerPanelListContent list;
    CountingListener listener;
};

TEST (MarkerPanelListContent, RowsFollowTheMarkerTimesInOrder)
{
    List l ({ 70.0, 10.0, 40.0 });
    ASSERT_EQ (l.list.rows.size(), 3);
    const char* labels[] { "00:10.000", "00:40.000", "01:10.000" };
    const char* ends[] { "00:12.000", "00:42.000", "01:12.000" };
    for (int i = 0; i < 3; ++i)
    {
        auto& row = *l.list.rows[i];
        EXPECT_EQ (row.numberLabel.getText(), juce::String (i + 1));
        EXPECT_EQ (row.timeLabel.getText(), labels[i]);
        EXPECT_EQ (row.timeEditor.getText(), ends[i]);
        EXPECT_DOUBLE_EQ (row.maxTime, 600.0);
        EXPECT_DOUBLE_EQ (row.timeOffset, 2.0);
        EXPECT_EQ (row.getParentComponent(), &l.list);
    }
    EXPECT_EQ (l.list.getNumChildComponents(), 3);
    // Building rows is not an edit, so the listener hears nothing.
    EXPECT_EQ (l.listener.changes, 0);

    l.show ({ 5.0 });
    ASSERT_EQ (l.list.rows.size(), 1);
    EXPECT_EQ (l.list.getNumChildComponents(), 1);
    EXPECT_EQ (l.list.rows[0]->timeLabel.getText(), "00:05.000");
}

TEST (MarkerPanelListContent, EditsAndDeletesChangeTheSetAndNotify)
{
    List l;
    l.type (1, "1:30");
    // The typed 90 s is the end, so the marker goes to 90 - 2 = 88 and, the set being sorted, from
    // second to third place.
    EXPECT_EQ (l.list.markerTimes, (std::set<double> { 10.0, 70.0, 88.0 }));
    EXPECT_EQ (l.listener.changes, 1);

    l.list.rows[0]->buttonClicked (&l.list.rows[0]->deleteButton);
    EXPECT_EQ (l.list.markerTimes, (std::set<double> { 70.0, 88.0 }));
    EXPECT_EQ (l.listener.changes, 2);
    // The rows wait for the owner to hand the set back.
    EXPECT_EQ (l.list.rows.size(), 3);
}

TEST (MarkerPanelListContent, MovingOntoAnotherMarkerIsRefused)
{
    // 1:12 puts marker 1 on marker 3; 1:12.0004 lands within the half millisecond that
    // shows the same time.
    for (const char* text : { "1:12", "1:12.0004", "1:11.9996" })
    {
        List l;
        l.type (0, text);
        SCOPED_TRACE (text);
        EXPECT_EQ (l.list.markerTimes, (std::set<double> { 10.0, 40.0, 70.0 }));
        EXPECT_EQ (l.listener.changes, 0);
        // A refusal leaves the row's time alone and puts the old end back into the editor.
        EXPECT_DOUBLE_EQ (l.list.rows[0]->time, 10.0);
        EXPECT_EQ (l.list.rows[0]->timeEditor.getText(), "00:12.000");
    }
    List l;
    // 72.001 - 2 = 70.001 differs from marker 3 in the shown milliseconds, so both times stay in
    // the set.
    l.type (0, "1:12.001");
    EXPECT_EQ (l.list.markerTimes.count (70.0), 1u);
    EXPECT_EQ (l.list.markerTimes.size(), 3u);
}

TEST (MarkerPanelListContent, HalfTypedTimeSurvivesARebuild)
{
    List l;
    // The text is set but not applied, which leaves a pending edit that setTime with an unchanged
    // time must not overwrite.
    l.list.rows[1]->timeEditor.setText ("1:30", false);
    // The owner refreshes the rows and hands the same set back, as after a change elsewhere.
    for (auto* row : l.list.rows)
        row->setTime (row->time);
    EXPECT_EQ (l.list.rows[1]->timeEditor.getText(), "1:30");
    l.show ({ 10.0, 40.0, 70.0 });

    EXPECT_EQ (l.list.markerTimes, (std::set<double> { 10.0, 70.0, 88.0 }));
    EXPECT_EQ (l.listener.changes, 1);
    ASSERT_EQ (l.list.rows.size(), 3);
    // The new rows are built after the commit, so the moved marker already stands last, at 88 s.
    EXPECT_EQ (l.list.rows[2]->timeLabel.getText(), "01:28.000");
    EXPECT_FALSE (l.list.rows[2]->hasPendingEdit());
}

TEST (MarkerPanelListContent, FocusedEditorIsCommittedOnceWhenItsRowGoes)
{
    List l;
    l.list.setBounds (0, 0, 255, 90);
    // Keyboard focus needs a native window, so the list goes on the desktop and is taken off it at
    // the end.
    l.list.addToDesktop (0);
    l.list.setVisible (true);
    auto& editor = l.list.rows[0]->timeEditor;
    testsupport::clickThroughPeer (editor, { 5, 5 });
    ASSERT_TRUE (editor.hasKeyboardFocus (false));
    editor.setText ("20", false);

    // Both the rebuild and the loss of focus with the row could commit the text; a second commit
    // would raise changes to 2.
    l.show ({ 10.0, 40.0, 70.0 });

    EXPECT_EQ (l.listener.changes, 1);
    EXPECT_EQ (l.list.markerTimes, (std::set<double> { 18.0, 40.0, 70.0 }));
    l.list.removeFromDesktop();
}

// JUCE's timer queue costs time per timer: a pasted state with thousands of markers
// kept the message thread busy with one caret timer per row.
TEST (MarkerPanelListContent, OnlyTheFocusedRowHasACaret)
{
    std::set<double> times;
    for (int i = 0; i < 500; ++i)
        times.insert (2.0 * i);
    List l (times);
    ASSERT_EQ (l.list.rows.size(), 500);
    l.list.setBounds (0, 0, 255, 90);
    l.list.addToDesktop (0);
    l.list.setVisible (true);
    EXPECT_EQ (testsupport::countCarets (l.list), 0);

    // Focus goes to row 3 first, to show that a row gives up its caret when the focus moves on.
    l.list.rows[3]->timeEditor.grabKeyboardFocus();
    auto& editor = l.list.rows[4]->timeEditor;
    editor.grabKeyboardFocus();
    ASSERT_TRUE (editor.hasKeyboardFocus (false));
    EXPECT_EQ (testsupport::countCarets (l.list), 1);
    EXPECT_EQ (testsupport::countCarets (editor), 1);

    editor.giveAwayKeyboardFocus();
    EXPECT_EQ (testsupport::countCarets (l.list), 0);
    l.list.removeFromDesktop();
}

TEST (MarkerPanelListContent, RowsAreLaidOutAtEachScale)
{
    // Halves round up: 255 * 1.25 = 318.75 gives 319, 30 * 1.25 = 37.5 gives 38, and three such
    // rows make 114. With nine markers the rows lose 12 px times the scale at the right, 383 - 18
    // = 365, while the list keeps its width.
    const struct
    {
        float scale;
        int markers;
        juce::Rectangle<int> list, lastRow;
    } cases[] {
        { 1.0f, 3, { 0, 0, 255, 90 }, { 0, 60, 255, 30 } },
        { 1.25f, 3, { 0, 0, 319, 114 }, { 0, 76, 319, 38 } },
        { 1.5f, 3, { 0, 0, 383, 135 }, { 0, 90, 383, 45 } },
        // Taller than the panel shows: room for the scroll bar at the right.
        { 1.0f, 9, { 0, 0, 255, 270 }, { 0, 240, 243, 30 } },
        { 1.5f, 9, { 0, 0, 383, 405 }, { 0, 360, 365, 45 } },
    };
    for (const auto& c : cases)
    {
        std::set<double> times;
        for (int i = 0; i < c.markers; ++i)
            times.insert (10.0 * i);
        List l (times);
        l.list.setScale (c.scale);
        l.list.rebuildRows();
        SCOPED_TRACE (juce::String (c.scale) + " x " + juce::String (c.markers));
        EXPECT_EQ (l.list.rowHeight, (int) (30.0f * c.scale + 0.5f));
        EXPECT_EQ (l.list.getBounds(), c.list);
        EXPECT_EQ (l.list.rows.getLast()->getBounds(), c.lastRow);
        EXPECT_FLOAT_EQ (l.list.rows.getLast()->scale, c.scale);
    }
}
} // namespace
