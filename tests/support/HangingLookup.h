#pragma once

#include <atomic>
#include <memory>

#include "platform/NameLookup.h"

namespace testsupport
{
// A name lookup that gets no answer, as one whose name server stays silent does. It notes
// when it started, counts the milliseconds it was waited for and notes when it was given up.
struct HangingLookup
{
    struct Shared
    {
        juce::WaitableEvent neverAnswered { true };
        std::atomic<bool> started { false }, givenUp { false };
        std::atomic<int> waitedMs { 0 };
    };

    class Pending : public platform::NameLookup::Pending
    {
    public:
        explicit Pending (std::shared_ptr<Shared> s) : shared (std::move (s)) { shared->started = true; }
        ~Pending() override { shared->givenUp = true; }

        bool wait (int ms) override
        {
            shared->waitedMs += ms;
            return shared->neverAnswered.wait (ms);
        }

        juce::String address() const override { return {}; }

    private:
        std::shared_ptr<Shared> shared;
    };

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();

    platform::NameLookup::Starter starter() const
    {
        return [s = shared] (const juce::String&) { return std::make_unique<Pending> (s); };
    }
};
} // namespace testsupport
