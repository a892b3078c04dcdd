#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Sample-vector primitives the DSP code uses for scaling, subtracting and clearing.
namespace platform::vec
{
inline void scale (double* dst, const double* src, double factor, int n) noexcept
{
    juce::FloatVectorOperations::multiply (dst, src, factor, n);
}

inline void scale (float* dst, const float* src, float factor, int n) noexcept
{
    juce::FloatVectorOperations::multiply (dst, src, factor, n);
}

// dst = a - b
inline void subtract (double* dst, const double* a, const double* b, int n) noexcept
{
    juce::FloatVectorOperations::subtract (dst, a, b, n);
}

inline void clear (double* dst, int n) noexcept
{
    juce::FloatVectorOperations::clear (dst, n);
}

inline void clear (float* dst, int n) noexcept
{
    juce::FloatVectorOperations::clear (dst, n);
}
} // namespace platform::vec
