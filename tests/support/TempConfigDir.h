#pragma once

#include <juce_core/juce_core.h>

namespace testsupport
{
// Points XDG_CONFIG_HOME and HOME at a fresh temporary folder for its lifetime, so
// settings files written by a test never reach the user's own.
class TempConfigDir
{
public:
    TempConfigDir();
    ~TempConfigDir();

    juce::File root() const { return folder; }
    juce::File configHome() const { return folder.getChildFile ("config"); }
    juce::File home() const { return folder.getChildFile ("home"); }

    TempConfigDir (const TempConfigDir&) = delete;
    TempConfigDir& operator= (const TempConfigDir&) = delete;

private:
    juce::File folder;
    juce::String previousConfigHome, previousHome;
    bool hadConfigHome = false, hadHome = false;
};
} // namespace testsupport
