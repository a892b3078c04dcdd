#pragma once

#include <string>
#include <vector>

namespace bench
{
// A figure printed after the run: the time of one benchmark over the time of another,
// both measured in the same run on the same machine.
struct Ratio
{
    std::string label, numerator, denominator;
};

std::vector<Ratio>& ratios();

struct RatioRegistration
{
    RatioRegistration (std::string label, std::string numerator, std::string denominator)
    {
        ratios().push_back ({ std::move (label), std::move (numerator), std::move (denominator) });
    }
};
} // namespace bench

#define GRAVORA_BENCH_CONCAT_INNER(a, b) a##b
#define GRAVORA_BENCH_CONCAT(a, b) GRAVORA_BENCH_CONCAT_INNER (a, b)
#define GRAVORA_RATIO(label, numerator, denominator) \
    static bench::RatioRegistration GRAVORA_BENCH_CONCAT (gravoraRatio, __LINE__) (label, numerator, denominator)
