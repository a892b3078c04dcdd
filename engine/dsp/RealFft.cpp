#include "engine/dsp/RealFft.h"

#include "engine/dsp/AlignedBuffer.h"

#include <fftw3.h>

#include <algorithm>

#include <mutex>

// Internal layout: FFTW's half-complex order r0, r1, ..., r(n/2), i(n/2-1), ..., i1 in each
// lane, lanes interleaved element by element.

namespace
{
// FFTW's planner is not thread-safe.
std::mutex& plannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Preserving the input of a half-complex to real transform makes FFTW allocate while
// executing, so the backward plan may destroy its input and backward() feeds it a copy.
fftw_plan makePlan (int n, int lanes, fftw_r2r_kind kind, double* in, double* out)
{
    const unsigned inputFlag = kind == FFTW_HC2R ? FFTW_DESTROY_INPUT : FFTW_PRESERVE_INPUT;
    return fftw_plan_many_r2r (1, &n, lanes, in, nullptr, lanes, 1, out, nullptr, lanes, 1, &kind,
                               FFTW_ESTIMATE | inputFlag);
}
} // namespace

struct RealFft::Plans
{
    fftw_plan forward = nullptr;
    fftw_plan backward = nullptr;
    AlignedBuffer<double, 64> backwardInput;

    ~Plans()
    {
        std::lock_guard<std::mutex> lock (plannerMutex());
        if (forward != nullptr)
            fftw_destroy_plan (forward);
        if (backward != nullptr)
            fftw_destroy_plan (backward);
    }
};

RealFft::RealFft() = default;
RealFft::~RealFft() = default;
RealFft::RealFft (RealFft&&) noexcept = default;
RealFft& RealFft::operator= (RealFft&&) noexcept = default;

bool RealFft::setSize (int n, int numLanes)
{
    if (n == 0)
    {
        plans.reset();
        size = 0;
        return true;
    }
    if (n < 2 || n % 2 != 0 || (numLanes != 1 && numLanes != 2))
        return false;

    auto fresh = std::make_unique<Plans>();
    fresh->backwardInput.allocate (static_cast<std::size_t> (n * numLanes));
    {
        std::lock_guard<std::mutex> lock (plannerMutex());
        const auto count = static_cast<std::size_t> (n * numLanes);
        auto* in = fftw_alloc_real (count);
        auto* out = fftw_alloc_real (count);
        fresh->forward = makePlan (n, numLanes, FFTW_R2HC, in, out);
        fresh->backward = makePlan (n, numLanes, FFTW_HC2R, in, out);
        fftw_free (in);
        fftw_free (out);
    }
    if (fresh->forward == nullptr || fresh->backward == nullptr)
        return false;

    plans = std::move (fresh);
    size = n;
    lanes = numLanes;
    return true;
}

bool RealFft::isValid() const { return plans != nullptr; }
int RealFft::getSize() const { return size; }
int RealFft::getLanes() const { return lanes; }

void RealFft::forward (const double* in, double* out) const noexcept
{
    fftw_execute_r2r (plans->forward, const_cast<double*> (in), out);
}

void RealFft::backward (const double* in, double* out) const noexcept
{
    auto& copy = plans->backwardInput;
    std::copy (in, in + copy.size(), copy.data());
    fftw_execute_r2r (plans->backward, copy.data(), out);
}

void RealFft::forwardOrdered (const double* in, double* out, double* work) const noexcept
{
    forward (in, work);
    const int half = size / 2;
    for (int l = 0; l < lanes; ++l)
    {
        const auto at = [&] (int k) { return k * lanes + l; };
        out[at (0)] = work[at (0)];
        out[at (1)] = work[at (half)];
        for (int k = 1; k < half; ++k)
        {
            out[at (2 * k)] = work[at (k)];
            out[at (2 * k + 1)] = work[at (size - k)];
        }
    }
}

void RealFft::backwardOrdered (const double* in, double* out, double* work) const noexcept
{
    const int half = size / 2;
    for (int l = 0; l < lanes; ++l)
    {
        const auto at = [&] (int k) { return k * lanes + l; };
        work[at (0)] = in[at (0)];
        work[at (half)] = in[at (1)];
        for (int k = 1; k < half; ++k)
        {
            work[at (k)] = in[at (2 * k)];
            work[at (size - k)] = in[at (2 * k + 1)];
        }
    }
    backward (work, out);
}

void RealFft::zconvolveAccumulate (const double* a, const double* b, double* out, double scale) const noexcept
{
    const int half = size / 2;
    for (int l = 0; l < lanes; ++l)
    {
        out[l] += a[l] * b[l] * scale;
        const int nyquist = half * lanes + l;
        out[nyquist] += a[nyquist] * b[nyquist] * scale;
    }
    // Real parts run upwards from element 1, imaginary parts downwards from element n - 1.
    for (int k = 1; k < half; ++k)
        for (int l = 0; l < lanes; ++l)
        {
            const int re = k * lanes + l;
            const int im = (size - k) * lanes + l;
            const double ar = a[re], ai = a[im], br = b[re], bi = b[im];
            out[re] += (ar * br - ai * bi) * scale;
            out[im] += (ar * bi + ai * br) * scale;
        }
}
