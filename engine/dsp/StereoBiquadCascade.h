/*
 * Runs stereo frames in place through the inherited sections; the block version calls the
 * single-frame one, and section state carries on from frame to frame.
 */
#pragma once

#include "engine/dsp/SectionCascade.h"
#include "engine/dsp/StereoBiquadSection.h"

// Stereo cascade: both channels share each section's coefficients.
class StereoBiquadCascade : public SectionCascade<StereoBiquadSection>
{
public:
    using SectionCascade::SectionCascade;

    void process (StereoFrame& frame) noexcept
    {
        for (auto& s : sections)
            s.process (frame);
    }

    void process (StereoFrame* frames, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            process (frames[i]);
    }
};
