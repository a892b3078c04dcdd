/*
 * Passes one model at a time between two threads: after an offer, nothing more is prepared until
 * collect gets the slot back, and giveBackSpent ends a hold.
 */
#include "product/processor/UpcomingSide.h"

#include <utility>

std::unique_ptr<LatheModel> UpcomingSide::collect() noexcept
{
    LatheEngine::Standby back;
    StandbyExchange::Outcome outcome;
    // With side 1 on offer and 2 or -1 now wanted, a failed collect leads to a withdrawal; if that
    // fails too, offeredSide stays 1.
    const bool returned = exchange.collect (back, outcome)
                          || (offeredSide >= 0 && offeredSide != wanted.load (std::memory_order_relaxed) && exchange.withdraw (back));
    if (! returned)
        return nullptr;
    offeredSide = -1;
    return std::move (back.model);
}

int UpcomingSide::sideToPrepare() const noexcept
{
    return offeredSide < 0 ? wanted.load (std::memory_order_relaxed) : -1;
}

void UpcomingSide::offer (LatheEngine::Standby&& standby, int forSide, const SideValues& sideValues) noexcept
{
    offerSide = forSide;
    offerValues = sideValues;
    offeredSide = forSide;
    exchange.offer (std::move (standby));
}

LatheEngine::Standby* UpcomingSide::take() noexcept
{
    // Another take would overwrite the slot pointer giveBackSpent still needs.
    if (held)
        return nullptr;
    taken = exchange.take();
    return taken;
}

// Call only after take has returned a slot.
void UpcomingSide::giveBackSpent (std::unique_ptr<LatheModel> spent) noexcept
{
    // The slot's own model went to the engine when the tail began: it takes the tail's.
    taken->model = std::move (spent);
    held = false;
    exchange.giveBack (StandbyExchange::Outcome::adopted);
}
