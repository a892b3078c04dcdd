#pragma once

#include <functional>

// Runs a task on a thread of its own and waits for it, bounded by the CPU time that thread
// uses, not by the time that passes: a task that loops is given up on, one that waits
// for a slow disk or a network mount is not. The caller can also stop waiting at once
// (a signal asked the tool to stop). A task given up on goes on running, detached, until
// it ends or the process does: what it reaches must stay valid for as long.
class CpuLimitedTask
{
public:
    enum class Outcome
    {
        finished,
        cpuLimitReached,
        stopped
    };

    // Waits until the task ends, its thread has used cpuSeconds of CPU time, or
    // shouldStop, asked every few milliseconds, says true.
    static Outcome run (std::function<void()> task, double cpuSeconds, const std::function<bool()>& shouldStop);
};
