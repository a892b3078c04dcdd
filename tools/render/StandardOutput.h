#pragma once

#include <juce_core/juce_core.h>

// What the tool prints on stdout, written at once with write(2): each line is out as it
// ends, even where a second signal then ends the tool through raise(), which flushes no
// buffer. The first write that fails is kept and told at exit, as coreutils' close_stdout
// tells it: a line lost to a full disk or a closed stdout must not pass for success.
namespace StandardOutput
{
// Before the tool opens any file: a standard descriptor it was started without (stdin,
// stdout or stderr closed) gets a stand-in on which every read and write fails as on a
// closed one, so that no file the tool opens takes its number and the lines meant for it.
void keepStandardDescriptors();

// Writes the line and a newline; false, the failure kept, where stdout does not take it.
bool print (const juce::String& line);

// The line that tells of a file just put in place, noted with the caught signals held
// (Interruption::HeldSignals), before they can end the tool.
void notePlacedLine (const juce::String& line);

// Prints the noted line, with the signals free: stdout may make it wait (a pipe nobody
// drains, a terminal stopped with Ctrl-S), and a second signal must end the tool meanwhile.
void printPlacedLine();

// For the signal handler that ends the tool at once: what stdout has not taken of the
// noted line, written to stdout where it takes it without waiting, or else the whole line
// to stderr (stdout makes the tool wait, in its own write of the line or at this one).
// Async-signal-safe.
void writePlacedLineNow();

// At exit: true, or false with "could not write to stdout: <the system's reason>" in error
// where a line was lost.
bool close (juce::String& error);
} // namespace StandardOutput
