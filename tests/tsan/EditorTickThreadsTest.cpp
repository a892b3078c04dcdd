#include <atomic>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "framework/editor/EditorTimerThread.h"
#include "framework/editor/LiveEditorRegistry.h"

namespace
{
// Stands for an editor: registered, ticked by its own frame clock, and taken down the
// way the editor's destructor does it (clock, registry, then the object).
struct TickedMember : LiveEditorRegistry::Member
{
    TickedMember (int intervalMs) : generation (LiveEditorRegistry::instance().add (*this))
    {
        clock.restart (generation, intervalMs);
    }

    ~TickedMember() override
    {
        clock.stop();
        LiveEditorRegistry::instance().remove (generation);
    }

    void runTick() override { ++ticks; }

    const std::uint64_t generation;
    EditorTimerThread clock;
    int ticks = 0;
};

void pump (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}
} // namespace

// Editors open and close while several frame clocks post ticks: messages that arrive
// for a closed editor do nothing, and no clock waits on the message thread.
TEST (EditorTickThreads, EditorsComeAndGoWhileTicksAreInFlight)
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    int ticks = 0;

    for (int round = 0; round < 30; ++round)
    {
        std::vector<std::unique_ptr<TickedMember>> members;

        for (int i = 0; i < 4; ++i)
            members.push_back (std::make_unique<TickedMember> (1 + i % 3));

        pump (8);

        for (auto& member : members)
        {
            ticks += member->ticks;
            member.reset();
            pump (1);
        }
    }

    pump (20);
    EXPECT_GT (ticks, 0);
    juce::MessageManager::deleteInstance();
}
