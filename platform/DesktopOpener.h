#pragma once

#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

namespace platform
{
// Hands a file or folder to the desktop's file manager or default application
// through xdg-open, the path as a separate argument, never through a shell.
class DesktopOpener
{
public:
    virtual ~DesktopOpener() = default;

    // False when xdg-open could not be started.
    virtual bool open (const juce::File& fileOrFolder) { return launch (fileOrFolder.getFullPathName()); }
    // The same for a web or "mailto:" address.
    bool launch (const juce::String& pathOrAddress);

private:
    // Kept until a later call finds them finished, so that each child is reaped
    // rather than left a zombie.
    std::vector<std::unique_ptr<juce::ChildProcess>> processes;
};
} // namespace platform
