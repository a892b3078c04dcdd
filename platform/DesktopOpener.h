#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_events/juce_events.h>

namespace platform
{
// Hands a file or folder to the desktop's file manager or default application
// through xdg-open, the path as a separate argument, never through a shell.
class DesktopOpener : private juce::Timer
{
public:
    ~DesktopOpener() override;

    // False when xdg-open could not be started. Otherwise, when xdg-open ends with a
    // failure (nothing opens the file, no such file, no desktop), onFailure is called
    // later on the message thread, unless this opener has gone by then.
    virtual bool open (const juce::File& fileOrFolder, std::function<void()> onFailure = {})
    {
        return launch (fileOrFolder.getFullPathName(), std::move (onFailure));
    }
    // The same for a web or "mailto:" address.
    bool launch (const juce::String& pathOrAddress, std::function<void()> onFailure = {});

private:
    struct Launch
    {
        std::unique_ptr<juce::ChildProcess> process;
        std::function<void()> onFailure;
    };
    // Kept until they are found finished, so that each child is reaped rather than left
    // a zombie and its exit status is read.
    std::vector<Launch> launches;

    void timerCallback() override;
};
} // namespace platform
