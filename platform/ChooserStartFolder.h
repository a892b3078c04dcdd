#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// Where a file chooser opens: the folder used last while it is still a folder, else the
// user's desktop folder when there is one, else the home folder. A chooser handed a
// folder that does not exist would open above it and offer its name as the file name.
juce::File chooserStartFolder (const juce::String& lastUsedFolder);
} // namespace platform
