#pragma once

#include <array>
#include <cstdint>

#include "engine/dsp/BiquadCascade.h"
#include "engine/dsp/BiquadSection.h"
#include "engine/dsp/HalfBandFilter.h"
#include "engine/defects/NoiseTable.h"
#include "engine/playback/NoiseWeighting.h"
#include "engine/dsp/StereoBiquadCascade.h"
#include "engine/playback/StylusFilter.h"
#include "engine/playback/StylusTracer.h"

class ClickGenerator;
class CrackleGenerator;
class Random48;

// The playback pickup of the model for the pickup types 2 (Hifi), 3 (Club) and 4 (Midfi):
// arm and tip geometry of the tracer, the tip filter, the tonal equaliser and its
// inverse, tone and output filters, seeded per-unit resonances, recorded surface noise,
// coil constants and channel crosstalk. Frequencies scale with the square root of the
// disc speed. Designing happens between blocks and allocates nothing once constructed.
class PickupFilterBank
{
public:
    // Per channel: the magnetic coil's gain, bias, integrator state and rate.
    struct Coil
    {
        double k = 0.0;
        double d = 0.0;
        double state = 0.0;
        double rate = 0.0;
    };

    // The channel matrix: angles about 45 degrees whose spread sets the separation.
    struct Crosstalk
    {
        double sin1 = 0.0, cos1 = 0.0, sin2 = 0.0, cos2 = 0.0;
    };

    PickupFilterBank();

    // Applies requestedPickup (2, 3 or 4; other values skip the type-specific geometry and
    // equaliser) and designs.
    void update();

    // Recomputes every speed- and seed-dependent filter from designedType, sampleRate,
    // rpm and seed.
    void design();

    // The crackle and click generators whose pickup type the design sets.
    void connectGenerators (CrackleGenerator& crackleL, CrackleGenerator& crackleR, ClickGenerator& clicksL, ClickGenerator& clicksR);

    // Frequencies scale with sqrt (rpm / 33 1/3).
    double speedFactor() const;

    // The integrator state at rest of a coil with bias d.
    static double coilRestState (double d);

    static constexpr int halfBandTapCount = 25;
    HalfBandFilter interpolator; // gain 2: the zero-stuffed samples keep unit gain
    HalfBandFilter decimator;

    StylusTracer tracer; // both tips: the left one on wall side 0, the right one on wall side 1

    // The tonal equaliser (presence and low shelf) and its inverse; the coils run between
    // them.
    static constexpr int equaliserSections = 2;
    StereoBiquadCascade eqCascade { equaliserSections };
    StereoBiquadCascade eqInverse { equaliserSections };

    std::array<Coil, 2> coils;

    StylusFilter stylusFilter;

    // The seeded resonances of the two channels, at most this many sections each.
    static constexpr int maxResonanceSections = 5;
    BiquadCascade resonanceL;
    BiquadCascade resonanceR;

    Crosstalk crosstalk;

    const NoiseWeighting& weighting = NoiseWeighting::shared();

    NoiseTable noiseTableA;
    NoiseTable noiseTableB;

    BiquadSection noiseEq;
    BiquadSection outputFilter;
    StereoBiquadCascade toneCascade;

    int designedType = 0;
    double sampleRate = 0.0;
    double rpm = 33.333333333333336;
    std::int32_t seed = 0;

    int requestedPickup = 2;

    // Set per channel by every update: the chain recomputes its per-channel state.
    std::array<bool, 2> recomputeRequested { false, false };

private:
    void applyType (int type);
    void designEqualiser (int type);
    void designOutputFilter();
    void designToneCascade();
    void loadNoiseTables();
    void designNoiseEq();
    void designResonances (Random48& random);
    void designCrosstalk (Random48& random);
    void normaliseLevel();

    std::array<CrackleGenerator*, 2> crackle { nullptr, nullptr };
    std::array<ClickGenerator*, 2> clicks { nullptr, nullptr };
};
