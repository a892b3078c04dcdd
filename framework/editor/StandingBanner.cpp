#include "framework/editor/StandingBanner.h"

#include <utility>

StandingBanner::Step StandingBanner::step (bool holds, bool shown, bool rowTaken)
{
    const bool anew = std::exchange (restarted, false);
    if (! holds)
    {
        up = closedByUser = false;
        return shown ? Step::close : Step::none;
    }

    // Up at the last step and gone from a row that nothing else took: the user closed it.
    if (up && ! rowTaken)
        closedByUser = true;
    if (anew)
        closedByUser = false;
    up = shown;
    if (anew || (! rowTaken && ! closedByUser))
    {
        up = true;
        return Step::show;
    }
    return Step::none;
}
