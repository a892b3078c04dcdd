#pragma once

#include <atomic>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

// The rings a recording has let go of while readers may still be copying from them, with
// no lock between the two sides: a reader counts itself in for one copy, and a ring let
// go is released once no reader is counted, at the latest on a later release(). Whoever
// lets a ring go never waits for a reader. The callers of retire() and release()
// serialise among themselves.
//
// A reader, once counted in, checks that the ring it means to copy is still the one in
// use, by a sequentially consistent load of a count that whoever swaps rings bumps with a
// sequentially consistent store before retiring the old one: either the reader sees the
// bump, or retire() sees the reader, and a ring the reader finds in use stays allocated
// until its Reading ends.
template <typename Ptr>
class RetiredRings
{
public:
    class Reading
    {
    public:
        explicit Reading (RetiredRings& owner) noexcept : rings (owner)
        {
            rings.readers.fetch_add (1, std::memory_order_seq_cst);
        }
        ~Reading() { rings.readers.fetch_sub (1, std::memory_order_seq_cst); }
        Reading (const Reading&) = delete;
        Reading& operator= (const Reading&) = delete;

    private:
        RetiredRings& rings;
    };

    // Room for this many rings held at once before holding one more allocates.
    explicit RetiredRings (std::size_t expected) { held.reserve (expected); }

    // After the swap that let the ring go: releases it, or holds it while a reader counts.
    void retire (Ptr ring)
    {
        if (ring != nullptr)
            held.push_back (std::move (ring));
        release();
    }

    // The same, leaving the release to the next release(): its caller frees nothing.
    void hold (Ptr ring)
    {
        if (ring != nullptr)
            held.push_back (std::move (ring));
    }

    // Releases the rings held when no reader is counted.
    void release()
    {
        if (readers.load (std::memory_order_seq_cst) == 0)
            held.clear();
    }

    // The same, but hands the rings to into, whose owner frees them outside its locks
    // (freeing a ring unmaps many pages, which takes a while).
    void release (std::vector<Ptr>& into)
    {
        if (readers.load (std::memory_order_seq_cst) != 0)
            return;
        std::move (held.begin(), held.end(), std::back_inserter (into));
        held.clear();
    }

private:
    std::atomic<int> readers { 0 };
    std::vector<Ptr> held;
};
