#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// What the engine asks of one disc side's coarse placement set. The product's coarse
// placement implements it and hands the engine a factory for new sides, so the engine never
// depends on the product.
class CoarseSet
{
public:
    virtual ~CoarseSet() = default;

    // The side's span in samples at rate, its speed and look-ahead fraction; false when refused.
    virtual bool setRange (std::int64_t begin, std::int64_t end, double rpm, double revolutionFraction, double rate) = 0;

    virtual std::int64_t getBeginSample() const noexcept = 0;
    virtual std::int64_t getEndSample() const noexcept = 0;
    // Rate of the begin and end samples; 0 until a range is set.
    virtual double getSampleRate() const noexcept = 0;
    virtual double getRpm() const noexcept = 0;
    virtual double getRevolutionFraction() const noexcept = 0;
};

using CoarseSetFactory = std::function<std::unique_ptr<CoarseSet>()>;
