/*
 * Checks one marker row: how typed text becomes seconds, how a typed end moves the marker, and how
 * the row's parts are laid out. A typed end is read as seconds, loses the 2 s strip length and is
 * held within the side; the listener's canMoveMarker can then refuse it, and an accepted change
 * arrives in markerTimeChanged. The recording listener keeps moves and deletes for the tests to
 * compare.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "product/widgets/MarkerPanelRow.h"

namespace
{
struct Move
{
    double oldTime, newTime;
};

struct RecordingRowListener : MarkerPanelRow::Listener
{
    void markerTimeChanged (double oldTime, double newTime) override { moves.push_back ({ oldTime, newTime }); }
    void markerDeleteClicked (MarkerPanelRow* row) override { deleted.push_back (row); }
    bool canMoveMarker (double, double newTime) override { return newTime != refusedTime; }

    std::vector<Move> moves;
    std::vector<MarkerPanelRow*> deleted;
    // New times are held at 0 or above, so -1 refuses none of them.
    double refusedTime = -1.0;
};

// A marker at 10 s with a 2 s strip on a side of 600 s.
struct Row
{
    Row()
    {
        // The limit and the offset come before the time, since the end shown is the time plus the
        // offset. The listener joins last, so it records only what a test does.
        row.maxTime = 600.0;
        row.timeOffset = 2.0;
        row.setTime (10.0);
        row.listeners.add (&listener);
    }

    void type (const juce::String& text)
    {
        row.timeEditor.setText (text, false);
        row.applyTimeText();
    }

    MarkerPanelRow row;
    RecordingRowListener listener;
};

TEST (MarkerPanelRow, ReadsTypedTimesAsSecondsMinutesAndHours)
{
    // Fields count from the right as seconds, minutes and hours and may exceed 59; 1:2:3:4 uses
    // the last three, 2 * 3600 + 3 * 60 + 4 = 7384. A comma works as a decimal point, an empty
    // field counts as 0, and a minus belongs to its own field: 1:-30 is 60 - 30.
    const struct
    {
        const char* text;
        double seconds;
    } cases[] {
        { "1:30", 90.0 },     { "90", 90.0 },       { "0:90", 90.0 },       { "0:1:30", 90.0 },
        { "1,5", 1.5 },       { "1:2:3:4", 7384.0 }, { "75:00", 4500.0 },   { "1:75:00", 8100.0 },
        { "1.5:30", 930.0 },  { "5:", 300.0 },       { ":30", 30.0 },        { "1.2.3", 1.2 },
        { "", 0.0 },          { "x", 0.0 },          { "-5", -5.0 },         { "1:-30", 30.0 },
        { "0:0:1,25", 1.25 }, { "::", 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (MarkerPanelRow::readTimeText (c.text), c.seconds) << c.text;
}

TEST (MarkerPanelRow, TypedEndMovesTheMarkerWithinTheSide)
{
    // The new time is the typed end less 2 s, held within 0 .. 598: an end of 1 gives -1 and so 0,
    // and one hour gives 598. After a move the editor shows the resulting end, not the typed one.
    // Empty text reads as 0 s, so it must be told apart or it would send the marker to the start.
    const struct
    {
        const char* text;
        std::optional<double> newTime;
        const char* label;
        const char* editor;
    } cases[] {
        { "1:30", 88.0, "01:28.000", "01:30.000" },
        // An end before the strip's length would start the marker before the side.
        { "1", 0.0, "00:00.000", "00:02.000" },
        { "0:0", 0.0, "00:00.000", "00:02.000" },
        { "1:00:00", 598.0, "09:58.000", "10:00.000" },
        { "75:00", 598.0, "09:58.000", "10:00.000" },
        { "12.5", 10.5, "00:10.500", "00:12.500" },
        // The time already shown, and an emptied editor, move nothing; the text stays.
        { "12", std::nullopt, "00:10.000", "12" },
        { "", std::nullopt, "00:10.000", "" },
    };
    for (const auto& c : cases)
    {
        Row r;
        r.type (c.text);
        SCOPED_TRACE (c.text);
        if (c.newTime)
        {
            ASSERT_EQ (r.listener.moves.size(), 1u);
            EXPECT_DOUBLE_EQ (r.listener.moves[0].oldTime, 10.0);
            EXPECT_DOUBLE_EQ (r.listener.moves[0].newTime, *c.newTime);
            EXPECT_DOUBLE_EQ (r.row.time, *c.newTime);
        }
        else
        {
            EXPECT_TRUE (r.listener.moves.empty());
            EXPECT_DOUBLE_EQ (r.row.time, 10.0);
        }
        EXPECT_EQ (r.row.timeLabel.getText(), c.label);
        EXPECT_EQ (r.row.timeEditor.getText(), c.editor);
    }
}

TEST (MarkerPanelRow, RefusedOrUnreadableTimeRestoresTheShownEnd)
{
    Row r;
    r.listener.refusedTime = 88.0;
    r.type ("1:30");
    // This is beyond the range of a double, about 1.8e308, so there is no finite time to move to.
    r.type ("1e400");
    // Escape drops this text without applying it.
    r.row.timeEditor.setText ("4", false);
    r.row.textEditorEscapeKeyPressed (r.row.timeEditor);

    EXPECT_TRUE (r.listener.moves.empty());
    EXPECT_DOUBLE_EQ (r.row.time, 10.0);
    EXPECT_EQ (r.row.timeEditor.getText(), "00:12.000");
    EXPECT_FALSE (r.row.hasPendingEdit());
}

TEST (MarkerPanelRow, SideShorterThanTheStripKeepsMarkersAtTheStart)
{
    Row r;
    // The latest start, 1 - 2 = -1, lies before the earliest one, 0, and the earliest wins.
    r.row.maxTime = 1.0;
    r.type ("30");
    ASSERT_EQ (r.listener.moves.size(), 1u);
    EXPECT_DOUBLE_EQ (r.listener.moves[0].newTime, 0.0);
}

TEST (MarkerPanelRow, DeleteButtonReportsTheRow)
{
    Row r;
    r.row.buttonClicked (&r.row.deleteButton);
    ASSERT_EQ (r.listener.deleted.size(), 1u);
    EXPECT_EQ (r.listener.deleted[0], &r.row);
}

TEST (MarkerPanelRow, ChildrenAreLaidOutAtEachScale)
{
    // Halves round up: the number's width 50 * 1.25 = 62.5 gives 63, while the editor's x is
    // exactly 144 * 1.25 = 180.
    const struct
    {
        float scale;
        juce::Rectangle<int> number, label, editor, button;
    } cases[] {
        { 1.0f, { 0, 0, 50, 30 }, { 55, 0, 70, 30 }, { 144, 3, 64, 30 }, { 212, 3, 26, 30 } },
        { 1.25f, { 0, 0, 63, 38 }, { 69, 0, 88, 38 }, { 180, 4, 80, 38 }, { 265, 4, 33, 38 } },
        { 1.5f, { 0, 0, 75, 45 }, { 83, -1, 105, 45 }, { 216, 5, 96, 45 }, { 318, 5, 39, 45 } },
    };
    for (const auto& c : cases)
    {
        MarkerPanelRow row;
        row.setScale (c.scale);
        row.setBounds (0, 0, 300, (int) (30.0f * c.scale + 0.5f));
        SCOPED_TRACE (c.scale);
        EXPECT_EQ (row.numberLabel.getBounds(), c.number);
        EXPECT_EQ (row.timeLabel.getBounds(), c.label);
        EXPECT_EQ (row.timeEditor.getBounds(), c.editor);
        EXPECT_EQ (row.deleteButton.getBounds(), c.button);
        EXPECT_FLOAT_EQ (row.symbolLookAndFeel.scale, c.scale);
        EXPECT_FLOAT_EQ (row.timeEditor.getFont().getHeight(), 16.0f * c.scale);
    }
}
} // namespace
