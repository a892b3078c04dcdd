#include "platform/FileOpener.h"

#include <memory>

namespace platform
{
juce::StringArray FileOpener::argumentsFor (const juce::File& file)
{
    return { "xdg-open", file.getFullPathName() };
}

bool FileOpener::launch (const juce::StringArray& arguments)
{
    auto process = std::make_shared<juce::ChildProcess>();
    if (! process->start (arguments, 0))
        return false;
    // xdg-open returns once the viewer is started; waiting for it keeps no zombie behind.
    juce::Thread::launch ([process] { process->waitForProcessToFinish (60000); });
    return true;
}

FileOpener& FileOpener::system()
{
    static FileOpener opener;
    return opener;
}
} // namespace platform
