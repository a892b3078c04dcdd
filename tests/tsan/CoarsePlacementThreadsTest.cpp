// Runs under ThreadSanitizer: an audio feeder, the refresh computation and a reader that
// holds models, all on one coarse placement set at once.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <random>
#include <thread>

#include "product/processor/CoarsePlacementSet.h"

namespace
{
constexpr double rate = 44100.0;
constexpr int minimumModels = 12;

// What a model looked like when it was taken, to check it is not rewritten while held.
struct Fingerprint
{
    int count;
    double lastRadius, firstRadius, middleRadius;

    // Reads the first and middle points, so the model must hold at least one point. With count 9
    // the middle is index 4.
    explicit Fingerprint (const CoarsePlacementModel& m)
        : count (m.count), lastRadius (m.lastRadius), firstRadius (m.points.front().radius),
          middleRadius (m.points[(std::size_t) m.count / 2].radius)
    {
    }

    // Exact comparison of doubles is right here, because both sides are read from the same model
    // and any difference means it was written to.
    bool operator== (const Fingerprint& o) const
    {
        return count == o.count && lastRadius == o.lastRadius && firstRadius == o.firstRadius
               && middleRadius == o.middleRadius;
    }
};
} // namespace

TEST (CoarsePlacementThreads, FeederRefreshAndReaderRunTogether)
{
    CoarsePlacementSet set;
    ASSERT_TRUE (set.setRange (0, (std::int64_t) (20 * rate), 45.0, 0.5, rate));
    ASSERT_TRUE (set.setDiscParameters (0.146, 0.06, 45.0, 65e-6, 12.5e-6, 0.0, 1.0, 1.0, 1.1140846016432676e-05, 1.0,
                                        1.0));
    set.setMarkers ({ 5.0 }, false);
    const int points = set.getPointCount();

    // The flags end the threads in a chain: the feeder clears feeding, the refresh works off what
    // is left and clears refreshing, and that stops the reader.
    std::atomic<bool> feeding { true }, refreshing { true };
    std::atomic<int> computed { 0 }, modelsRead { 0 }, rewritten { 0 };

    std::thread feeder ([&] {
        std::mt19937 rng (5);
        std::uniform_real_distribution<float> level (0.0f, 1.0f);
        // At least four passes, then more until the refresh has run minimumModels times, so that
        // stores and computations overlap however the threads are scheduled.
        for (int pass = 0; pass < 4 || computed.load() < minimumModels; ++pass)
            for (int p = 0; p < points; ++p)
            {
                const float v = level (rng);
                set.storePoint (p, { { -v, v, v * 0.5f, -v * 0.5f, v * 0.1f, v * 0.1f } });
            }
        feeding = false;
    });

    std::thread refresh ([&] {
        // feeding is read first: once it is false no store can follow, so hasChanged() cannot miss
        // a late one.
        while (feeding.load() || set.hasChanged())
        {
            set.updateCoarsePlacement();
            ++computed;
            std::this_thread::yield();
        }
        refreshing = false;
    });

    std::thread reader ([&] {
        std::vector<CoarsePoint> seekPoints (300);
        // The previous model stays held while the next is taken, as the microscope does.
        CoarsePlacementModel::Ptr held;
        // Set together with held, so the null check on held below also guards reading it.
        std::optional<Fingerprint> heldPrint;
        while (refreshing.load())
        {
            set.readPoints (-100, seekPoints);
            const auto block = set.copyInput();
            auto model = set.takeLatestModel();
            if (model == nullptr)
                continue;
            ++modelsRead;
            const Fingerprint taken (*model);
            // Gives the refresh a chance to run between the two fingerprints of the same model.
            std::this_thread::yield();
            if (! (Fingerprint (*model) == taken) || (held != nullptr && ! (Fingerprint (*held) == *heldPrint)))
                ++rewritten;
            held = model;
            heldPrint = taken;
        }
    });

    feeder.join();
    refresh.join();
    reader.join();

    EXPECT_GE (computed.load(), minimumModels);
    // Without a model read, zero rewritten models would prove nothing.
    EXPECT_GT (modelsRead.load(), 0);
    EXPECT_EQ (rewritten.load(), 0);
    // The reader may already have taken this model; it must still be available here.
    const auto latest = set.takeLatestModel();
    ASSERT_NE (latest, nullptr);
    EXPECT_EQ (latest->count, points);
}
