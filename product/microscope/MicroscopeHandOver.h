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

// The vertices and indices of one build.
template <typename Vertex>
struct ArrayPair
{
    juce::Array<Vertex> vertices;
    juce::Array<std::uint32_t> indices;

    void release()
    {
        vertices.clear();
        indices.clear();
    }
};

// Carries builds from one builder thread to one drawing thread through three pairs: the
// builder owns the write pair, the drawing thread the drawn pair, and the two swap their
// own pair with the pending slot by one atomic exchange, so neither waits for the other.
// A build published but not yet taken is replaced by the next one. The drawn pair keeps
// its build until a newer one is taken, so a new context can upload it again.
template <typename Vertex>
class MeshHandOver
{
public:
    // Builder side.
    ArrayPair<Vertex>& writePair() noexcept { return *write; }

    void publish() noexcept { write = pairAt (pending.exchange (slotOf (write) | freshBit, std::memory_order_acq_rel)); }

    // Drawing side: the newest build when one arrived since the last take, else null. The
    // build drawn before is emptied as it goes back to the builder.
    ArrayPair<Vertex>* take() noexcept
    {
        // Only this side clears the fresh bit, so a fresh slot seen here stays fresh.
        if ((pending.load (std::memory_order_acquire) & freshBit) == 0)
            return nullptr;
        drawn->release();
        drawn = pairAt (pending.exchange (slotOf (drawn), std::memory_order_acq_rel));
        return drawn;
    }

    // Drawing side: the build taken last (empty before the first).
    const ArrayPair<Vertex>& drawnPair() const noexcept { return *drawn; }

private:
    static constexpr std::uintptr_t freshBit = 1;
    static std::uintptr_t slotOf (ArrayPair<Vertex>* pair) noexcept { return reinterpret_cast<std::uintptr_t> (pair); }
    static ArrayPair<Vertex>* pairAt (std::uintptr_t slot) noexcept { return reinterpret_cast<ArrayPair<Vertex>*> (slot & ~freshBit); }

    ArrayPair<Vertex> pairs[3];
    ArrayPair<Vertex>* write = &pairs[0];
    std::atomic<std::uintptr_t> pending { slotOf (&pairs[1]) };
    ArrayPair<Vertex>* drawn = &pairs[2];
};
