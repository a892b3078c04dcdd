#pragma once

#include "platform/Clipboard.h"

namespace testsupport
{
// An in-memory clipboard, so tests never touch the desktop's.
class FakeClipboard final : public platform::Clipboard
{
public:
    void copyText (const juce::String& text) override { contents = text; }
    juce::String getText() override { return contents; }

    juce::String contents;
};
} // namespace testsupport
