#pragma once

#include "engine/LatheEngine.h"

#include <atomic>

// Hands a standby model from the model thread to the audio thread without a lock. The audio
// thread looks at a block's start: it takes the standby on offer, adopts it and gives back
// the model it replaced (or the standby itself when it no longer fits), or leaves it on offer
// while the disc is busy. The model thread frees or reuses what comes back, off the audio
// thread.
class StandbyExchange
{
public:
    enum class Outcome
    {
        adopted, // what comes back is the model replaced
        refused  // what comes back is the standby, made for settings no longer wanted
    };

    // Model thread. offer needs an empty exchange: nothing on offer, nothing given back.
    void offer (LatheEngine::Standby&& standby) noexcept;
    // Takes an offer back that the audio thread has not taken; false when it has.
    bool withdraw (LatheEngine::Standby& into) noexcept;
    // What the audio thread gave back, once it has; the exchange is then empty.
    bool collect (LatheEngine::Standby& into, Outcome& outcome) noexcept;

    // Audio thread: the standby on offer, or null. One taken is given back or left.
    LatheEngine::Standby* take() noexcept;
    void giveBack (Outcome outcome) noexcept;
    void leave() noexcept;

private:
    enum State
    {
        empty,
        offered,
        taken,
        givenBack
    };

    bool moveFrom (State from, LatheEngine::Standby& into) noexcept;

    std::atomic<int> state { empty };
    Outcome given = Outcome::refused;
    LatheEngine::Standby slot;
};
