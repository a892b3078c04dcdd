/*
 * follow() starts up to 20 looks, 100 ms apart; the first size mismatch ends them with one resize
 * request.
 */
#include "framework/editor/HostWindowFollower.h"

#include "platform/HostWindow.h"

HostWindowFollower::HostWindowFollower (juce::Component& e) : HostWindowFollower (e, platform::HostWindow::resizeBy)
{
}

HostWindowFollower::HostWindowFollower (juce::Component& e, Resize r) : editor (e), resize (std::move (r))
{
}

HostWindowFollower::~HostWindowFollower()
{
    stopTimer();
}

void HostWindowFollower::follow (juce::Point<int> size)
{
    wanted = size;
    looksLeft = looks;
    startTimer (intervalMs);
}

void HostWindowFollower::check()
{
    // If 800 x 600 is wanted and the editor is 640 x 480, the host window is asked to grow by 160
    // x 120.
    const auto delta = wanted - juce::Point<int> (editor.getWidth(), editor.getHeight());
    if (! delta.isOrigin())
    {
        resize (editor, delta);
        stopTimer();
    }
    else if (--looksLeft <= 0)
    {
        stopTimer();
    }
}
