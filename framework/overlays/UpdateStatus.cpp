#include "framework/overlays/UpdateStatus.h"

#include <limits>

juce::String UpdateStatus::ageText (juce::int64 ageMs)
{
    const auto age = (float) ageMs;
    // Counted in 64 bits: the age of a damaged stored time runs to days beyond int.
    const struct
    {
        juce::int64 count;
        const char* unit;
    } steps[] = {
        { (juce::int64) (age / 86400000.0f), "day" },
        { (juce::int64) (age / 3600000.0f), "hour" },
        { (juce::int64) (age / 60000.0f), "minute" },
        { (juce::int64) (age / 1000.0f + 0.5f), "second" },
    };

    for (const auto& step : steps)
        if (step.count >= 1)
            return "Searched for updates " + juce::String (step.count) + " " + step.unit + "(s) ago.";

    return "Searched for updates just a moment ago.";
}

UpdateStatus UpdateStatus::describe (const juce::String& errorText, const juce::String& version,
                                     const juce::String& time, bool updateAvailable, juce::int64 nowMs)
{
    // A failed search offers a download only of a newer version an earlier one found.
    if (errorText.isNotEmpty())
        return { "Can't check update, " + errorText + "\n", true, updateAvailable };

    if (version.isEmpty())
        return {};

    if (time.isEmpty())
        return { "Haven't searched for updates yet", true, false };

    if (updateAvailable)
        return { "A product update is available!\nPlease download version " + version, true, true };

    // A damaged time whose distance from now does not fit 64 bits gives the farthest age.
    const auto stored = time.getLargeIntValue();
    constexpr auto most = std::numeric_limits<juce::int64>::max();
    constexpr auto least = std::numeric_limits<juce::int64>::min();
    const bool overflows = stored < 0 ? nowMs > most + stored : nowMs < least + stored;
    const auto age = overflows ? (stored < 0 ? most : least) : nowMs - stored;

    return { "Product is up to date.\n" + ageText (age), true, false };
}
