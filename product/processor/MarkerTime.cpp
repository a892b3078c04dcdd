#include "product/processor/MarkerTime.h"

#include <cmath>
#include <cstdint>

namespace
{
// Reads the decimal digits at p into value; false when there is none or the value
// reaches limit (the field is out of range).
bool readField (juce::String::CharPointerType& p, std::int64_t limit, std::int64_t& value)
{
    if (! p.isDigit())
        return false;
    value = 0;
    while (p.isDigit())
    {
        value = value * 10 + (p.getAndAdvance() - '0');
        if (value >= limit)
            return false;
    }
    return true;
}

// Digits after the decimal point as a fraction of a second.
double readFraction (juce::String::CharPointerType p)
{
    double fraction = 0.0, scale = 0.1;
    for (; p.isDigit() && scale > 1.0e-12; scale *= 0.1)
        fraction += (p.getAndAdvance() - '0') * scale;
    return fraction;
}

// Hours, minutes and seconds as far as they fit, then the fraction after complete
// seconds.
double parseMagnitude (juce::String::CharPointerType p)
{
    constexpr std::int64_t limits[] { 1000000, 60, 60 }, weights[] { 3600, 60, 1 };
    double total = 0.0;
    for (int field = 0; field < 3; ++field)
    {
        if (field > 0 && p.getAndAdvance() != ':')
            return total;
        std::int64_t value = 0;
        if (! readField (p, limits[field], value))
            return total;
        total += (double) (value * weights[field]);
    }
    return *p == '.' ? total + readFraction (p + 1) : total;
}
} // namespace

juce::String formatMarkerTime (double seconds)
{
    if (! std::isfinite (seconds))
        seconds = 0.0;
    const double magnitude = std::min (std::abs (seconds), maximumMarkerSeconds);
    // Whole milliseconds first, so 1.9996 s carries into the seconds field.
    const auto totalMs = (std::int64_t) std::floor (magnitude * 1000.0 + 0.5);
    const auto whole = totalMs / 1000;
    const auto sign = seconds < 0.0 && totalMs > 0 ? "-" : "";

    return juce::String (sign)
           + juce::String::formatted ("%lld:%02d:%02d.%03d", (long long) (whole / 3600), (int) (whole % 3600 / 60),
                                      (int) (whole % 60), (int) (totalMs % 1000));
}

double parseMarkerTime (const juce::String& text)
{
    auto p = text.getCharPointer();
    const bool negative = *p == '-';
    if (negative)
        ++p;
    const double magnitude = parseMagnitude (p);
    return negative ? -magnitude : magnitude;
}

juce::String formatMarkerList (const MarkerSet& markers)
{
    juce::StringArray texts;
    for (const double t : markers)
        texts.add (formatMarkerTime (t));
    return texts.joinIntoString (" ");
}

MarkerSet parseMarkerList (const juce::String& text)
{
    MarkerSet markers;
    for (const auto& piece : juce::StringArray::fromTokens (text, " ", ""))
        if (piece.isNotEmpty())
            markers.insert (parseMarkerTime (piece));
    return markers;
}
