#include "integration/OwnVirtualDisplay.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace integration
{
namespace
{
// The descriptor Xvfb writes its display number to, once it takes connections.
constexpr int numberFd = 3;

// The line Xvfb writes to the descriptor, or empty when it ended or none came in time. It
// starts in a second alone and took over 10 s on a loaded machine, where the test that
// wanted it was then skipped: the bound is for a server that hangs.
juce::String readNumber (int fd)
{
    constexpr int boundMs = 60000;
    std::string text;
    pollfd ready { fd, POLLIN, 0 };
    char c = 0;
    while (text.empty() || text.back() != '\n')
    {
        if (::poll (&ready, 1, boundMs) != 1 || ::read (fd, &c, 1) != 1)
            return {};
        text += c;
    }
    return juce::String (text).trim();
}
} // namespace

OwnVirtualDisplay::OwnVirtualDisplay()
{
    int pipeFds[2];
    if (::pipe2 (pipeFds, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, pipeFds[1], numberFd);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Never reset: a server that resets when its last client leaves refuses one meanwhile.
    const auto fd = std::to_string (numberFd);
    const char* argv[] = { "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", nullptr };
    pid_t child = -1;
    if (posix_spawnp (&child, argv[0], &actions, nullptr, const_cast<char**> (argv), environ) == 0)
        pid = child;
    posix_spawn_file_actions_destroy (&actions);
    ::close (pipeFds[1]);
    const auto number = pid > 0 ? readNumber (pipeFds[0]) : juce::String();
    ::close (pipeFds[0]);
    if (number.containsOnly ("0123456789") && number.isNotEmpty())
        display = ":" + number;
    else
        stop();
}

OwnVirtualDisplay::~OwnVirtualDisplay() { stop(); }

void OwnVirtualDisplay::stop()
{
    if (pid > 0)
    {
        ::kill (pid, SIGTERM);
        ::waitpid (pid, nullptr, 0);
    }
    pid = -1;
}
} // namespace integration
