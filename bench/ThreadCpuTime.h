#pragma once

#include <time.h>

namespace bench
{
// The calling thread's own CPU time in seconds: what the code it runs costs, apart from the
// machine's other work that preempts it.
inline double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1e-9 * static_cast<double> (t.tv_nsec);
}
} // namespace bench
