/*
 * Checks that a timer tick reaches only the editor it was meant for. A member gets a generation
 * number when it is added to LiveEditorRegistry; EditorTimerThread posts messages that carry this
 * number instead of a pointer, and the registry runs the tick only while the number is still
 * registered. Registry and tests share the message thread, and each test removes what it added
 * because the registry is a single instance for the whole process.
 */
#include <optional>

#include <gtest/gtest.h>

#include "framework/editor/EditorTimerThread.h"
#include "framework/editor/LiveEditorRegistry.h"

namespace
{
struct CountingMember : LiveEditorRegistry::Member
{
    void runTick() override
    {
        ++ticks;

        if (onTick)
            onTick();
    }

    // A plain int is enough: ticks are run on the message thread, which is also the thread that
    // reads it here.
    int ticks = 0;
    std::function<void()> onTick;
};
} // namespace

TEST (LiveEditorRegistryTest, GenerationsAreNeverReused)
{
    auto& registry = LiveEditorRegistry::instance();
    CountingMember member;
    const auto first = registry.add (member);
    registry.remove (first);
    // The very same object is added again, so only the number can tell the two registrations
    // apart.
    const auto second = registry.add (member);

    EXPECT_NE (first, second);
    EXPECT_FALSE (registry.contains (first));
    EXPECT_FALSE (registry.runTick (first));
    EXPECT_EQ (member.ticks, 0);
    EXPECT_TRUE (registry.runTick (second));
    EXPECT_EQ (member.ticks, 1);
    // The count is raised while a tick runs and must be back at zero afterwards.
    EXPECT_EQ (member.tickBusyCount.load(), 0);
    registry.remove (second);
}

// A tick posted for an editor that is gone must not reach the editor built after it
// at the same address.
TEST (LiveEditorRegistryTest, StaleTickMessageMissesANewMemberAtTheSameAddress)
{
    auto& registry = LiveEditorRegistry::instance();
    // The optional keeps its object inside itself, so reset and emplace build the second member at
    // the address of the first, which separate heap allocations would not guarantee.
    std::optional<CountingMember> slot;
    slot.emplace();
    const auto oldGeneration = registry.add (*slot);
    registry.remove (oldGeneration);
    slot.reset();
    slot.emplace();
    const auto newGeneration = registry.add (*slot);

    EditorTimerThread::TickMessage stale (oldGeneration);
    // Called directly, as the message loop would do on delivery, so no timer thread is needed.
    stale.messageCallback();
    EXPECT_EQ (slot->ticks, 0);
    EXPECT_TRUE (stale.handled.wait (0)); // the waiting thread is released all the same

    EditorTimerThread::TickMessage current (newGeneration);
    current.messageCallback();
    EXPECT_EQ (slot->ticks, 1);
    registry.remove (newGeneration);
}

TEST (LiveEditorRegistryTest, MemberDeletedInsideItsOwnTickIsNotTouchedAfterwards)
{
    auto& registry = LiveEditorRegistry::instance();
    auto* member = new CountingMember();
    const auto generation = registry.add (*member);
    // The captures belong to the lambda, which is itself stored in the member. Deleting the member
    // destroys them too, so the delete must remain the last statement.
    member->onTick = [&registry, member, generation]
    {
        EXPECT_EQ (member->tickBusyCount.load(), 1);
        registry.remove (generation);
        delete member;
    };

    EXPECT_TRUE (registry.runTick (generation)); // ASan would see a write to the freed member
    EXPECT_FALSE (registry.contains (generation));
}

TEST (EditorTimerThreadTest, TicksArriveThroughTheMessageLoopAndStopWithTheThread)
{
    auto& registry = LiveEditorRegistry::instance();
    CountingMember member;
    const auto generation = registry.add (member);
    EditorTimerThread thread;
    thread.restart (generation, 5);
    EXPECT_EQ (thread.getInterval(), 5);

    // Waits up to about two seconds for three ticks at 5 ms each, which leaves room for a slow
    // machine.
    for (int i = 0; i < 200 && member.ticks < 3; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_GE (member.ticks, 3);
    thread.stop();
    EXPECT_FALSE (thread.isThreadRunning());

    // Drain a message posted just before the stop; then nothing more arrives.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    const int ticks = member.ticks;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    // 30 ms would hold several ticks of a thread that was still running.
    EXPECT_EQ (member.ticks, ticks);
    registry.remove (generation);
}
