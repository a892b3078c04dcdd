#pragma once

#include <atomic>
#include <cstdint>

#include <juce_core/juce_core.h>

// One vertex layout per kind of mesh; the shaders' attribute sets read exactly these.
struct StandardVertex
{
    float position[3];
    float normal[3];
};
struct CoarseVertex
{
    float position[3];
    float discEDV[4]; // excursion, groove width, velocity, land
};
struct TexturedVertex
{
    float position[3];
    float normal[3];
    float uv[2];
};
static_assert (sizeof (StandardVertex) == 24 && sizeof (CoarseVertex) == 28 && sizeof (TexturedVertex) == 32);

// The vertices and indices of one build; fresh while it holds content not yet uploaded.
template <typename Vertex>
struct ArrayPair
{
    juce::Array<Vertex> vertices;
    juce::Array<std::uint32_t> indices;
    bool fresh = false;

    void release()
    {
        vertices.clear();
        indices.clear();
    }
};

// Carries builds from one builder thread to one drawing thread through three pairs: the
// builder owns the write pair, the drawing thread the drawn pair, and the two swap their
// own pair with the pending slot by one atomic exchange, so neither waits for the other.
// A build published but not yet taken is replaced by the next one.
template <typename Vertex>
class MeshHandOver
{
public:
    // Builder side.
    ArrayPair<Vertex>& writePair() noexcept { return *write; }

    void publish() noexcept
    {
        write->fresh = true;
        write = pending.exchange (write, std::memory_order_acq_rel);
    }

    // Drawing side: the newest build when one arrived since the last take, else null.
    ArrayPair<Vertex>* take() noexcept
    {
        drawn->fresh = false;
        drawn = pending.exchange (drawn, std::memory_order_acq_rel);
        return drawn->fresh ? drawn : nullptr;
    }

private:
    ArrayPair<Vertex> pairs[3];
    ArrayPair<Vertex>* write = &pairs[0];
    std::atomic<ArrayPair<Vertex>*> pending { &pairs[1] };
    ArrayPair<Vertex>* drawn = &pairs[2];
};
