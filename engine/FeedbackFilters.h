#pragma once

#include "engine/BiquadCascade.h"
#include "engine/BiquadDesigns.h"
#include "engine/BiquadSection.h"
#include "engine/FirstOrderFilter.h"
#include "engine/StereoBiquadSection.h"

#include <array>
#include <cstdint>

// The fixed filters that turn the drive into the cutter head's feedback signal ("Lathe:
// Feedbk"). Each channel's sections are varied a little by the disc seed, so the two
// channels differ while the same seed always gives the same feedback.
class FeedbackFilters
{
public:
    // Designs every section for the oversampled rate fs; section state is kept.
    void prepare (std::int32_t seed, double fs);

    void clearState() noexcept;

    std::array<BiquadSection, 2> variedEncode, variedDecode;
    std::array<BiquadCascade, 2> feedbackCascade { BiquadCascade (3), BiquadCascade (3) };
    std::array<FirstOrderCoefficients, 2> feedbackHighPassA, feedbackHighPassB;
    std::array<FirstOrderState, 2> highPassStateA, highPassStateB;
    double feedbackGainA = 1.0, feedbackGainB = 1.0, feedbackGainLimit = 1.0;
    StereoBiquadSection feedbackShelf;
    FirstOrderCoefficients feedbackLowPass;
    std::array<FirstOrderState, 2> lowPassState;
    StereoBiquadSection feedbackShelfBoost, feedbackShelfCut;
};
