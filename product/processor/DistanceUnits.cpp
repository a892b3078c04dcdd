/*
 * Converts physical values between metric and imperial and writes them as text. Both directions
 * take factor and offset from the same table row, which keeps them inverse to each other.
 */
#include "product/processor/DistanceUnits.h"

#include <array>
#include <cmath>

#include "framework/core/TextNumber.h"

namespace
{
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

// Rows are found by position, so their order must match UnitKind.
const std::array<UnitTexts, 6>& unitTable()
{
    static const std::array<UnitTexts, 6> table {
        UnitTexts { "cm", "inch", 1.0 / 2.54, 0.0 },
        UnitTexts { "mm", "inch", 1.0 / 25.4, 0.0 },
        UnitTexts { utf8 ("\xce\xbcm"), "mil", 1.0 / 25.4, 0.0 },
        UnitTexts { "R/mm", "LPIx100", 0.254, 0.0 },
        UnitTexts { "cm/s", "IPS", 1.0 / 2.54, 0.0 },
        UnitTexts { utf8 ("\xc2\xb0" "C"), utf8 ("\xc2\xb0" "F"), 1.8, 32.0 },
    };
    return table;
}
} // namespace

const UnitTexts& getUnitTexts (int kind)
{
    static const UnitTexts noUnit;
    const auto& table = unitTable();
    return juce::isPositiveAndBelow (kind, (int) table.size()) ? table[(size_t) kind] : noUnit;
}

const juce::String& getUnitText (int kind, bool imperial)
{
    const auto& texts = getUnitTexts (kind);
    return imperial ? texts.imperial : texts.metric;
}

double toDisplayUnits (int kind, double value)
{
    const auto& texts = getUnitTexts (kind);
    // Scale first, then offset: 100 degrees Celsius gives 100 * 1.8 + 32 = 212. fromDisplayUnits
    // undoes this in reverse order.
    return value * texts.scale + texts.offset;
}

double fromDisplayUnits (int kind, double value)
{
    const auto& texts = getUnitTexts (kind);
    return (value - texts.offset) / texts.scale;
}

int getImperialDecimals (int kind, int metricDecimals)
{
    // Must come before the range test, which includes Micrometres and would give 1 instead of 2.
    // Centimetres and temperatures lie outside that range and keep their count.
    if (kind == Micrometres && metricDecimals == 0)
        return 2;
    if (kind >= Millimetres && kind <= CentimetresPerSecond)
        return metricDecimals + 1;
    return metricDecimals;
}

juce::String formatDistance (int kind, int decimals, bool imperial, bool withUnit, double value)
{
    const double v = imperial ? toDisplayUnits (kind, value) : value;
    const int shown = imperial ? getImperialDecimals (kind, decimals) : decimals;

    juce::String text;
    if (shown != 0)
    {
        text = TextNumber::formatFixed (v, shown);
        const auto zero = TextNumber::formatFixed (0.0, shown);
        // A small negative such as -0.04 at one decimal comes out as "-0.0", so the finished text
        // is compared rather than the number.
        if (text == "-" + zero)
            text = zero;
    }
    else
    {
        // -2.5 becomes -2, and -0.3 becomes plain 0, so this branch needs no test for a negative
        // zero.
        text = TextNumber::formatFixed (std::floor (v + 0.5), 0); // halves round up
    }

    if (withUnit)
        text << " " << getUnitText (kind, imperial);
    return text;
}
