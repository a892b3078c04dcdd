#pragma once

// Builds a function once per listed instruction set; the loader picks one. The pick runs
// before ThreadSanitizer's runtime is up and crashes an instrumented build, so such a
// build keeps the one default version, as does clang's (the fuzz build), which wants the
// attribute on every declaration.
#if defined(__SANITIZE_THREAD__) || defined(__clang__)
    #define GRAVORA_TARGET_CLONES(...)
#else
    #define GRAVORA_TARGET_CLONES(...) __attribute__ ((target_clones (__VA_ARGS__)))
#endif

// For code that must round as the default build does: no multiply-add is fused where an
// instruction set offers it.
#define GRAVORA_EXACT_ROUNDING __attribute__ ((optimize ("fp-contract=off")))

// As GRAVORA_TARGET_CLONES, rounding as the default version does.
#define GRAVORA_EXACT_TARGET_CLONES(...) GRAVORA_TARGET_CLONES (__VA_ARGS__) GRAVORA_EXACT_ROUNDING

// One instruction set's version of code whose versions differ in more than the instructions
// (the caller picks the version the processor runs), rounding as the default build does.
#define GRAVORA_EXACT_TARGET(isa) __attribute__ ((target (isa))) GRAVORA_EXACT_ROUNDING

// For code run only where AVX2 and FMA are usable, which fuses a multiply-add only where it
// asks for one by name: the compiler fuses none of its own.
#define GRAVORA_FUSED_TARGET __attribute__ ((target ("avx2,fma"), optimize ("fp-contract=off")))
