#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>

#include <juce_audio_processors/juce_audio_processors.h>

#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"
#include "support/HostRender.h"

// Drives the product editor as a user does: through its view switch and its scale.
namespace editordriver
{
template <typename Editor, typename = void>
struct HasSetViewMode : std::false_type
{
};

template <typename Editor>
struct HasSetViewMode<Editor, std::void_t<decltype (std::declval<Editor&>().setViewMode (0))>> : std::true_type
{
};

// The three views: main page, groove microscope, disc statistics.
constexpr int viewCount = 3;

// Shows a view through the editor's own switch; an editor without one only swaps the
// main page for the inspection page, which is what its views differ by.
template <typename Editor>
void showView (Editor& editor, int view)
{
    if constexpr (HasSetViewMode<Editor>::value)
    {
        editor.setViewMode (view);
    }
    else
    {
        editor.viewMode = view;
        editor.mainPage.setVisible (view == 0);
        editor.inspectionPage.setVisible (view != 0);
    }
}

constexpr float scales[] = { 1.0f, 1.25f, 1.5f };

// Runs the message loop for the given time, as a host's message thread does.
inline void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Opens the processor's editor on the desktop, as a host asks for it and shows it.
template <typename Editor>
std::unique_ptr<Editor> openOnDesktop (juce::AudioProcessor& processor)
{
    std::unique_ptr<Editor> editor (dynamic_cast<Editor*> (processor.createEditorIfNeeded()));
    jassert (editor != nullptr);
    editor->setVisible (true);
    editor->addToDesktop (0);
    return editor;
}

// Renders stereo noise in 256-frame blocks on a thread of its own until stopped, as a
// host's audio callback does; counts the blocks.
class RenderThread
{
public:
    explicit RenderThread (juce::AudioProcessor& processorToRender, int blockSize = 256)
        : processor (processorToRender), buffer (2, blockSize)
    {
        processor.prepareToPlay (48000.0, blockSize);
        thread = std::thread ([this] { run(); });
    }

    ~RenderThread() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    long blocks() const { return rendered.load(); }

private:
    void run()
    {
        juce::Random random (3);
        juce::MidiBuffer midi;

        while (running)
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (c, i, (random.nextFloat() - 0.5f) * 0.5f);

            testsupport::renderAsHost (processor, buffer, midi);
            ++rendered;
            std::this_thread::yield();
        }
    }

    juce::AudioProcessor& processor;
    juce::AudioBuffer<float> buffer;
    std::atomic<bool> running { true };
    std::atomic<long> rendered { 0 };
    std::thread thread;
};
} // namespace editordriver
