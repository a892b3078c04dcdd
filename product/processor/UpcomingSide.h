#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "engine/StandbyExchange.h"
#include "product/processor/ProductParameters.h"

// The model for the side a real-time render rolls into next: the audio thread says which
// side it nears, the model thread prepares a model with that side's settings and offers it,
// and the audio thread takes it over shortly before the boundary, holding the exchange until
// the side left's model, which plays its tail out meanwhile, comes back to be freed.
class UpcomingSide
{
public:
    using SideValues = std::array<float, SideParameterIndices.size()>;

    // Audio thread: the side the play head nears, -1 for none.
    void want (int next) noexcept { wanted.store (next, std::memory_order_relaxed); }

    // Model thread: what came back, or an offer withdrawn that is no longer wanted, to be
    // freed or reused.
    std::unique_ptr<LatheModel> collect() noexcept;
    // The side to prepare a model for, or -1 while none is wanted or one is on offer.
    int sideToPrepare() const noexcept;
    // values: the side's, normalised, that the model was given.
    void offer (LatheEngine::Standby&& standby, int forSide, const SideValues& sideValues) noexcept;

    // Audio thread: the standby on offer, or null; one taken is then left, refused or held.
    LatheEngine::Standby* take() noexcept;
    // The side and values of the offer taken.
    int offeredFor() const noexcept { return offerSide; }
    const SideValues& offeredValues() const noexcept { return offerValues; }
    void leave() noexcept { exchange.leave(); }
    void refuse() noexcept { exchange.giveBack (StandbyExchange::Outcome::refused); }
    // The offer's model plays now; the exchange stays taken until giveBackSpent.
    void hold() noexcept { held = true; }
    bool isHeld() const noexcept { return held; }
    // The model of the tail the held offer replaced, once it plays no more.
    void giveBackSpent (std::unique_ptr<LatheModel> spent) noexcept;

private:
    StandbyExchange exchange;
    std::atomic<int> wanted { -1 };
    int offeredSide = -1; // model thread
    bool held = false;    // audio thread, or any thread under the callback lock while none renders
    LatheEngine::Standby* taken = nullptr; // the exchange's slot, while held
    // Written by the model thread before the exchange's offer publishes it, read by the audio
    // thread after it takes it.
    int offerSide = -1;
    SideValues offerValues {};
};
