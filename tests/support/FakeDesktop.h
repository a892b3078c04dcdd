/*
 * Stands in for the desktop services: each call appends its arguments to a public list and does
 * nothing else, so a test reads back what was asked for. Order is kept within a list, not between
 * lists.
 */
#pragma once

#include <vector>

#include "platform/DesktopServices.h"

namespace testsupport
{
// Records what would have reached the desktop.
class FakeDesktop final : public platform::DesktopServices
{
public:
    struct Notice
    {
        juce::String title, text;
    };

    void openUrl (const juce::String& address) override { opened.push_back (address); }
    void revealFolder (const juce::File& folder) override { revealed.push_back (folder); }
    void showNotice (const juce::String& title, const juce::String& text) override { notices.push_back ({ title, text }); }

    std::vector<juce::String> opened;
    std::vector<juce::File> revealed;
    std::vector<Notice> notices;
};
} // namespace testsupport
