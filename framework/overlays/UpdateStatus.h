#pragma once

#include <optional>

#include <juce_core/juce_core.h>

// What the "Updates" section says about the last search for updates, and which of its
// two buttons may be pressed. An unset enable state leaves the button as it is.
struct UpdateStatus
{
    juce::String text;
    std::optional<bool> checkEnabled, downloadEnabled;

    // errorText: why the last query failed (empty when it did not); version and time:
    // the stored "last_update_check" entries (time in ms since 1970, empty when never
    // searched); nowMs: the wall clock in ms since 1970.
    static UpdateStatus describe (const juce::String& errorText, const juce::String& version, const juce::String& time,
                                  bool updateAvailable, juce::int64 nowMs);

    // "Searched for updates N day(s) ago." down to "... just a moment ago.". The age
    // goes through single precision, so 86,399,999 ms is a day; seconds round half up.
    static juce::String ageText (juce::int64 ageMs);
};
