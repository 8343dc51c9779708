// Clocks for bounding the time that a piece of work takes.
#pragma once

#include <cstdint>

namespace tvn {

// Units of 100 nanoseconds.
inline constexpr uint64_t kTicksPerSecond = 10'000'000;
inline constexpr uint64_t kTicksPerMillisecond = 10'000;

// The time that the calling thread has run, in user and in kernel mode: the work of GDI counts, as
// it is done in the calling thread, and waiting does not. Counts in steps of the scheduler's, some
// 10 to 16 milliseconds, and a query costs some microseconds, so it is asked rarely.
uint64_t ThreadRunTime();

// Milliseconds since the system started, counted in steps of about as long: a cheap read, and
// never less than the thread has run meanwhile.
uint64_t WallMilliseconds();

}  // namespace tvn
