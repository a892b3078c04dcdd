#include "engine/dsp/RealFft.h"

#include "engine/dsp/AlignedBuffer.h"
#include "engine/dsp/TargetClones.h"

#include <fftw3.h>

#include <mutex>

// FFTW's complex transforms of real data are several times faster than its half-complex
// ones. They work on n/2 + 1 complex bins per lane, held lane after lane in a buffer of the
// set-up's own from which the spectra are packed and unpacked. The backward transform of
// two lanes writes them lane after lane too, into a buffer of its own: writing them
// interleaved makes FFTW allocate while executing at some sizes (4608, 9216).

namespace
{
// FFTW's planner is not thread-safe, and a process has one: every binary in it that plans
// with libfftw3 shares it, the VST3 and the LV2 in one host as much as another maker's
// plug-in. FFTW's own lock, installed once before anything here plans, guards every plan
// and every plan's destruction in the process, whoever makes them. A lock of this binary's
// would add nothing beside it: it could not hold the others back, and allocating and
// freeing FFTW's arrays are thread-safe.
void makePlannerThreadSafe()
{
    static std::once_flag once;
    std::call_once (once, fftw_make_planner_thread_safe);
}
} // namespace

struct RealFft::Plans
{
    fftw_plan forward = nullptr;
    fftw_plan backward = nullptr;
    AlignedBuffer<double, 64> bins, laneMajor;

    ~Plans()
    {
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
    const int bins = n / 2 + 1;
    fresh->bins.allocate (static_cast<std::size_t> (2 * bins * numLanes));
    if (numLanes > 1)
        fresh->laneMajor.allocate (static_cast<std::size_t> (n * numLanes));
    makePlannerThreadSafe();
    auto* real = fftw_alloc_real (static_cast<std::size_t> (n * numLanes));
    auto* complex = fftw_alloc_complex (static_cast<std::size_t> (bins * numLanes));
    fresh->forward = fftw_plan_many_dft_r2c (1, &n, numLanes, real, nullptr, numLanes, 1, complex, nullptr, 1, bins,
                                             FFTW_ESTIMATE | FFTW_PRESERVE_INPUT);
    // Preserving the input of a complex to real transform makes FFTW allocate while
    // executing; the bins are the set-up's own, so it may destroy them.
    fresh->backward = fftw_plan_many_dft_c2r (1, &n, numLanes, complex, nullptr, 1, bins, real, nullptr, 1, n,
                                              FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
    fftw_free (real);
    fftw_free (complex);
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
    const double* bins = plans->bins.data();
    fftw_execute_dft_r2c (plans->forward, const_cast<double*> (in), reinterpret_cast<fftw_complex*> (plans->bins.data()));
    const int half = size / 2;
    for (int l = 0; l < lanes; ++l, bins += size + 2)
    {
        out[l] = bins[0];
        out[lanes + l] = bins[size];
        for (int k = 1; k < half; ++k)
        {
            out[2 * k * lanes + l] = bins[2 * k];
            out[(2 * k + 1) * lanes + l] = bins[2 * k + 1];
        }
    }
}

void RealFft::backward (const double* in, double* out) const noexcept
{
    double* bins = plans->bins.data();
    const int half = size / 2;
    for (int l = 0; l < lanes; ++l, bins += size + 2)
    {
        bins[0] = in[l];
        bins[1] = 0.0;
        bins[size] = in[lanes + l];
        bins[size + 1] = 0.0;
        for (int k = 1; k < half; ++k)
        {
            bins[2 * k] = in[2 * k * lanes + l];
            bins[2 * k + 1] = in[(2 * k + 1) * lanes + l];
        }
    }
    double* lanesOut = lanes > 1 ? plans->laneMajor.data() : out;
    fftw_execute_dft_c2r (plans->backward, reinterpret_cast<fftw_complex*> (plans->bins.data()), lanesOut);
    if (lanes > 1)
        for (int i = 0; i < size; ++i)
            for (int l = 0; l < lanes; ++l)
                out[i * lanes + l] = lanesOut[l * size + i];
}

namespace
{
// out += a * b * scale over the bins between 0 Hz and Nyquist, lane count known to the
// compiler so that the loop runs in vectors.
template <int lanes>
[[gnu::always_inline]] inline void multiplyAccumulateBins (const double* a, const double* b, double* out, double scale,
                                                           int size) noexcept
{
    const int half = size / 2;
    for (int k = 1; k < half; ++k)
        for (int l = 0; l < lanes; ++l)
        {
            const int re = 2 * k * lanes + l;
            const int im = re + lanes;
            const double ar = a[re], ai = a[im], br = b[re], bi = b[im];
            out[re] += (ar * br - ai * bi) * scale;
            out[im] += (ar * bi + ai * br) * scale;
        }
}
} // namespace

// Every version rounds as the default one: a kernel's output does not depend on the processor.
// (The AVX-512 version would fuse the complex products' multiply-adds all the same.)
GRAVORA_EXACT_TARGET_CLONES ("avx2", "default")
void RealFft::zconvolveAccumulate (const double* a, const double* b, double* out, double scale) const noexcept
{
    // 0 Hz and Nyquist are real.
    for (int l = 0; l < 2 * lanes; ++l)
        out[l] += a[l] * b[l] * scale;
    if (lanes == 1)
        multiplyAccumulateBins<1> (a, b, out, scale, size);
    else
        multiplyAccumulateBins<2> (a, b, out, scale, size);
}
