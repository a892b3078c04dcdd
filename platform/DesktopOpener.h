#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

namespace platform
{
// Hands a file or folder to the desktop's file manager or default application
// through xdg-open, the path as a separate argument, never through a shell.
// It runs no timer, so it may outlive JUCE (a plug-in library keeps one for the whole
// process while JUCE starts and stops with its instances): finished children are reaped,
// and their failures reported, at the next launch. DesktopOpenWatcher reports them as
// they happen.
class DesktopOpener
{
public:
    virtual ~DesktopOpener() = default;

    // False when xdg-open could not be started. Otherwise, when xdg-open ends with a
    // failure (nothing opens the file, no such file, no desktop), onFailure is called
    // on the message thread once the failure is found.
    virtual bool open (const juce::File& fileOrFolder, std::function<void()> onFailure = {})
    {
        return launch (fileOrFolder.getFullPathName(), std::move (onFailure));
    }
    // The same for a web or "mailto:" address.
    virtual bool launch (const juce::String& pathOrAddress, std::function<void()> onFailure = {});

protected:
    // Forgets the children that have ended, calling the failures among them; true while
    // any still runs.
    bool reapFinished();

private:
    struct Launch
    {
        std::unique_ptr<juce::ChildProcess> process;
        std::function<void()> onFailure;
    };
    // Kept until they are found finished, so that each child is reaped rather than left
    // a zombie and its exit status is read.
    std::vector<Launch> launches;
};
} // namespace platform
