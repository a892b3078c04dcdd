#include <atomic>
#include <thread>

#include "EditorFixture.h"

#include "framework/editor/GenericShellEditor.h"

namespace
{
using EditorLifecycleTest = EditorFixture;
} // namespace

// The host opens and closes the editor again and again while audio runs: every frame
// clock stops, every registry entry goes, the overlay look returns to the library's
// default. Run under AddressSanitizer, this also shows nothing leaks or outlives its editor.
TEST_F (EditorLifecycleTest, OpenedAndClosed200TimesWithAudioRunning)
{
    writeSetting ("refreshRate", "fps", "100");
    processor.prepareToPlay (48000.0, 256);
    std::atomic<bool> done { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        while (! done)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
    });

    auto* before = &juce::LookAndFeel::getDefaultLookAndFeel();

    for (int i = 0; i < 200; ++i)
    {
        auto editor = std::make_unique<GenericShellEditor> (processor);
        processor.setParameterValue (testprocessor::tone, (float) (i % 10) / 10.0f);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (i % 3);
    }

    done = true;
    audio.join();
    processor.releaseResources();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_EQ (SharedDefaultLookAndFeel::holders(), 0);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), before);
}
