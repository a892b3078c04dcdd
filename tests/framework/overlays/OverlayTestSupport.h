#pragma once

#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

// What the overlay tests share: the message loop, and a listener that logs an
// overlay's messages in the order they arrive.
namespace overlaytest
{
inline void pump (int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// A click as the user makes it: delivered through the message loop.
inline void click (juce::Button& button)
{
    button.triggerClick();
    pump();
}

// A mouse event on component at position, as its mouse-down and mouse-up handlers get it.
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys modifiers = {})
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, modifiers, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, position, now, 1, false };
}

// Logs "action:<message>" and "change" as they arrive.
struct MessageLog : juce::ActionListener, juce::ChangeListener
{
    template <typename Broadcaster>
    void listenTo (Broadcaster& overlay)
    {
        overlay.addActionListener (this);
        overlay.addChangeListener (this);
    }

    void actionListenerCallback (const juce::String& message) override
    {
        entries.push_back ("action:" + message.toStdString());
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { entries.push_back ("change"); }

    std::vector<std::string> entries;
};
} // namespace overlaytest
