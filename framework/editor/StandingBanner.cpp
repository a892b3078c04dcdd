#include "framework/editor/StandingBanner.h"

#include <utility>

StandingBanner::Step StandingBanner::step (bool holds, bool shown, Row row)
{
    const bool anew = std::exchange (restarted, false);
    if (! holds)
    {
        up = closedByUser = false;
        return shown ? Step::close : Step::none;
    }

    // Up at the last step and gone from a row that no banner it waits for took: the user
    // closed it (a banner of lower rank shows only where the row was free).
    const bool free = row == Row::empty || row == Row::yields;
    if (up && free)
        closedByUser = true;
    if (anew)
        closedByUser = false;
    up = shown;
    if (row == Row::outranked)
        return Step::none;
    if (anew || (! shown && free && ! closedByUser))
    {
        up = true;
        return Step::show;
    }
    return Step::none;
}
