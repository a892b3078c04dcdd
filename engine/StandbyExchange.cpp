/*
 * Passes a single slot between two threads, with the atomic state saying who may touch it: empty,
 * offered, taken, given back, then empty again. Release stores publish the slot and acquire
 * operations read it.
 */
#include "engine/StandbyExchange.h"

#include <cassert>
#include <utility>

void StandbyExchange::offer (LatheEngine::Standby&& standby) noexcept
{
    assert (state.load() == empty);
    slot = std::move (standby);
    state.store (offered, std::memory_order_release);
}

bool StandbyExchange::moveFrom (State from, LatheEngine::Standby& into) noexcept
{
    int expected = from;
    // Claiming the state before moving the slot lets just one thread win an offer; the loser
    // leaves into untouched.
    if (! state.compare_exchange_strong (expected, taken, std::memory_order_acquire))
        return false;
    into = std::move (slot);
    state.store (empty, std::memory_order_release);
    return true;
}

bool StandbyExchange::withdraw (LatheEngine::Standby& into) noexcept
{
    return moveFrom (offered, into);
}

bool StandbyExchange::collect (LatheEngine::Standby& into, Outcome& outcome) noexcept
{
    // This acquire makes given, written before giveBack's release store, readable here.
    if (state.load (std::memory_order_acquire) != givenBack)
        return false;
    outcome = given;
    return moveFrom (givenBack, into);
}

LatheEngine::Standby* StandbyExchange::take() noexcept
{
    int expected = offered;
    if (state.load (std::memory_order_relaxed) != offered
        || ! state.compare_exchange_strong (expected, taken, std::memory_order_acquire))
        return nullptr;
    return &slot;
}

void StandbyExchange::giveBack (Outcome outcome) noexcept
{
    given = outcome;
    state.store (givenBack, std::memory_order_release);
}

void StandbyExchange::leave() noexcept
{
    state.store (offered, std::memory_order_release);
}
