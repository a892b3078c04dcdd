#pragma once

#include <vector>

#include <juce_core/juce_core.h>

// A settings file that cannot be used is moved aside, never deleted or written over:
// to "<name>.refused" beside it, or "<name>.refused2" and on when that is taken. The
// plug-in then starts from defaults, and the first editor to open afterwards tells
// the user where the file went, once per file and process.
//
// What cannot be moved aside (its folder is read-only), and a folder where a settings
// file belongs, is left where it is, untouched: the settings start from their defaults
// and are not saved while it is there, and the user is told so, once per path and process.
//
// A change that would make a settings file one its reader refuses is not written: the
// file stays as it was, and the user is told so, once until the file is written again.
namespace RefusedSettingsFiles
{
struct Notice
{
    juce::File original;
    juce::File setAside; // a default File when the original was left where it is
    juce::String reason; // "is not valid XML"
    juce::String whyNotMoved; // when a move aside failed: the system's words ("Permission denied")
    bool unwritten = false; // the file was read, and left as it was rather than written beyond its reader
};

// Moves file aside and keeps a notice; true when nothing is left at its place.
bool setAside (const juce::File& file, const juce::String& reason);

// Keeps a notice for what lies at a settings file's path and is no file to use (a
// folder), which is never moved, deleted or written over.
void leaveInPlace (const juce::File& path, const juce::String& reason);

// Keeps a notice for a settings file left as it was because what was to be written
// would be refused by its reader for the reason given ("is too large").
void keepUnwritten (const juce::File& file, const juce::String& reason);

// The settings file was written: a later change left unwritten is told again.
void writtenAgain (const juce::File& file);

// The notices not handed out yet; each is handed out once.
std::vector<Notice> takeNotices();

juce::String noticeTitle (const Notice& notice);
juce::String noticeText (const Notice& notice);
} // namespace RefusedSettingsFiles
