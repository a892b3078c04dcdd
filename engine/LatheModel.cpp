#include "engine/LatheModel.h"

#include <cmath>

void LatheModel::prepare (int newSeed, double rate)
{
    seed = newSeed;
    sampleRate = rate;
}

void LatheModel::reset()
{
    // Nothing runs yet: the simulation blocks clear their state here as they join.
}

int LatheModel::getLookAheadLength() const noexcept
{
    return static_cast<int> (std::ceil (revolutionFraction * 60.0 / rpm * sampleRate));
}
