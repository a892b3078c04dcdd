#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/HttpGet.h"
#include "support/HangingLookup.h"
#include "support/SystemLookup.h"

// A request given up, or out of time, while the lookup hangs gives the lookup up and
// returns, having waited for it no longer than the connect time-out.
TEST (NameLookup, AHangingLookupIsGivenUpWithinTheTimeOut)
{
    const struct
    {
        int connectTimeoutMs, callsBeforeGivingUp;
    } cases[] { { 60000, 5 }, { 200, 1000000 } };

    for (const auto& c : cases)
    {
        testsupport::HangingLookup lookup;
        platform::HttpGet::Options options;
        options.connectTimeoutMs = c.connectTimeoutMs;
        options.lookup = lookup.starter();
        int calls = 0;
        const auto result = platform::HttpGet::fetch (juce::URL ("http://updates.gravora.invalid/v"), options,
                                                      [&] (int, int) { return ++calls < c.callsBeforeGivingUp; });

        EXPECT_FALSE (result.opened) << c.connectTimeoutMs;
        EXPECT_TRUE (lookup.shared->givenUp) << c.connectTimeoutMs;
        EXPECT_LE (lookup.shared->waitedMs, c.connectTimeoutMs);
    }
}

// A numeric address is answered at once, with no lookup under way (so this runs in every
// build); other spellings of one go to the system, which may read them as addresses too.
TEST (NameLookup, NumericAddressesAreTheirOwnAnswer)
{
    const struct
    {
        const char* host;
        const char* address;
    } cases[] { { "127.0.0.1", "127.0.0.1" }, { "::1", "::1" }, { "0:0:0:0:0:0:0:1", "::1" },
                { "::ffff:10.0.0.1", "::ffff:10.0.0.1" }, { "2001:DB8::1", "2001:db8::1" } };

    for (const auto& c : cases)
    {
        const auto lookup = platform::NameLookup::startSystemLookup (c.host);
        EXPECT_TRUE (lookup->wait (0)) << c.host;
        EXPECT_EQ (lookup->address(), c.address) << c.host;
    }
}

TEST (NameLookup, LocalNames)
{
    if (! testsupport::systemLookupCanRun)
        GTEST_SKIP() << "ThreadSanitizer cannot follow the C library's lookup threads";
    const auto always = [] { return true; };
    EXPECT_EQ (platform::NameLookup::find ("127.1", 1000, always), "127.0.0.1");
    EXPECT_TRUE (platform::NameLookup::find ("localhost", 1000, always).isNotEmpty());
    EXPECT_TRUE (platform::NameLookup::find ("", 1000, always).isEmpty());
}

// System lookups given up at once, before or while the C library resolves them, and
// many at a time: each is cancelled or left to finish into memory of its own.
TEST (NameLookup, SystemLookupsGivenUpAtOnce)
{
    if (! testsupport::systemLookupCanRun)
        GTEST_SKIP() << "ThreadSanitizer cannot follow the C library's lookup threads";
    for (int i = 0; i < 50; ++i)
        for (const char* host : { "localhost", "127.0.0.1", "updates.gravora.invalid" })
            platform::NameLookup::startSystemLookup (host).reset();

    std::vector<std::unique_ptr<platform::NameLookup::Pending>> many;
    for (int i = 0; i < 20; ++i)
        many.push_back (platform::NameLookup::startSystemLookup ("localhost"));
    many.front()->wait (1000);
    many.clear();

    EXPECT_EQ (platform::NameLookup::find ("localhost", 1000, [] { return true; }).isNotEmpty(), true);
}
