#pragma once

#include <vector>

#include <juce_core/juce_core.h>

// A settings file that cannot be used is moved aside, never deleted or written over:
// to "<name>.refused" beside it, or "<name>.refused2" and on when that is taken. The
// plug-in then starts from defaults, and the first editor to open afterwards tells
// the user where the file went, once per file and process.
namespace RefusedSettingsFiles
{
struct Notice
{
    juce::File original, setAside;
    juce::String reason; // "is not valid XML"
};

// Moves file aside and keeps a notice; true when nothing is left at its place.
bool setAside (const juce::File& file, const juce::String& reason);

// The notices not handed out yet; each is handed out once.
std::vector<Notice> takeNotices();

juce::String noticeTitle();
juce::String noticeText (const Notice& notice);
} // namespace RefusedSettingsFiles
