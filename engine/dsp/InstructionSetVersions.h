#pragma once

#include "engine/dsp/TargetClones.h"

#include <type_traits>

// The instruction sets exact code has versions for. The AVX-512 versions are built for the
// x86-64-v4 level, which adds the instructions on four lanes of AVX-512 some of them use.
enum class InstructionSet
{
    baseline, // first: a call made before the processor is asked, at load, runs the baseline
    avx2,
    avx512
};

template <InstructionSet set>
using InstructionSetTag = std::integral_constant<InstructionSet, set>;

namespace instructionSetVersions
{
// Asked once, at load.
inline const InstructionSet running = [] {
    __builtin_cpu_init();
#if defined(__clang__)
    // clang (the fuzz build) does not know the level by name: its AVX-512 subsets.
    if (__builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512bw") && __builtin_cpu_supports ("avx512cd")
        && __builtin_cpu_supports ("avx512dq") && __builtin_cpu_supports ("avx512vl"))
#else
    if (__builtin_cpu_supports ("x86-64-v4"))
#endif
        return InstructionSet::avx512;
    return __builtin_cpu_supports ("avx2") ? InstructionSet::avx2 : InstructionSet::baseline;
}();

template <typename Body, typename... Args>
GRAVORA_EXACT_TARGET ("arch=x86-64-v4") void runAvx512 (Body body, Args... args) noexcept
{
    body (InstructionSetTag<InstructionSet::avx512> {}, args...);
}

template <typename Body, typename... Args>
GRAVORA_EXACT_TARGET ("avx2") void runAvx2 (Body body, Args... args) noexcept
{
    body (InstructionSetTag<InstructionSet::avx2> {}, args...);
}

template <typename Body, typename... Args>
GRAVORA_EXACT_ROUNDING void runBaseline (Body body, Args... args) noexcept
{
    body (InstructionSetTag<InstructionSet::baseline> {}, args...);
}
} // namespace instructionSetVersions

// Runs body (its InstructionSetTag, args...) in the version for the instruction set the
// processor runs; body is a generic lambda marked always_inline. Each version is built for
// its set and holds only its own path, where a test for the set inside a function cloned per
// set (GRAVORA_TARGET_CLONES) leaves every clone holding every path. Every version rounds as
// the default build does: no multiply-add is fused. The arguments are handed on by value, in
// registers: a body that captures no more than this costs the call no loads.
template <typename Body, typename... Args>
inline void runForInstructionSet (Body body, Args... args) noexcept
{
    using namespace instructionSetVersions;
    switch (running)
    {
        case InstructionSet::avx512: runAvx512 (body, args...); break;
        case InstructionSet::avx2: runAvx2 (body, args...); break;
        case InstructionSet::baseline: runBaseline (body, args...); break;
    }
}
