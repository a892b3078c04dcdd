#include <atomic>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "engine/dsp/SeqLockCopy.h"
#include "product/processor/LatheReadings.h"
#include "product/processor/MeterReadWatch.h"

// A render thread asks the watch at the start of every block and publishes the readings at
// its end; two editors mark reads and take the readings meanwhile, with no lock between
// them. A torn copy shows as readings from two blocks, a race as ThreadSanitizer's report.
TEST (MeterReadsThreads, ReadsTakeWholeBlocksWithoutALock)
{
    MeterReadWatch watch;
    SeqLockCopy<LatheReadings> readings;
    std::atomic<std::uint32_t> clock { 0 };
    std::atomic<bool> stop { false };

    std::thread render ([&] {
        for (double block = 1.0; ! stop; block += 1.0)
        {
            const auto meters = watch.advance (clock.fetch_add (1));
            LatheReadings r;
            r.peakLevels = { block, block };
            r.thd = meters.live ? block : -block;
            readings.store (r);
        }
    });

    const auto edit = [&] {
        for (int frame = 0; frame < 20000; ++frame)
        {
            watch.markRead (clock.load());
            const auto r = readings.load();
            ASSERT_EQ (r.peakLevels.left, r.peakLevels.right) << frame;
            ASSERT_EQ (std::abs (r.thd), r.peakLevels.left) << frame;
        }
    };
    std::thread editor (edit);
    edit();
    editor.join();
    stop = true;
    render.join();
}
