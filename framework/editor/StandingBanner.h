#pragma once

// A banner that stands in the editor's banner row for as long as what it tells of holds.
// Another banner may take the row for its time, and this one comes back after it; one
// the user closed stays closed until what it tells of ends or starts anew.
class StandingBanner
{
public:
    enum class Step { none, show, close };

    // What the row shows, as this banner sees it.
    enum class Row
    {
        empty,   // no banner
        yields,  // a banner of lower rank that stands: this one takes its place
        taken,   // a banner for its time, or of the same rank: this one waits, unless it starts anew
        outranked // a banner of higher rank: this one waits behind it, whatever happens
    };

    // Once a tick: whether what it tells of holds, whether the row shows this banner, and
    // what else the row shows. Returns what the row needs.
    Step step (bool holds, bool shown, Row row);

    // What it tells of starts anew (another value): at the next step the banner takes the
    // row at once from any banner it does not rank below, and a close by the user no
    // longer holds.
    void restart() { restarted = true; }

private:
    bool up = false, closedByUser = false, restarted = false;
};
