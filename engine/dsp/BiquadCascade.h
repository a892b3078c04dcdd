/*
 * Runs each sample through the sections in order, one section's output feeding the next; the block
 * form works in place.
 */
#pragma once

#include "engine/dsp/BiquadSection.h"
#include "engine/dsp/SectionCascade.h"

// Mono cascade of direct form I sections.
class BiquadCascade : public SectionCascade<BiquadSection>
{
public:
    using SectionCascade::SectionCascade;

    double process (double x) noexcept
    {
        for (auto& s : sections)
            x = s.process (x);
        return x;
    }

    void process (double* samples, int count) noexcept
    {
        // A count of 0 or less leaves samples and histories untouched.
        for (int i = 0; i < count; ++i)
            samples[i] = process (samples[i]);
    }
};
