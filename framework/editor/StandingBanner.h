#pragma once

// A banner that stands in the editor's banner row for as long as what it tells of holds.
// Another banner may take the row for its time, and this one comes back after it; one
// the user closed stays closed until what it tells of ends or starts anew.
class StandingBanner
{
public:
    enum class Step { none, show, close };

    // Once a tick: whether what it tells of holds, whether the row shows this banner, and
    // whether the row shows any banner. Returns what the row needs.
    Step step (bool holds, bool shown, bool rowTaken);

    // What it tells of starts anew (another value): at the next step the banner takes the
    // row at once, from any other banner too, and a close by the user no longer holds.
    void restart() { restarted = true; }

private:
    bool up = false, closedByUser = false, restarted = false;
};
