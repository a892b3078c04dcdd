#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "platform/HttpGet.h"

namespace
{
// A name lookup that hangs until the test lets it go, as a resolver that gets no answer
// does; it notes when it has ended.
struct HangingLookup
{
    std::shared_ptr<juce::WaitableEvent> release = std::make_shared<juce::WaitableEvent>();
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>> (false);

    platform::NameLookup::Resolver resolver() const
    {
        return [release = release, ended = ended] (const juce::String&)
        {
            release->wait (10000);
            *ended = true;
            return juce::String ("127.0.0.1");
        };
    }
};
} // namespace

// A request that is given up, or runs out of time, while the lookup hangs returns at once,
// leaving the lookup behind.
TEST (NameLookup, AHangingLookupHoldsUpNoRequest)
{
    const struct
    {
        int connectTimeoutMs, callsBeforeGivingUp;
    } cases[] { { 60000, 5 }, { 200, 1000000 } };

    for (const auto& c : cases)
    {
        HangingLookup lookup;
        platform::HttpGet::Options options;
        options.connectTimeoutMs = c.connectTimeoutMs;
        options.resolver = lookup.resolver();
        int calls = 0;
        const auto result = platform::HttpGet::fetch (juce::URL ("http://updates.gravora.invalid/v"), options,
                                                      [&] (int, int) { return ++calls < c.callsBeforeGivingUp; });

        EXPECT_FALSE (result.opened) << c.connectTimeoutMs;
        EXPECT_FALSE (*lookup.ended) << c.connectTimeoutMs;
        lookup.release->signal();
    }
}

TEST (NameLookup, NumericAndLocalNames)
{
    const auto always = [] { return true; };
    EXPECT_EQ (platform::NameLookup::find ("127.0.0.1", 1000, always), "127.0.0.1");
    EXPECT_EQ (platform::NameLookup::find ("::1", 1000, always), "::1");
    EXPECT_TRUE (platform::NameLookup::find ("localhost", 1000, always).isNotEmpty());
}
