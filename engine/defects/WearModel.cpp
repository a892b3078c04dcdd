#include "engine/defects/WearModel.h"

#include "engine/dsp/StereoLanes.h"
#include "engine/dsp/TargetClones.h"

#include <algorithm>
#include <cmath>

namespace
{
StereoLanes burstStrength (StereoLanes d) noexcept
{
    const StereoLanes rising = d <= 628.0 ? d * d * 0.0020284798571950182 : 800.0;
    const StereoLanes falling = -0.6 * d - 90.0;
    const StereoLanes braking = d >= -150.0 ? 0.0 : (falling < 1200.0 ? falling : 1200.0); // std::min (1200, falling)
    return d >= 0.0 ? rising : braking;
}

// Worn walls lose high frequencies where the acceleration is small.
StereoLanes blend (StereoLanes d, StereoLanes lowPassed, StereoLanes x, StereoLanes amount) noexcept
{
    const StereoLanes slowing = stereolanes::abs (d / -110.0) * 0.15 + 0.85, speeding = stereolanes::abs (d / 80.0) * 0.15 + 0.85;
    const StereoLanes m = (d >= -110.0) & (d < 0.0) ? slowing : ((d >= 0.0) & (d <= 80.0) ? speeding : 1.0);
    const StereoLanes r = 1.0 - (1.0 - m) * amount;
    return r < 1.0 ? lowPassed * (1.0 - r) + x * r - x : 0.0;
}
} // namespace

void WearModel::prepare (double fs)
{
    if (fs == sampleRate)
        return;
    sampleRate = fs;

    // At least one cell: a rate so low that the window rounds to nothing still averages.
    const auto n = std::max<std::int32_t> (1, (std::int32_t) std::floor (6.0 * fs / 44100.0 + 0.5));
    accelRing.resize ((std::size_t) n);
    ringInv = 1.0 / n;
    if (ringIndex >= n)
        ringIndex = 0;

    lowPass = FirstOrderCoefficients::lowPass (0.442947 / std::sqrt ((double) n * n - 1.0));

    burstFilter.sections[0].coefficients = BiquadDesign::withGain (BiquadDesign::shapingLowPass (15000.0 / fs), 5.141890467449263e-10);
    burstFilter.sections[1].coefficients = BiquadDesign::highShelf (1200.0 / fs, BiquadDesign::shelfAmplitude (-16.0), 1.4);
}

// The two bursts over a block: their counts and energies in locals, the energies in lanes.
// While both channels gather, each lane does what Burst::next does; when either releases, both
// take Burst::next itself with their state put back and read again, which leaves every value
// as it was.
class WearModel::BurstLanes
{
public:
    explicit BurstLanes (std::array<Burst, 2>& b) noexcept : bursts (b) { load(); }
    ~BurstLanes() { store(); }

    StereoLanes next (StereoLanes strength, double fs, StereoFrame amount) noexcept
    {
        if (counter[0] < period[0] && counter[1] < period[1])
        {
            ++counter[0];
            ++counter[1];
            energy += strength * strength;
            return StereoLanes {};
        }
        store();
        const StereoLanes value { bursts[0].next (strength[0], fs, amount.left), bursts[1].next (strength[1], fs, amount.right) };
        load();
        return value;
    }

private:
    void load() noexcept
    {
        for (std::size_t c = 0; c < 2; ++c)
        {
            counter[c] = bursts[c].counter;
            period[c] = bursts[c].period;
            energy[c] = bursts[c].energy;
        }
    }

    void store() const noexcept
    {
        for (std::size_t c = 0; c < 2; ++c)
        {
            bursts[c].counter = counter[c];
            bursts[c].period = period[c];
            bursts[c].energy = energy[c];
        }
    }

    std::array<Burst, 2>& bursts;
    std::int32_t counter[2], period[2];
    StereoLanes energy;
};

// The wider instruction sets pay here through their three-operand forms. The members the
// loop reads are copied first, and the ring's place, the bursts' counts and their energies
// kept in locals, where stores into the ring and the output could otherwise be taken to
// change them.
GRAVORA_EXACT_TARGET_CLONES ("avx512f", "avx2", "default") void WearModel::process (const StereoFrame* groove, const bool* plain,
                                                                                    StereoFrame* wear, int n) noexcept
{
    using namespace stereolanes;
    const std::int32_t ringSize = (std::int32_t) accelRing.size();
    StereoFrame* const ring = accelRing.data();
    std::int32_t index = ringIndex, counted = sumCounter;
    const double rate = sampleRate, inverse = ringInv;
    const StereoFrame amounts = amount;
    const FirstOrderCoefficients smoothing = lowPass;
    const StereoLanes fs { rate, rate }, gain = of (amounts);
    StereoLanes x1 = of (xPrev), v1 = of (vPrev), fresh = of (newSum), old = of (oldSum);
    BurstLanes gathering (bursts);
    FirstOrderLanes smooth (lowPassState[0], lowPassState[1]);
    std::array<BiquadLanes, 2> shaping { { { burstFilter.sections[0].left, burstFilter.sections[0].right },
                                           { burstFilter.sections[1].left, burstFilter.sections[1].right } } };
    const SpreadCoefficients<StereoLanes> shape0 (burstFilter.sections[0].coefficients), shape1 (burstFilter.sections[1].coefficients);
    for (int i = 0; i < n; ++i)
    {
        if (plain[i])
        {
            wear[i] = {};
            continue;
        }
        const StereoLanes x = of (groove[i]) * 5.890486225480861; // 15 pi / 8

        // The second difference of the input; 0 on the first frame after a restart.
        StereoLanes a {};
        if (restart)
        {
            smooth.y1 = (smoothing.b0 + smoothing.b1) * x / (1.0 - smoothing.a1);
            smooth.x1 = x;
            x1 = x;
            v1 = StereoLanes {};
            std::fill (accelRing.begin(), accelRing.end(), StereoFrame {});
            index = counted = 0;
            fresh = old = StereoLanes {};
            restart = false;
        }
        else
        {
            const StereoLanes v = (x - x1) * fs;
            x1 = x;
            a = (v - v1) * fs;
            v1 = v;
        }

        // The mean of the last accelerations. The running sum restarts with every pass of the
        // window so that rounding errors cannot accumulate.
        StereoLanes d {};
        if (ringSize > 0)
        {
            fresh += a;
            old -= of (ring[index]);
            ring[index] = frame (a);
            if (++index == ringSize)
                index = 0;
            if (++counted == ringSize)
            {
                counted = 0;
                old = fresh;
                fresh = StereoLanes {};
            }
            d = (old + fresh) * inverse;
        }

        const StereoLanes b = gathering.next (burstStrength (d), rate, amounts);
        wear[i] = frame (blend (d, smooth.process (smoothing, x), x, gain) + shaping[1].process (shape1, shaping[0].process (shape0, b)));
    }
    ringIndex = index;
    sumCounter = counted;
    xPrev = frame (x1);
    vPrev = frame (v1);
    newSum = frame (fresh);
    oldSum = frame (old);
    smooth.storeTo (lowPassState[0], lowPassState[1]);
    for (std::size_t s = 0; s < shaping.size(); ++s)
        shaping[s].storeTo (burstFilter.sections[s].left, burstFilter.sections[s].right);
}

double WearModel::Burst::next (double strength, double fs, double amount) noexcept
{
    if (counter < period)
    {
        ++counter;
        energy += strength * strength;
        return 0.0;
    }
    const double value = period == 0 ? 0.0 : fs / 44100.0 * std::sqrt (energy / period) * amount * 50.0;
    // The period is below 10 ms; at rates under 100 Hz that rounds to no period at all.
    const auto longest = (std::uint32_t) (fs * 0.01);
    const auto s = state.stepMasked();
    period = longest > 0 ? (std::int32_t) (s % longest) : 0;
    counter = 0;
    energy = 0.0;
    return value;
}
