/*
 * Turns a pickup type, a disc speed, a sample rate and a seed into the coefficients and start
 * states of the playback filters. update() takes over the requested type: applyType() sets what
 * depends on the type alone, design() what also follows speed and seed, and then the equalisers
 * and coils are put at rest. Within design() one random sequence feeds the resonances first and
 * the crosstalk after them, so the order of the draws is part of a disc's sound. Level matching
 * comes last because it measures the finished resonances.
 */
#include "engine/playback/PickupFilterBank.h"

#include <cmath>

#include "engine/dsp/BiquadDesigns.h"
#include "engine/defects/ClickGenerator.h"
#include "engine/defects/CrackleGenerator.h"
#include "engine/playback/DiscVariation.h"
#include "engine/dsp/PlaybackEqualiser.h"
#include "engine/dsp/Random48.h"
#include "engine/defects/RecordedNoise.h"

namespace
{
constexpr double referenceRpm = 33.333333333333336;
constexpr double outputScale = 1.2732395447351628e-05;
// The same value as the swing of the coil step in MagneticPickup.cpp. The two must stay equal, or
// coilRestState() no longer gives a state at which the coil's output is zero.
constexpr double coilRange = 0.04252577546176272;

// Amplitude ratio, so 20 dB is a factor of 10. The tables below also use it to state the Q of a
// high-pass in dB: 8.5 dB is a Q of about 2.66.
double decibels (double db) { return std::pow (10.0, db / 20.0); }

// Guards the per-type lookups: settingsFor() and resonancesFor() answer an unknown type with the
// values of type 4, and designOutputFilter() indexes its arrays with type - 2.
bool isPickup (int type) { return type >= 2 && type <= 4; }

struct TypeSettings
{
    StylusGeometry geometry;
    double retention[2];
    // coilK scales the groove value into the coil and is divided out of its output again, so a
    // larger value drives the coil further into saturation without raising small signals in
    // proportion. The left channel comes first.
    double coilK[2];
    // Constant added to the coil's tanh term. Its magnitude must stay below coilRange, or the
    // logarithm in coilRestState() has no finite value.
    double coilD[2];
};

TypeSettings settingsFor (int type)
{
    if (type == 2)
        return { { 3.8e-6, 3.8e-6, 2.68700576850888e-6, 0.305, 0.012254376633911046, 17.13296344131566 },
                 { 753.9822368615503, 753.9822368615503 },
                 { 3926.9908169872406, 4833.21946706122 },
                 { -0.01, 0.0095 } };
    if (type == 3)
        return { { 1.0642317380352643e-05, 1.3353064961526408e-05, 6.632939132703586e-6, 0.23, 0.015, 22.0 },
                 { 344.71764683772824, 284.89061722126297 },
                 { 1.0 / (decibels (9.0) * 0.0003183098861837907), 1.0 / (decibels (9.0) * 0.00027056340325622207) },
                 { -0.01, 0.01 } };
    // Null points of the arm at 70.3 mm and 116.6 mm: sum 2 * 0.09345 m, product 0.00819698 m^2.
    return { { 5.938144329896907e-6, 7.674010503658464e-6, 3.6340151560663254e-6, 0.23,
               0.23 - std::sqrt (0.23 * 0.23 - 0.00819698), std::asin (0.09345 / 0.23) * 180.0 / M_PI },
             { 219.36577526037252, 342.75902384433203 },
             { 1.0 / (decibels (14.0) * 0.00016711269024649011), 1.0 / (decibels (14.0) * 0.00023077466748324825) },
             { 0.01, -0.01 } };
}

// The section-by-section inverse, with zero state.
void invert (const StereoBiquadCascade& source, StereoBiquadCascade& inverse)
{
    // Feedback coefficients are added, not subtracted, in this sign convention: H = (b0 + b1/z +
    // b2/z^2) / (1 - a1/z - a2/z^2). Swapping numerator and denominator and dividing by b0 gives
    // the lines below. b0 must not be 0, and the source's zeros must lie inside the unit circle
    // because they become the inverse's poles; a high-pass with its zeros at DC would not qualify.
    inverse.setNumSections (source.getNumSections());
    for (std::size_t i = 0; i < source.sections.size(); ++i)
    {
        const auto& c = source.sections[i].coefficients;
        auto& inv = inverse.sections[i].coefficients;
        inv.b0 = 1.0 / c.b0;
        inv.b1 = -c.a1 / c.b0;
        inv.b2 = -c.a2 / c.b0;
        inv.a1 = -c.b1 / c.b0;
        inv.a2 = -c.b2 / c.b0;
    }
}

// Sections are re-created (zero state) only when the count changes.
template <typename Cascade>
void setCount (Cascade& cascade, int n)
{
    // With an unchanged count the filter histories survive, so new coefficients carry on from the
    // running signal instead of from silence.
    if (cascade.getNumSections() != n)
        cascade.setNumSections (n);
}

enum class Kind
{
    peak,
    highShelf,
    highPass
};

struct Resonance
{
    Kind kind;
    // hz holds at the reference speed; gainDb is not read for a high-pass.
    double hz, q, gainDb;
};

struct ResonanceSet
{
    double spread;
    std::array<Resonance, PickupFilterBank::maxResonanceSections> left;
    int leftCount;
    std::array<Resonance, PickupFilterBank::maxResonanceSections> right;
    int rightCount;
};

const ResonanceSet& resonancesFor (int type)
{
    static const ResonanceSet hifi { 0.01,
                                     { { { Kind::peak, 3200.0, 1.4, -1.0 }, { Kind::peak, 4700.0, 1.4, -1.0 }, { Kind::highShelf, 7000.0, 0.7, 1.5 },
                                         { Kind::highPass, 8.496, decibels (1.5), 0.0 }, { Kind::peak, 15.8, 1.0, -3.0 } } },
                                     5,
                                     { { { Kind::peak, 3200.0, 1.4, -1.0 }, { Kind::peak, 4700.0, 1.4, -1.0 }, { Kind::highShelf, 7000.0, 0.7, 1.5 },
                                         { Kind::highPass, 9.375, decibels (8.5), 0.0 } } },
                                     4 };
    static const ResonanceSet club { 0.025,
                                     { { { Kind::peak, 20000.0, 3.0, 4.0 }, { Kind::highPass, 12.74, decibels (10.0), 0.0 } } },
                                     2,
                                     { { { Kind::peak, 22000.0, 3.0, 7.0 }, { Kind::highPass, 15.08, decibels (9.5), 0.0 } } },
                                     2 };
    static const ResonanceSet midfi { 0.02,
                                      { { { Kind::peak, 16000.0, 2.0, 4.0 }, { Kind::highShelf, 2000.0, 0.7, 0.8 }, { Kind::highPass, 8.2, decibels (11.0), 0.0 } } },
                                      3,
                                      { { { Kind::peak, 18000.0, 3.0, 4.7 }, { Kind::highShelf, 2000.0, 0.7, 0.8 }, { Kind::highPass, 9.4, decibels (12.2), 0.0 } } },
                                      3 };
    return type == 2 ? hifi : (type == 3 ? club : midfi);
}

// Frequency, Q and (where the kind has one) gain each varied by the disc's seed.
BiquadCoefficients variedSection (const Resonance& r, double s, double fs, double spread, Random48& random)
{
    // The deviation is relative, so a gain varies in proportion to its dB value and a gain of 0 dB
    // would stay 0.
    auto vary = [&] (double p) { return p * (1.0 + drawVariation (random) * spread); };
    const double hz = vary (r.hz * s);
    const double q = vary (r.q);
    // Returns before the gain is drawn: a high-pass takes two variations, the other kinds three.
    // The hifi set thus takes 14 for the left and 11 for the right, and adding or reordering
    // sections shifts each value drawn after them, the crosstalk included.
    if (r.kind == Kind::highPass)
        return BiquadDesign::highPass (hz / fs, q);
    const double amplitude = BiquadDesign::shelfAmplitude (vary (r.gainDb));
    // These two designs take twice the Q, where highPass takes the Q itself.
    return r.kind == Kind::peak ? BiquadDesign::peak (hz / fs, amplitude, 2.0 * q)
                                : BiquadDesign::highShelf (hz / fs, amplitude, 2.0 * q);
}

void designVaried (BiquadCascade& cascade, const std::array<Resonance, PickupFilterBank::maxResonanceSections>& sections, int count, double s, double fs, double spread, Random48& random)
{
    setCount (cascade, count);
    for (int i = 0; i < count; ++i)
        cascade.sections[(std::size_t) i].coefficients = variedSection (sections[(std::size_t) i], s, fs, spread, random);
}
} // namespace

PickupFilterBank::PickupFilterBank()
{
    // The largest counts of any pickup, so that a pickup change on the audio thread never
    // allocates.
    toneCascade.sections.reserve (4);
    resonanceL.sections.reserve (maxResonanceSections);
    resonanceR.sections.reserve (maxResonanceSections);
    interpolator.design (halfBandTapCount, 2.0);
    decimator.design (halfBandTapCount, 1.0);
}

void PickupFilterBank::connectGenerators (CrackleGenerator& crackleL, CrackleGenerator& crackleR, ClickGenerator& clicksL, ClickGenerator& clicksR)
{
    // Keeps pointers, so the generators must outlive their use here. They learn the pickup type at
    // the next design(), not now.
    crackle = { &crackleL, &crackleR };
    clicks = { &clicksL, &clicksR };
}

double PickupFilterBank::speedFactor() const
{
    // Corner frequencies rise with the square root of the speed: 45 rpm gives about 1.162, which
    // moves a corner from 8000 Hz to about 9295 Hz.
    return std::sqrt (rpm / referenceRpm);
}

double PickupFilterBank::coilRestState (double d)
{
    // Solves the coil step for zero output at zero input: d + coilRange * tanh(...) = 0 gives the
    // logarithm, and completing the square in the state gives the root. 0.80098 is the parabola's
    // vertex and 0.64157 its square. With d = 0 the state is 0 up to rounding; with d = -0.01 it
    // is about -0.0103. Starting elsewhere would make the coil drift towards this state audibly as
    // an offset.
    return std::sqrt (0.6415695886197617 - std::log10 ((coilRange - d) / (d + coilRange)) / 12.75) - 0.8009803921568628;
}

void PickupFilterBank::update()
{
    const int type = requestedPickup;
    // For a type outside the range the geometry, coils and equalisers keep their former settings.
    if (isPickup (type))
        applyType (type);
    designedType = type;
    design();
    // The inverse undoes the equaliser only if both start from matching histories, so the two are
    // cleared together.
    eqCascade.clearState();
    eqInverse.clearState();
    recomputeRequested = { true, true };
    // Needs the d that applyType() has just set.
    for (auto& coil : coils)
        coil.state = coilRestState (coil.d);
}

void PickupFilterBank::applyType (int type)
{
    const auto settings = settingsFor (type);
    tracer.setGeometry (settings.geometry);
    tracer.setRetentionAccel (settings.retention[0], settings.retention[1]);
    for (std::size_t ch = 0; ch < 2; ++ch)
    {
        coils[ch].k = settings.coilK[ch];
        coils[ch].d = settings.coilD[ch];
    }
    designEqualiser (type);
}

void PickupFilterBank::designEqualiser (int type)
{
    using namespace BiquadDesign;
    BiquadCoefficients presence;
    if (type == 2)
        presence = withGain (lowShelf (650.0 / sampleRate, shelfAmplitude (-17.0), 1.2), decibels (-10.0));
    else if (type == 3)
        presence = lowShelf (300.0 / sampleRate, shelfAmplitude (-16.0), 1.4);
    else
        presence = withGain (lowShelf (700.0 / sampleRate, shelfAmplitude (-40.0), 1.0), decibels (15.0));
    // The inverse takes back both sections, gain included. The equaliser therefore decides how
    // hard each frequency drives the coils, while a coil that passes its input unchanged leaves
    // the overall response flat.
    eqCascade.sections[0].coefficients = presence;
    eqCascade.sections[1].coefficients = lowShelf (100.0 / sampleRate, shelfAmplitude (-12.0), 1.0);
    invert (eqCascade, eqInverse);
}

void PickupFilterBank::design()
{
    if (isPickup (designedType))
    {
        designOutputFilter();
        designToneCascade();
        loadNoiseTables();
        designNoiseEq();
    }
    for (auto* generator : crackle)
        if (generator != nullptr)
            generator->pickupType = designedType;
    for (auto* generator : clicks)
        if (generator != nullptr)
            generator->pickupType = designedType;

    stylusFilter.pickupType = designedType;
    stylusFilter.sampleRate = sampleRate;
    stylusFilter.rpm = rpm;
    stylusFilter.design();

    // Seeded afresh on each design, so a change of speed or rate moves the frequencies but keeps
    // the disc's own deviations.
    Random48 random ((std::int64_t) seed + 13);
    if (isPickup (designedType))
        designResonances (random);
    // Runs for other types too; without the resonance draws before it, it starts at the head of
    // the sequence.
    designCrosstalk (random);
    normaliseLevel();
}

void PickupFilterBank::designOutputFilter()
{
    static constexpr double cornerHz[] = { 8000.0, 5000.0, 6000.0 };
    static constexpr double gainDb[] = { 0.0, 2.6, 2.0 };
    // Types 2, 3 and 4 map to 0, 1 and 2; design() calls this for those types alone.
    const auto i = (std::size_t) (designedType - 2);
    outputFilter.coefficients = BiquadDesign::withGain (BiquadDesign::butterworthLowPass (cornerHz[i] * speedFactor() / sampleRate),
                                                        decibels (gainDb[i]) * outputScale);
}

void PickupFilterBank::designToneCascade()
{
    using namespace BiquadDesign;
    const double s = speedFactor();
    auto at = [&] (double hz) { return hz * s / sampleRate; };
    // A reference to the vector itself, so it stays valid when setCount() changes the number of
    // sections. Going between types 3 and 4 keeps the count at 4 and with it the histories.
    auto& t = toneCascade.sections;
    if (designedType == 2)
    {
        setCount (toneCascade, 3);
        t[0].coefficients = lowShelf (at (165.0), shelfAmplitude (18.0), 1.6);
        t[1].coefficients = highShelf (at (14500.0), shelfAmplitude (-10.0), 1.0);
        t[2].coefficients = peak (at (350.0), shelfAmplitude (5.0), 1.0);
    }
    else if (designedType == 3)
    {
        setCount (toneCascade, 4);
        t[0].coefficients = lowShelf (at (165.0), shelfAmplitude (18.0), 1.6);
        t[1].coefficients = highShelf (at (9000.0), shelfAmplitude (-7.0), 1.0);
        t[2].coefficients = peak (at (350.0), shelfAmplitude (5.0), 1.0);
        t[3].coefficients = peak (at (713.0), shelfAmplitude (8.6), 1.0);
    }
    else
    {
        setCount (toneCascade, 4);
        t[0].coefficients = highShelf (at (3905.0), shelfAmplitude (-3.4), 1.0);
        t[1].coefficients = peak (at (17200.0), shelfAmplitude (-7.4), 3.56);
        t[2].coefficients = lowShelf (at (212.0), shelfAmplitude (-6.1), 1.4);
        t[3].coefficients = withGain (peak (at (123.0), shelfAmplitude (6.9), 0.54), decibels (3.0));
    }
}

void PickupFilterBank::loadNoiseTables()
{
    const double levelDb = designedType == 2 ? -25.0 : -30.0;
    const double scale = decibels (levelDb) * std::pow (2.0, -15.0) * 10.0 * outputScale;
    // The tables turn with the disc, so their rate is proportional to the speed and not to its
    // square root: 2000 points per second at the reference speed, 2700 at 45 rpm.
    const double pointsPerSecond = 2000.0 * rpm / referenceRpm;
    int table = 0;
    for (auto* noise : { &noiseTableA, &noiseTableB })
    {
        const auto recorded = recordedNoise (designedType, table++);
        noise->sampleRate = sampleRate;
        noise->load (recorded.values, recorded.count, scale, pointsPerSecond);
    }
}

void PickupFilterBank::designNoiseEq()
{
    // With a spread of 0 the curve is the nominal one, the same for every disc.
    designPlaybackEq (noiseEq, 2, 0, sampleRate, 0.0);
    const double levelDb = designedType == 2 ? -55.0 : -54.4;
    noiseEq.coefficients = BiquadDesign::withGain (noiseEq.coefficients, decibels (levelDb) * outputScale);
}

void PickupFilterBank::designResonances (Random48& random)
{
    const auto& set = resonancesFor (designedType);
    const double s = speedFactor();
    // Left before right: both draw from the same sequence, so swapping the lines would change both
    // channels.
    designVaried (resonanceL, set.left, set.leftCount, s, sampleRate, set.spread, random);
    designVaried (resonanceR, set.right, set.rightCount, s, sampleRate, set.spread, random);
}

// Two angles drawn about 45 degrees between bounds that keep the channel separation no
// better than a.
void PickupFilterBank::designCrosstalk (Random48& random)
{
    const double a = designedType == 2 ? decibels (-25.0) : designedType == 3 ? decibels (-23.0) : designedType == 4 ? decibels (-22.0) : 0.0;
    const double e = std::sqrt (2.0 - a * a);
    // f and b are the angles at which sin and cos differ by a, lying evenly about 45 degrees. For
    // type 2, a is about 0.056 and the bounds are about 42.7 and 47.3 degrees. With a = 0 both
    // bounds meet at 45 degrees and the draws have no effect.
    const double f = M_PI - 2.0 * std::atan ((e + 1.0) / (1.0 - a));
    const double b = 2.0 * std::atan ((e - 1.0) / (1.0 - a));
    const double theta1 = f + random.nextUnit() * (b - f);
    // The draw is mirrored: a draw of 0 puts theta1 at f but theta2 at b.
    const double theta2 = f + (1.0 - random.nextUnit()) * (b - f);
    crosstalk = { std::sin (theta1), std::cos (theta1), std::sin (theta2), std::cos (theta2) };
}

// Every unit plays its weighted noise at the same level, whatever its resonances.
void PickupFilterBank::normaliseLevel()
{
    // Measured on the left cascade alone and applied to both, so the right keeps its level
    // relative to the left. If the left measures twice the reference, both are halved.
    const double g = weighting.weightedLevel (resonanceL, sampleRate) / weighting.reference;
    // A cascade that passes nothing would otherwise give an infinite gain.
    const double gain = g == 0.0 ? 1.0 : 1.0 / g;
    for (auto* cascade : { &resonanceL, &resonanceR })
        if (! cascade->sections.empty())
            cascade->sections.back().coefficients = BiquadDesign::withGain (cascade->sections.back().coefficients, gain);
}
