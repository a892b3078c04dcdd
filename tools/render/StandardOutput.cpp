#include "StandardOutput.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace StandardOutput
{
namespace
{
// The errno of the first write to stdout that failed; unknownFailure where stdio's own
// error flag tells of one without a reason.
constexpr int unknownFailure = -1;
std::atomic<int> failure { 0 };

// The placed line, and how much of it stdout took: the signal handler, which runs on the
// main thread, writes what is left. A write to a file, or of a line to a pipe, is whole or
// not made when a signal comes; one to a terminal that took part of the line before it
// stopped may show that part twice.
enum Placed
{
    none,
    noted,
    printed
};
std::atomic<int> placed { none };
std::string placedLine;
std::atomic<size_t> placedOut { 0 };
static_assert (std::atomic<int>::is_always_lock_free && std::atomic<size_t>::is_always_lock_free,
               "a signal handler reads the placed line's state");

void keep (int error)
{
    int none = 0;
    failure.compare_exchange_strong (none, error);
}

// Writes text to stdout from at on, moving at past each part written; false, the failure
// kept, where a write fails.
bool printFrom (const std::string& text, std::atomic<size_t>& at)
{
    // Whatever stdio still holds goes first, so that lines keep their order.
    std::fflush (stdout);
    while (at < text.size())
    {
        const auto written = ::write (STDOUT_FILENO, text.data() + at, text.size() - at);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            keep (errno);
            return false;
        }
        at += (size_t) written;
    }
    return true;
}

// As much as fd takes without waiting: a pipe with room takes a page at once, a terminal a
// few hundred bytes. True once it took everything.
bool writeWithoutWaiting (int fd, const char* bytes, size_t size)
{
    constexpr size_t piece = 256;
    while (size > 0)
    {
        struct pollfd ready { fd, POLLOUT, 0 };
        if (::poll (&ready, 1, 0) != 1 || (ready.revents & POLLOUT) == 0)
            return false;
        const auto written = ::write (fd, bytes, std::min (size, piece));
        if (written <= 0)
            return false;
        bytes += written;
        size -= (size_t) written;
    }
    return true;
}
} // namespace

void keepStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    {
        if (::fcntl (fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // Opened for the other direction: a read of stdin, a write of stdout or stderr fails
        // with EBADF, as it did.
        const int standIn = fd == STDIN_FILENO ? ::open ("/dev/null", O_WRONLY) : ::open ("/dev/null", O_RDONLY);
        if (standIn >= 0 && standIn != fd)
        {
            ::dup2 (standIn, fd);
            ::close (standIn);
        }
    }
}

bool print (const juce::String& line)
{
    std::atomic<size_t> out { 0 };
    return printFrom (line.toStdString() + "\n", out);
}

void notePlacedLine (const juce::String& line)
{
    placedLine = line.toStdString() + "\n";
    placedOut = 0;
    placed.store (noted, std::memory_order_release);
}

void printPlacedLine()
{
    if (placed != noted)
        return;
    printFrom (placedLine, placedOut);
    placed = printed;
}

void writePlacedLineNow()
{
    if (placed.exchange (printed) != noted)
        return;
    const size_t out = placedOut;
    if (! writeWithoutWaiting (STDOUT_FILENO, placedLine.data() + out, placedLine.size() - out))
        writeWithoutWaiting (STDERR_FILENO, placedLine.data(), placedLine.size());
}

bool close (juce::String& error)
{
    errno = 0;
    if (std::fflush (stdout) != 0 || std::ferror (stdout))
        keep (errno != 0 ? errno : unknownFailure);
    const int lost = failure;
    if (lost == 0)
        return true;
    error = "could not write to stdout";
    if (lost != unknownFailure)
        error << ": " << std::strerror (lost);
    return false;
}
} // namespace StandardOutput
