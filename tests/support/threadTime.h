#pragma once

#include <ctime>

// Processor time of this thread, the one that draws: what the calls cost,
// however busy the machine is with other work (the suites run side by side).
inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The bound on a call, in its thread's CPU time. The sanitizers' checks
// make the instrumented code a few times slower than the build users run,
// so the sanitized build is held to twice the bound.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr double callBound = 2.0;
#else
inline constexpr double callBound = 1.0;
#endif
