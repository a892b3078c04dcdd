#pragma once

#include <juce_core/juce_core.h>

// Shows how far a render has come on one terminal line, rewritten in place. A render
// that is over within its first seconds shows nothing, and nothing at all is written
// when the line would go to a file or a pipe, where it would only be clutter.
class RenderProgress
{
public:
    // Seconds of rendering before the line first shows.
    static constexpr double quietSeconds = 3.0;

    // Writes to the file descriptor only when it is a terminal.
    explicit RenderProgress (int fileDescriptor);

    // Ends the line, so that an error after a render that stopped starts on its own.
    ~RenderProgress() { finish(); }

    // fraction: the part of the input rendered so far (0 to 1); the seconds of audio
    // rendered and of wall-clock time taken give the speed.
    void update (double fraction, double audioSeconds, double wallSeconds);

    // Ends the line, if one was shown, so that what follows starts on a line of its own.
    void finish();

    // "\r 42 %  37.5x real time", padded so a shorter line covers a longer one.
    static juce::String formatLine (int percent, double speed);

private:
    int descriptor;
    bool terminal;
    int shownPercent = -1;

    void write (const juce::String& text) const;
};
