#include "framework/overlays/UpdateStatus.h"

juce::String UpdateStatus::ageText (juce::int64 ageMs)
{
    const auto age = (float) ageMs;
    const struct
    {
        int count;
        const char* unit;
    } steps[] = {
        { (int) (age / 86400000.0f), "day" },
        { (int) (age / 3600000.0f), "hour" },
        { (int) (age / 60000.0f), "minute" },
        { (int) (age / 1000.0f + 0.5f), "second" },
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

    return { "Product is up to date.\n" + ageText (nowMs - time.getLargeIntValue()), true, false };
}
