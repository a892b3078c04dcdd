/*
 * Checks how the stored results of an update search become a status text and the states of two
 * buttons. The first table passes ages in milliseconds straight to the formatter. The second
 * passes stored strings with a fixed current time, so the age is worked out from the stored time
 * first.
 */
#include <limits>

#include <gtest/gtest.h>

#include "framework/overlays/UpdateStatus.h"

TEST (UpdateStatusTest, AgeTextsFromDaysDownToAMoment)
{
    constexpr juce::int64 second = 1000, minute = 60 * second, hour = 60 * minute, day = 24 * hour;
    // Larger units are cut, not rounded: 29 days 23 hours reads 29. Below a minute half a second
    // decides, so 500 gives one second and 499 a moment. The last row shows single precision
    // again: exact division gives 106751991167 days, but floats of that size are 8192 apart.
    const std::pair<juce::int64, const char*> cases[] = {
        { 45 * day, "45 day(s) ago." },
        { 29 * day + 23 * hour, "29 day(s) ago." },
        { 86399999, "1 day(s) ago." }, // a day in single precision
        { 90 * minute, "1 hour(s) ago." },
        { 59 * minute + 59 * second, "59 minute(s) ago." },
        { 1499, "1 second(s) ago." },
        { 500, "1 second(s) ago." },
        { 499, "just a moment ago." },
        { -5 * minute, "just a moment ago." }, // a stored time in the future
        // days beyond the range of int, from a damaged stored time
        { std::numeric_limits<juce::int64>::max(), "106751991808 day(s) ago." },
    };

    for (const auto& [age, ending] : cases)
        EXPECT_EQ (UpdateStatus::ageText (age), juce::String ("Searched for updates ") + ending) << age;
}

TEST (UpdateStatusTest, StatusAndButtonsByWhatIsStored)
{
    // 1699999999000 lies 1000 ms earlier, hence "1 second(s)"; counted from zero, this time is
    // 19675 whole days.
    const juce::int64 now = 1700000000000;
    // The empty optional is a third answer, neither on nor off.
    const auto yes = std::optional<bool> (true), no = std::optional<bool> (false), keep = std::optional<bool>();
    struct Case
    {
        const char *error, *version, *time;
        bool available;
        const char* text;
        std::optional<bool> check, download;
    };
    // An error wins over the other texts, yet the download button still follows the availability
    // flag. Without a stored time, download stays off even when that flag is set.
    const Case cases[] = {
        { "http error status: 500", "1.1.1", "1", false, "Can't check update, http error status: 500\n", yes, no },
        { "could not connect", "1.2.0", "1", true, "Can't check update, could not connect\n", yes, yes },
        { "", "", "1699999999000", true, "", keep, keep },
        { "", "1.2.0", "", true, "Haven't searched for updates yet", yes, no },
        { "", "1.2.0", "5", true, "A product update is available!\nPlease download version 1.2.0", yes, yes },
        { "", "1.1.1", "1699999999000", false, "Product is up to date.\nSearched for updates 1 second(s) ago.", yes, no },
        // Not a number: the age counts from 1970.
        { "", "1.1.1", "soon", false, "Product is up to date.\nSearched for updates 19675 day(s) ago.", yes, no },
        // A damaged time whose age does not fit 64 bits counts as the oldest.
        { "", "1.1.1", "-9223372036854775807", false,
          "Product is up to date.\nSearched for updates 106751991808 day(s) ago.", yes, no },
    };

    for (const auto& c : cases)
    {
        const auto status = UpdateStatus::describe (c.error, c.version, c.time, c.available, now);
        EXPECT_EQ (status.text, c.text);
        EXPECT_EQ (status.checkEnabled, c.check) << c.text;
        EXPECT_EQ (status.downloadEnabled, c.download) << c.text;
    }
}
