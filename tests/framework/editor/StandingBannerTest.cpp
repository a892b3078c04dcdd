/*
 * Drives a StandingBanner through scripted ticks and compares the step it asks for on each. The
 * banner is told whether its condition holds, whether it is on screen and who has the row, and
 * answers show, close or none. It remembers earlier ticks, so the order within a case matters:
 * what it sees now is judged against what it asked for before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/editor/StandingBanner.h"

namespace
{
using Row = StandingBanner::Row;
using Step = StandingBanner::Step;

// One tick: whether what the banner tells of started anew before it, what the banner and
// the row show, and what the banner asks for.
struct Tick
{
    // These are inputs from the script, not results of the banner's earlier answers: a tick with
    // shown = false after Step::show plays a banner that has gone from the row.
    bool anew, holds, shown;
    Row row;
    Step expected;
};
} // namespace

// How a standing banner shares the row, tick by tick, from a fresh banner.
TEST (StandingBannerTest, SharesTheRowByRank)
{
    struct Case
    {
        const char* what;
        std::vector<Tick> ticks;
    };
    // The row tells why a banner went. Shown on tick 0 and missing on tick 1 with the row empty or
    // yielding, it counts as closed by the user and asks for nothing more. Missing with the row
    // outranked, it was replaced, and asks to show again once the row is empty.
    const Case cases[] = {
        { "shows in an empty row, and goes when what it tells of ends",
          { { false, true, false, Row::empty, Step::show }, { false, true, true, Row::taken, Step::none },
            { false, false, true, Row::taken, Step::close }, { false, false, false, Row::empty, Step::none } } },
        { "takes the row from a standing banner of lower rank",
          { { false, true, false, Row::yields, Step::show } } },
        { "waits for a banner of its rank or one with a time-out, unless it starts anew",
          { { false, true, false, Row::taken, Step::none }, { true, true, false, Row::taken, Step::show } } },
        { "starting anew while shown shows it again, with the new value",
          { { false, true, false, Row::empty, Step::show }, { true, true, true, Row::taken, Step::show } } },
        { "waits behind a higher rank even when it starts anew, and comes back after it",
          { { false, true, false, Row::outranked, Step::none }, { true, true, false, Row::outranked, Step::none },
            { false, true, false, Row::empty, Step::show } } },
        { "replaced by a higher rank, it was not closed by the user",
          { { false, true, false, Row::empty, Step::show }, { false, true, false, Row::outranked, Step::none },
            { false, true, false, Row::empty, Step::show } } },
        { "closed by the user, it stays closed, beside a lower rank too, until it starts anew",
          { { false, true, false, Row::empty, Step::show }, { false, true, false, Row::yields, Step::none },
            { false, true, false, Row::empty, Step::none }, { true, true, false, Row::yields, Step::show } } },
        { "closed by the user, it shows again once what it tells of ended and holds again",
          { { false, true, false, Row::empty, Step::show }, { false, true, false, Row::empty, Step::none },
            { false, false, false, Row::empty, Step::none }, { false, true, false, Row::empty, Step::show } } },
    };

    for (const auto& c : cases)
    {
        StandingBanner banner;
        for (size_t i = 0; i < c.ticks.size(); ++i)
        {
            const auto& t = c.ticks[i];
            // The restart has to come before step(), as the tick's expected answer already takes
            // it into account.
            if (t.anew)
                banner.restart();
            EXPECT_EQ (banner.step (t.holds, t.shown, t.row), t.expected) << c.what << ", tick " << i;
        }
    }
}
