#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// Plain-text clipboard used for copying and pasting states.
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual void copyText (const juce::String& text) = 0;
    virtual juce::String getText() = 0;

    // The desktop's clipboard (juce::SystemClipboard).
    static Clipboard& system();
};
} // namespace platform
