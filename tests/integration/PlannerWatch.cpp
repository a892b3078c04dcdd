#include "integration/PlannerWatch.h"

#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <thread>

namespace
{
using PlannerHook = void (*)();
using SetPlannerHooks = void (*) (PlannerHook before, PlannerHook after);

// FFTW's own planner lock and unlock, once it installs them; none until then.
std::atomic<PlannerHook> fftwBefore { nullptr }, fftwAfter { nullptr };

std::atomic<int> inside { 0 }, entries { 0 }, overlaps { 0 };
thread_local int entriesHere = 0;

void enterPlanner()
{
    if (const auto lock = fftwBefore.load())
        lock();
    if (inside.fetch_add (1) > 0)
        overlaps.fetch_add (1);
    entries.fetch_add (1);
    ++entriesHere;
    // Planning with FFTW_ESTIMATE takes microseconds: stay inside long enough that another
    // thread's plan or destruction begins meanwhile wherever nothing holds it back.
    std::this_thread::sleep_for (std::chrono::microseconds (200));
}

void leavePlanner()
{
    inside.fetch_sub (1);
    if (const auto unlock = fftwAfter.load())
        unlock();
}

// libfftw3's own fftw_set_planner_hooks, from the library the plug-ins load (one copy in
// the process, whoever loads it first); null when it cannot be loaded.
SetPlannerHooks realSetPlannerHooks()
{
    static const auto real = [] {
        void* library = ::dlopen (GRAVORA_FFTW_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        return library == nullptr ? nullptr : reinterpret_cast<SetPlannerHooks> (::dlsym (library, "fftw_set_planner_hooks"));
    }();
    return real;
}
} // namespace

// Exported from the executable (see CMakeLists.txt), so that libfftw3_threads, loaded
// with a plug-in, installs FFTW's planner lock through here.
extern "C" void fftw_set_planner_hooks (PlannerHook before, PlannerHook after)
{
    fftwBefore.store (before);
    fftwAfter.store (after);
    if (const auto real = realSetPlannerHooks())
        real (enterPlanner, leavePlanner);
}

namespace integration
{
bool PlannerWatch::install (std::string& error)
{
    const auto real = realSetPlannerHooks();
    if (real == nullptr)
    {
        const char* reason = ::dlerror();
        error = std::string ("cannot reach fftw_set_planner_hooks in " GRAVORA_FFTW_LIBRARY ": ")
                + (reason != nullptr ? reason : "not found");
        return false;
    }
    real (enterPlanner, leavePlanner);
    return true;
}

PlannerCounts PlannerWatch::counts() { return { entries.load(), overlaps.load() }; }

int PlannerWatch::entriesOnThisThread() { return entriesHere; }
} // namespace integration
