#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "framework/core/TripleBuffer.h"
#include "product/processor/ProductParameters.h"

// The automatic side switch as a render call in real time makes it, without allocating or
// locking: the message thread prepares every side's span and side settings ahead of time and
// hands them over; the audio thread switches from them and hands back what the message
// thread must finish (the side it left with that side's live settings). One switch is
// finished before the audio thread makes the next, so the sides it reads always hold the
// settings the last switch stored.
class SideSwitchHandOver
{
public:
    static constexpr int maximumSides = 26;

    struct Side
    {
        double begin = 0.0, end = 0.0; // seconds on the host timeline
        std::array<float, SideParameterIndices.size()> values {}; // normalised, in SideParameterIndices order
        double lookAheadRpm = 0.0; // the disc speed while it cuts at variable pitch, else 0
    };

    struct Sides
    {
        int count = 0; // 0: no explicit sides, nothing to switch
        std::array<Side, maximumSides> sides {};
        std::uint32_t finishedSwitches = 0; // switches finished when these were prepared

        // The slowest lookAheadRpm of every side but live (the one the live parameters hold),
        // side left taken at leftRpm instead; 0 when none of them cuts at variable pitch.
        double slowestLookAheadRpm (int live, int left = -1, double leftRpm = 0.0) const noexcept;
    };

    // The slower of two look-ahead speeds, 0 standing for none.
    static double slowerLookAheadRpm (double a, double b) noexcept { return a > 0.0 && (b <= 0.0 || a < b) ? a : b; }

    struct Switch
    {
        int from = -1, to = -1;
        std::array<float, SideParameterIndices.size()> leftValues {}; // the side left, as it was played
        bool valuesChanged = false;
    };

    // Whoever writes the sides (under the audio callback lock, which serialises them): the
    // slot to fill, then publish() it with the switches finished so far.
    Sides& prepare() noexcept { return prepared.back(); }
    void publish() noexcept;

    // Audio thread: the newest sides, and whether a switch may be made from them (none is
    // waiting to be finished and they include the last one finished).
    const Sides& read() noexcept { return prepared.read(); }
    bool maySwitch (const Sides& sides) const noexcept { return sides.finishedSwitches == made.load (std::memory_order_acquire); }
    // Audio thread, when maySwitch: the record to fill, then markMade() hands it over.
    Switch& record() noexcept { return pending; }
    void markMade() noexcept { made.fetch_add (1, std::memory_order_release); }

    // The finishing thread, under the audio callback lock as well: the switch waiting to be
    // finished, if any; markFinished() after its work.
    const Switch* takeMade() const noexcept { return isSwitchWaiting() ? &pending : nullptr; }
    void markFinished() noexcept { finished = made.load (std::memory_order_acquire); }

    // Any thread, for whoever watches for switches to finish: whether the sides last
    // published can be switched between at all (two or more), and whether a switch waits.
    bool hasSidesToSwitch() const noexcept { return switchable.load (std::memory_order_relaxed); }
    bool isSwitchWaiting() const noexcept { return made.load (std::memory_order_acquire) != finished.load(); }

private:
    TripleBuffer<Sides> prepared;
    Switch pending;
    std::atomic<std::uint32_t> made { 0 };
    std::atomic<std::uint32_t> finished { 0 }; // written under the audio callback lock
    std::atomic<bool> switchable { false };
};
