#include "engine/dsp/FftSize.h"

#include <initializer_list>
#include <limits>

namespace
{
bool isSmooth (long long n)
{
    if (n % 32 != 0)
        return false;
    for (const int f : { 2, 3, 5 })
        while (n % f == 0)
            n /= f;
    return n == 1;
}
} // namespace

int fftSizeFor (int length)
{
    if (length <= 0)
        return 1;
    if (length < 32)
    {
        int n = 1;
        while (n <= length)
            n *= 2;
        return n;
    }
    // Only multiples of 32 qualify; the next power of two always does, so the search ends.
    long long n = (static_cast<long long> (length) + 31) / 32 * 32;
    while (! isSmooth (n))
        n += 32;
    return n <= std::numeric_limits<int>::max() ? static_cast<int> (n) : std::numeric_limits<int>::max();
}
