#include "platform/ChooserStartFolder.h"

namespace platform
{
juce::File chooserStartFolder (const juce::String& lastUsedFolder)
{
    // A stored path is text from a settings file: only an absolute one names a folder.
    if (juce::File::isAbsolutePath (lastUsedFolder) && juce::File (lastUsedFolder).isDirectory())
        return juce::File (lastUsedFolder);

    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    return desktop.isDirectory() ? desktop : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}
} // namespace platform
