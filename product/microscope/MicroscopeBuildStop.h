#pragma once

#include <cstddef>
#include <functional>

// Asked between chunks of a long mesh build or groove read, so that a builder told to stop
// (the view closing) ends within a frame rather than at the end of a side's build.
struct MicroscopeBuildStop
{
    // About a millisecond of building.
    static constexpr std::size_t chunkPoints = 16384;

    std::function<bool()> requested;

    bool now() const { return requested && requested(); }
    // Whether to stop at step i of a walk: asked at the start of every chunk after the first.
    bool at (std::size_t i) const { return i > 0 && i % chunkPoints == 0 && now(); }
};
