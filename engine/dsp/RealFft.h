#pragma once

#include <memory>

// Double-precision real FFT of size n over one lane (plain arrays) or two lanes (arrays of
// interleaved (left, right) pairs, each lane an independent transform).
//
// A spectrum holds n doubles per lane in the ordered layout [X0.re, X(n/2).re, X1.re, X1.im,
// ..., X(n/2-1).re, X(n/2-1).im] (X0 and X(n/2) are real), lanes interleaved element by
// element. Transforms are unnormalised: backward (forward (x)) = n x. In and out must be
// distinct arrays; execution allocates nothing, and one thread at a time may execute a
// set-up. setSize() plans under FFTW's own process-wide planner lock and belongs to
// preparation.
class RealFft
{
public:
    RealFft();
    ~RealFft();
    RealFft (RealFft&&) noexcept;
    RealFft& operator= (RealFft&&) noexcept;

    // n must be even and at least 2, lanes 1 or 2; otherwise false is returned and the
    // previous set-up kept. Size 0 releases the set-up.
    bool setSize (int n, int lanes);

    bool isValid() const;
    int getSize() const;
    int getLanes() const;

    void forward (const double* in, double* out) const noexcept;
    void backward (const double* in, double* out) const noexcept;

    // out += a * b * scale, element by element as complex spectra.
    void zconvolveAccumulate (const double* a, const double* b, double* out, double scale) const noexcept;

private:
    struct Plans;
    std::unique_ptr<Plans> plans;
    int size = 0;
    int lanes = 1;
};
