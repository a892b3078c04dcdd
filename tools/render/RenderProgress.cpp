/*
 * Turns render progress into whole percentages and redraws the terminal line only when that number
 * changes; the last one shown also tells whether there is a line to end.
 */
#include "RenderProgress.h"

#include <unistd.h>

namespace
{
// Wide enough for "100 %  99999.9x real time".
constexpr int lineWidth = 28;
} // namespace

RenderProgress::RenderProgress (int fileDescriptor) : descriptor (fileDescriptor), terminal (isatty (fileDescriptor) == 1)
{
}

void RenderProgress::update (double fraction, double audioSeconds, double wallSeconds)
{
    // The quiet time also keeps the division below from meeting zero wall seconds.
    if (! terminal || wallSeconds < quietSeconds)
        return;
    const int percent = juce::jlimit (0, 100, (int) (fraction * 100.0));
    if (percent == shownPercent)
        return;
    shownPercent = percent;
    write (formatLine (percent, audioSeconds / wallSeconds));
}

void RenderProgress::finish()
{
    if (shownPercent >= 0)
        write ("\n");
    // Lets the destructor's call after an explicit one write nothing.
    shownPercent = -1;
}

juce::String RenderProgress::formatLine (int percent, double speed)
{
    const auto line = juce::String (percent).paddedLeft (' ', 3) + " %  " + juce::String (speed, 1) + "x real time";
    // At 42 and 37.5 the text takes 22 characters, so six spaces follow.
    return "\r" + line.paddedRight (' ', lineWidth);
}

void RenderProgress::write (const juce::String& text) const
{
    const auto utf8 = text.toStdString();
    // Progress is a courtesy: a terminal that refuses it changes nothing.
    [[maybe_unused]] const auto written = ::write (descriptor, utf8.data(), utf8.size());
}
