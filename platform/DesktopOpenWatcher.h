#pragma once

#include <juce_events/juce_events.h>

#include "platform/DesktopOpener.h"

namespace platform
{
// A DesktopOpener that watches its children with a timer and reports a failure soon
// after xdg-open ends. For an owner that lives no longer than JUCE does, such as an
// editor's component; never for a process-wide object.
// Without a desktop environment xdg-open runs the application itself and waits for it
// to close, so a failure of that application is reported only when it ends.
class DesktopOpenWatcher final : public DesktopOpener, private juce::Timer
{
public:
    bool launch (const juce::String& pathOrAddress, std::function<void()> onFailure = {}) override;

private:
    void timerCallback() override;
};
} // namespace platform
