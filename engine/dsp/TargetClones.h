#pragma once

// Builds a function once per listed instruction set; the loader picks one. The pick runs
// before ThreadSanitizer's runtime is up and crashes an instrumented build, so such a
// build keeps the one default version.
#if defined(__SANITIZE_THREAD__)
    #define GRAVORA_TARGET_CLONES(...)
#else
    #define GRAVORA_TARGET_CLONES(...) __attribute__ ((target_clones (__VA_ARGS__)))
#endif
