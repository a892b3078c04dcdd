#include <memory>

#include <gtest/gtest.h>

#include "engine/cutting/RetiredRings.h"

// A ring let go while a reader counts stays allocated until no reader counts; without a
// reader it goes at once.
TEST (RetiredRings, ARingLetGoDuringAReadingGoesOnceNoReaderCounts)
{
    using Rings = RetiredRings<std::shared_ptr<int>>;
    Rings rings (1);
    auto ring = std::make_shared<int> (1), other = std::make_shared<int> (2);
    const std::weak_ptr<int> watched = ring, otherWatched = other;
    {
        const Rings::Reading reading (rings);
        {
            const Rings::Reading nested (rings);
            rings.retire (std::move (ring));
        }
        rings.release();
        EXPECT_FALSE (watched.expired()) << "a reader still counts";
    }
    EXPECT_FALSE (watched.expired()) << "released only by a later call";
    rings.retire (std::move (other));
    EXPECT_TRUE (watched.expired());
    EXPECT_TRUE (otherWatched.expired());
}
