#pragma once

#include <atomic>

#include "product/processor/DistanceUnits.h"

// The side of a parameter that can show its values in metric or imperial units.
// The processor finds these among its parameters when the unit system changes.
class BaseDistanceParameter
{
public:
    virtual ~BaseDistanceParameter() = default;

    // Switches the units shown; tells the engine and the host when the rounded
    // value changes with them.
    virtual void setImperial (bool shouldBeImperial) = 0;

    bool isImperial() const { return imperial; }
    int getUnitKind() const { return kind; }

protected:
    explicit BaseDistanceParameter (int unitKind) : kind (unitKind) {}

    // Hosts convert texts on their own threads while the editor switches units.
    std::atomic<bool> imperial { false };
    const int kind;
};
