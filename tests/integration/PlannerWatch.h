#pragma once

#include <string>

namespace integration
{
// What FFTW's planner saw since the watch was installed.
struct PlannerCounts
{
    int entries = 0;  // plans made and plans destroyed, by anyone in the process
    int overlaps = 0; // entries made while another thread was still inside
};

// Counts the threads inside the process's one libfftw3 planner at once. libfftw3 calls a
// pair of hooks at the start and the end of every plan and every plan's destruction,
// whoever makes them; the watch installs counting hooks before anything plans, and when
// FFTW later installs its own planner lock (fftw_make_planner_thread_safe calls
// fftw_set_planner_hooks, interposed by this executable) the counting hooks take that
// lock first, so a thread counted inside holds whatever guards the planner.
class PlannerWatch
{
public:
    // Installs the counting hooks; false with a reason when libfftw3 cannot be reached.
    static bool install (std::string& error);

    static PlannerCounts counts();

    // Entries into the planner made on the calling thread.
    static int entriesOnThisThread();
};
} // namespace integration
