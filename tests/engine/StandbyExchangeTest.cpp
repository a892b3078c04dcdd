#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/StandbyExchange.h"

namespace
{
LatheEngine::Standby standbyOfMode (int mode)
{
    LatheEngine::Standby standby;
    standby.model = std::make_unique<LatheModel>();
    standby.oversamplingMode = mode;
    return standby;
}
} // namespace

// The model thread gets back exactly one thing for each offer: what the audio thread gave
// back, or the offer itself when withdrawn before the audio thread took it.
TEST (StandbyExchange, EachOfferComesBackOnce)
{
    StandbyExchange exchange;
    LatheEngine::Standby back;
    StandbyExchange::Outcome outcome;
    EXPECT_EQ (exchange.take(), nullptr) << "nothing on offer";

    exchange.offer (standbyOfMode (2));
    auto* taken = exchange.take();
    ASSERT_NE (taken, nullptr);
    EXPECT_EQ (exchange.take(), nullptr) << "taken once";
    EXPECT_FALSE (exchange.withdraw (back)) << "taken already";
    EXPECT_FALSE (exchange.collect (back, outcome)) << "not given back yet";
    exchange.leave();
    taken = exchange.take();
    ASSERT_NE (taken, nullptr) << "left on offer";
    taken->oversamplingMode = 0; // as an adoption leaves the replaced model's mode there
    exchange.giveBack (StandbyExchange::Outcome::adopted);
    ASSERT_TRUE (exchange.collect (back, outcome));
    EXPECT_EQ (outcome, StandbyExchange::Outcome::adopted);
    EXPECT_EQ (back.oversamplingMode, 0);
    EXPECT_FALSE (exchange.collect (back, outcome)) << "collected once";

    exchange.offer (standbyOfMode (1));
    ASSERT_TRUE (exchange.withdraw (back));
    EXPECT_EQ (back.oversamplingMode, 1);
    EXPECT_NE (back.model, nullptr);
    EXPECT_EQ (exchange.take(), nullptr) << "withdrawn";
}

// An offer races the audio thread's take: either the withdrawal or the give-back returns it,
// never both and never neither.
TEST (StandbyExchange, AWithdrawalRacingATakeGetsTheStandbyBackOnce)
{
    for (int round = 0; round < 200; ++round)
    {
        StandbyExchange exchange;
        exchange.offer (standbyOfMode (0));
        std::thread audio ([&] {
            if (exchange.take() != nullptr)
                exchange.giveBack (StandbyExchange::Outcome::refused);
        });
        LatheEngine::Standby back;
        StandbyExchange::Outcome outcome;
        bool returned = exchange.withdraw (back);
        audio.join();
        const bool collected = exchange.collect (back, outcome);
        EXPECT_NE (returned, collected) << "round " << round;
        EXPECT_NE (back.model, nullptr) << "round " << round;
    }
}
