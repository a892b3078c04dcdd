#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tools/render/RenderProgress.h"

namespace
{
// Both ends of a pseudo-terminal in raw mode: the slave is what the render tool's
// stderr would be in a terminal, the master what the terminal shows.
struct PseudoTerminal
{
    int master = -1, slave = -1;

    PseudoTerminal()
    {
        termios raw {};
        cfmakeraw (&raw);
        EXPECT_EQ (openpty (&master, &slave, nullptr, &raw, nullptr), 0);
    }
    ~PseudoTerminal()
    {
        ::close (slave);
        ::close (master);
    }

    // What the terminal received up to and including the first newline.
    std::string readLine() const
    {
        std::string shown;
        pollfd ready { master, POLLIN, 0 };
        char buffer[256];
        while (shown.find ('\n') == std::string::npos && ::poll (&ready, 1, 5000) == 1)
        {
            const auto got = ::read (master, buffer, sizeof (buffer));
            if (got <= 0)
                break;
            shown.append (buffer, (size_t) got);
        }
        return shown;
    }
};

// A render of 100 s of audio at 10x real time: quiet for its first seconds, then a
// line whenever the percentage changes, ended when the render is done.
void renderAtTenTimesRealTime (RenderProgress& progress)
{
    progress.update (0.25, 25.0, 2.5);
    progress.update (0.42, 42.0, 4.0);
    progress.update (0.425, 42.5, 4.05);
    progress.update (1.0, 100.0, 10.0);
    progress.finish();
}

// One that is over within the quiet seconds.
void renderAtFiftyTimesRealTime (RenderProgress& progress)
{
    progress.update (0.5, 50.0, 1.0);
    progress.update (1.0, 100.0, 2.0);
    progress.finish();
}
} // namespace

TEST (RenderProgress, FormatsPercentageAndSpeedOnALineItRewrites)
{
    const struct
    {
        int percent;
        double speed;
        const char* line;
    } cases[] = {
        { 42, 37.5, "\r 42 %  37.5x real time" },
        { 0, 0.04, "\r  0 %  0.0x real time" },
        { 7, 0.96, "\r  7 %  1.0x real time" },
        { 100, 1234.56, "\r100 %  1234.6x real time" },
    };
    for (const auto& c : cases)
    {
        const auto line = RenderProgress::formatLine (c.percent, c.speed);
        // padded alike, so that a shorter line covers the one before it
        EXPECT_EQ (line.trimEnd(), c.line);
        EXPECT_EQ (line.length(), RenderProgress::formatLine (100, 12345.6).length());
    }
}

TEST (RenderProgress, ShowsOnATerminalOnlyOnceARenderTakesAFewSeconds)
{
    PseudoTerminal terminal;
    RenderProgress progress (terminal.slave);
    renderAtFiftyTimesRealTime (progress);
    renderAtTenTimesRealTime (progress);

    const auto expected = RenderProgress::formatLine (42, 10.5) + RenderProgress::formatLine (100, 10.0) + "\n";
    EXPECT_EQ (terminal.readLine(), expected.toStdString());
}

TEST (RenderProgress, WritesNothingToAPipe)
{
    int ends[2];
    ASSERT_EQ (::pipe (ends), 0);
    {
        RenderProgress progress (ends[1]);
        renderAtTenTimesRealTime (progress);
    }
    ::close (ends[1]);
    char byte;
    EXPECT_EQ (::read (ends[0], &byte, 1), 0);
    ::close (ends[0]);
}
