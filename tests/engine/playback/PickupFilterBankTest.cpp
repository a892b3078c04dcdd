/*
 * Designs whole filter banks, mainly for pickup types 2, 3 and 4, and checks them by numbers:
 * filter gains, tracer geometry, crosstalk angles, coil rest states and noise tables. Inputs are
 * written as plain fields, update() designs from them, and the tests read the finished values back
 * instead of playing audio. Some tests change requestedPickup on a living bank and call update()
 * again, which covers unknown types, connected generators and allocation.
 */
#include <cmath>
#include <complex>

#include <gtest/gtest.h>

#include "engine/defects/ClickGenerator.h"
#include "engine/defects/CrackleGenerator.h"
#include "engine/playback/PickupFilterBank.h"
#include "support/RealtimeGuard.h"

namespace
{
constexpr double fs = 192000.0;

// The constructor fills rate, speed and seed before update(), since the design depends on them;
// set afterwards, they would leave filters made for the old values.
struct Bank : PickupFilterBank
{
    explicit Bank (int type, double speed = 33.333333333333336, std::int32_t discSeed = 1234)
    {
        sampleRate = fs;
        rpm = speed;
        seed = discSeed;
        tracer.prepare (fs);
        requestedPickup = type;
        update();
    }
};

// Lays out five coefficients per section in section order, so comparing two vectors also compares
// the number of sections.
template <typename Cascade>
std::vector<double> coefficientsOf (const Cascade& cascade)
{
    std::vector<double> out;
    for (const auto& s : cascade.sections)
        out.insert (out.end(), { s.coefficients.b0, s.coefficients.b1, s.coefficients.b2, s.coefficients.a1, s.coefficients.a2 });
    return out;
}

// One silent pair of walls at radius r: the tracer's angle and profile follow r.
void traceSilence (StylusTracer& tracer, double r)
{
    StereoFrame walls;
    tracer.process (&walls, &r, &walls, 1);
}

double magnitude (const BiquadCoefficients& c, double hz)
{
    // responseAt takes the frequency as a fraction of the rate: 8000 Hz at 192000 is 1/24.
    return std::abs (Biquad::responseAt (c, hz / fs));
}

template <typename Cascade>
double cascadeMagnitude (const Cascade& cascade, double hz)
{
    double m = 1.0;
    // Sections run in series, so their gains multiply.
    for (const auto& s : cascade.sections)
        m *= magnitude (s.coefficients, hz);
    return m;
}

// Where the output low-pass falls 3 dB below its gain at DC.
double outputCorner (const PickupFilterBank& bank)
{
    const double target = magnitude (bank.outputFilter.coefficients, 0.0) * std::sqrt (0.5);
    double lo = 10.0, hi = 0.49 * fs;
    // Bisection that keeps lo where the gain is above the target and hi where it is not. It relies
    // on the response falling through the target once; a hundred halvings shrink the 94 kHz range
    // to the limit of a double.
    for (int i = 0; i < 100; ++i)
    {
        const double mid = 0.5 * (lo + hi);
        (magnitude (bank.outputFilter.coefficients, mid) > target ? lo : hi) = mid;
    }
    return lo;
}
} // namespace

TEST (PickupFilterBank, SpeedScalesEveryCornerByTheSquareRootOfRpm)
{
    const Bank slow (2), fast (2, 45.0);
    // The square root of 45 / 33.33 = 1.35 is about 1.162.
    EXPECT_NEAR (fast.speedFactor(), 1.162, 5e-4);
    EXPECT_NEAR (outputCorner (slow), 8000.0, 1e-6);
    EXPECT_NEAR (outputCorner (fast), 8000.0 * fast.speedFactor(), 1e-6);
    EXPECT_NEAR (fast.noiseTableA.rate, 2700.0, 1e-9);

    // The tone cascade of the faster disc is the slower one's, moved up the spectrum.
    for (double hz : { 100.0, 350.0, 2000.0, 9000.0 })
        EXPECT_NEAR (cascadeMagnitude (fast.toneCascade, hz * fast.speedFactor()), cascadeMagnitude (slow.toneCascade, hz), 2e-3) << hz;
}

TEST (PickupFilterBank, TracerGeometryOfEachPickup)
{
    struct Case
    {
        int type;
        double tipLength, contact, retentionR;
    };
    const Case cases[] = {
        { 2, 3.8e-6, 2.68700576850888e-6, 753.9822368615503 },
        { 3, 1.0642317380352643e-05, 6.632939132703586e-6, 284.89061722126297 },
        { 4, 5.938144329896907e-6, 3.6340151560663254e-6, 342.75902384433203 },
    };
    for (const auto& c : cases)
    {
        const Bank bank (c.type);
        EXPECT_EQ (bank.tracer.getGeometry().tipLength, c.tipLength) << c.type;
        EXPECT_EQ (bank.tracer.getGeometry().contactHalfLength, c.contact) << c.type;
    }
}

TEST (PickupFilterBank, MidfiArmHasItsNullPointsAt70And117Millimetres)
{
    Bank bank (4);
    // The null radii are the roots of r * r - 2 * halfSum * r + 0.00819698 = 0, which lie about
    // 0.02315 metres either side of 0.09345.
    const double halfSum = 0.09345, root = std::sqrt (halfSum * halfSum - 0.00819698);
    for (double radius : { halfSum - root, halfSum + root })
    {
        EXPECT_NEAR (radius * 1000.0, radius < 0.1 ? 70.3 : 116.6, 0.05);
        traceSilence (bank.tracer, radius);
        EXPECT_NEAR (bank.tracer.angleDegrees(), 0.0, 1e-9) << radius;
    }
    traceSilence (bank.tracer, 0.09345);
    EXPECT_LT (bank.tracer.angleDegrees(), -0.1); // between the null points the arm leans the other way
}

TEST (PickupFilterBank, SameSeedTypeRateAndSpeedGiveIdenticalFilters)
{
    Bank a (3), b (3), other (3, 33.333333333333336, 99);
    // A second update with nothing changed must leave the filters as they were.
    a.update();
    EXPECT_EQ (coefficientsOf (a.resonanceL), coefficientsOf (b.resonanceL));
    EXPECT_EQ (coefficientsOf (a.resonanceR), coefficientsOf (b.resonanceR));
    EXPECT_EQ (coefficientsOf (a.toneCascade), coefficientsOf (b.toneCascade));
    EXPECT_EQ (a.crosstalk.sin1, b.crosstalk.sin1);
    EXPECT_EQ (a.noiseTableB.values, b.noiseTableB.values);
    EXPECT_NE (coefficientsOf (a.resonanceL), coefficientsOf (other.resonanceL));
}

TEST (PickupFilterBank, ResonancesAreNormalisedToTheWeightedReference)
{
    for (int type : { 2, 3, 4 })
        for (std::int32_t seed : { 0, 7, -5000 })
        {
            const Bank bank (type, 45.0, seed);
            EXPECT_EQ (bank.resonanceL.getNumSections(), type == 2 ? 5 : (type == 3 ? 2 : 3));
            EXPECT_NEAR (bank.weighting.weightedLevel (bank.resonanceL, fs) / bank.weighting.reference, 1.0, 1e-9) << type << " " << seed;
        }
}

TEST (PickupFilterBank, CrosstalkAnglesLimitTheSeparation)
{
    struct Case
    {
        int type;
        double separationDb;
    };
    const Case cases[] = { { 2, -25.0 }, { 3, -23.0 }, { 4, -22.0 } };
    for (const auto& c : cases)
    {
        const Bank bank (c.type);
        for (double s : { bank.crosstalk.sin1, bank.crosstalk.sin2 })
            EXPECT_NEAR (s, std::sqrt (0.5), 0.1) << c.type;
        // Minus 25 dB is a ratio of about 0.056. As cos - sin is sqrt(2) times the sine of the
        // distance from 45 degrees, that keeps the angle within about 2.3 degrees.
        const double a = std::pow (10.0, c.separationDb / 20.0);
        // At the bound angles cos - sin is +-a.
        EXPECT_LE (std::abs (bank.crosstalk.cos1 - bank.crosstalk.sin1), a * (1.0 + 1e-9)) << c.type;
        EXPECT_LE (std::abs (bank.crosstalk.cos2 - bank.crosstalk.sin2), a * (1.0 + 1e-9)) << c.type;
    }
}

TEST (PickupFilterBank, AnyOtherTypeKeepsTheFiltersAndCentresTheCrosstalk)
{
    Bank bank (3);
    const auto tone = coefficientsOf (bank.toneCascade);
    const auto noise = bank.noiseTableA.values;
    bank.requestedPickup = 7;
    bank.update();
    // An unknown type is still recorded as designed, while the tone filters and noise stay those
    // of type 3.
    EXPECT_EQ (bank.designedType, 7);
    EXPECT_EQ (coefficientsOf (bank.toneCascade), tone);
    EXPECT_EQ (bank.noiseTableA.values, noise);
    // At 45 degrees sine and cosine are equal, so all four come to about 0.7071.
    for (double v : { bank.crosstalk.sin1, bank.crosstalk.cos1, bank.crosstalk.sin2, bank.crosstalk.cos2 })
        EXPECT_NEAR (v, std::sqrt (0.5), 1e-15);
}

TEST (PickupFilterBank, EqualiserInverseIsExact)
{
    for (int type : { 2, 3, 4 })
    {
        const Bank bank (type);
        for (double hz : { 20.0, 100.0, 700.0, 5000.0, 20000.0 })
        {
            // The coil runs between these two cascades, so a product other than 1 would colour the
            // pickup even for tiny signals.
            const double product = cascadeMagnitude (bank.eqCascade, hz) * cascadeMagnitude (bank.eqInverse, hz);
            EXPECT_NEAR (product, 1.0, 1e-9) << type << " " << hz;
        }
    }
}

TEST (PickupFilterBank, CoilRestsNearZeroWithoutBias)
{
    EXPECT_NEAR (PickupFilterBank::coilRestState (0.0), 0.0, 1e-9);
    const Bank bank (2);
    EXPECT_EQ (bank.coils[0].d, -0.01);
    EXPECT_EQ (bank.coils[0].state, PickupFilterBank::coilRestState (-0.01));
    // The integrator rests on the side of its bias.
    EXPECT_LT (bank.coils[0].state, 0.0);
    EXPECT_GT (bank.coils[1].state, 0.0);
}

TEST (PickupFilterBank, NoiseTablesAreLoadedWithoutTheirMean)
{
    struct Case
    {
        int type;
        std::size_t countA, countB;
    };
    const Case cases[] = { { 2, 7195, 7199 }, { 3, 7613, 7751 }, { 4, 7191, 7117 } };
    for (const auto& c : cases)
    {
        const Bank bank (c.type);
        EXPECT_EQ (bank.noiseTableA.values.size(), c.countA);
        EXPECT_EQ (bank.noiseTableB.values.size(), c.countB);
        double sum = 0.0;
        for (double v : bank.noiseTableB.values)
            sum += v;
        // A mean left in would add a constant offset to the noise.
        EXPECT_NEAR (sum, 0.0, 1e-18) << c.type;
        EXPECT_EQ (bank.noiseTableA.antiAlias.getNumSections(), 4);
    }
}

TEST (PickupFilterBank, DesignSetsTheGeneratorsPickupType)
{
    DefectSeedCounter::reset();
    CrackleGenerator crackleL, crackleR;
    ClickGenerator clicksL, clicksR;
    Bank bank (2);
    bank.connectGenerators (crackleL, crackleR, clicksL, clicksR);
    bank.requestedPickup = 4;
    // The bank was built as type 2 before the generators were connected, so the 4 read below comes
    // from this update.
    bank.update();
    for (int type : { crackleL.pickupType, crackleR.pickupType, clicksL.pickupType, clicksR.pickupType })
        EXPECT_EQ (type, 4);
    EXPECT_EQ (bank.stylusFilter.pickupType, 4);
}

TEST (PickupFilterBank, APickupChangeAfterConstructionAllocatesNothing)
{
    PickupFilterBank bank;
    bank.sampleRate = fs;
    bank.seed = 3;
    // The guard starts once the bank exists, so storage taken in its construction is not counted.
    testsupport::RealtimeGuard guard;
    // The order makes the noise tables both grow and shrink, with table A going from 7195 to 7613
    // to 7191 values, and includes the unknown type 9.
    for (int type : { 2, 3, 4, 3, 2, 9, 4 })
    {
        bank.requestedPickup = type;
        bank.update();
    }
    bank.rpm = 78.0;
    // The type is still 4, so this designs the same pickup for a new speed.
    bank.design();
    EXPECT_TRUE (guard.stop().isClean());
    // 7117 is the length of type 4's second table, which shows that the designs really ran.
    EXPECT_EQ (bank.noiseTableB.values.size(), 7117u);
}
