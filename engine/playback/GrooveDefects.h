#pragma once

#include "engine/defects/ClickGenerator.h"
#include "engine/defects/CrackleGenerator.h"
#include "engine/defects/DefectRandom.h"
#include "engine/dsp/StereoBiquadCascade.h"
#include "engine/dsp/StereoBiquadSection.h"
#include "engine/dsp/StereoFrame.h"
#include "engine/defects/WearModel.h"

class PickupFilterBank;

// What a played disc adds to the groove under the stylus: wear of each wall, dust (crackle
// and clicks) and surface noise.
class GrooveDefects
{
public:
    // The mean of three uniform draws in [-1, 1) has a variance of 1/9: this amplitude
    // gives the generated surface noise unit power before its filter.
    static constexpr double noiseAmplitude = 3.0;

    GrooveDefects (CrackleGenerator& left, CrackleGenerator& right, ClickGenerator& leftClicks, ClickGenerator& rightClicks);

    // Generators and the wear model for the oversampled rate fs.
    void prepare (double fs);
    void reset() noexcept;

    // The defect filters follow the pickup: dust through its output low-pass, noise
    // through its noise equaliser (both scale audio to groove metres) and their sum
    // through its tone cascade. Called after every design of the bank.
    void followPickup (const PickupFilterBank& bank) noexcept;

    // Adds wear, dust and noise to the contact point of every frame not marked plain and
    // returns the wear and the sum of dust and noise.
    void process (StereoFrame* contact, const double* halfWidth, const double* radius, const bool* plain, int n,
                  StereoFrame* worn, StereoFrame* noise) noexcept;

    bool wearActive = true, dustActive = false, noiseActive = false;
    double dustGain = 1.0, noiseGain = 1.0; // linear
    WearModel wear;

private:
    void addSteady (StereoFrame* contact, const bool* plain, const StereoFrame* worn, StereoFrame output, int n,
                    StereoFrame* noise) const noexcept;
    StereoFrame dust (double halfWidth, double radius) noexcept;
    StereoFrame surfaceNoise() noexcept;

    CrackleGenerator &crackleL, &crackleR;
    ClickGenerator &clicksL, &clicksR;
    StereoBiquadSection dustFilter, noiseFilter;
    StereoBiquadCascade defectFilter { 4 };
    DefectRandom noiseState;
};
