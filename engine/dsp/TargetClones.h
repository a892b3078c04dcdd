#pragma once

// Builds a function once per listed instruction set; the loader picks one. The pick runs
// before ThreadSanitizer's runtime is up and crashes an instrumented build, so such a
// build keeps the one default version.
#if defined(__SANITIZE_THREAD__)
    #define GRAVORA_TARGET_CLONES(...)
#else
    #define GRAVORA_TARGET_CLONES(...) __attribute__ ((target_clones (__VA_ARGS__)))
#endif

// As GRAVORA_TARGET_CLONES for code whose every clone must round as the default one does:
// no multiply-add is fused where an instruction set offers it.
#define GRAVORA_EXACT_TARGET_CLONES(...) GRAVORA_TARGET_CLONES (__VA_ARGS__) __attribute__ ((optimize ("fp-contract=off")))

// For code run only where AVX2 and FMA are usable, which fuses a multiply-add only where it
// asks for one by name: the compiler fuses none of its own.
#define GRAVORA_FUSED_TARGET __attribute__ ((target ("avx2,fma"), optimize ("fp-contract=off")))
