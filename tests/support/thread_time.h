// The processor time of the calling thread, as a call's work is compared with what it counted.
#pragma once

#include <cstdint>

#include "base/win32.h"

namespace tvn::test {

// User and kernel time, in milliseconds.
inline double ThreadMilliseconds() {
  FILETIME created, exited, kernel, user;
  if (!::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  const auto ticks = [](const FILETIME& time) {
    return (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
  };
  constexpr double kTicksPerMillisecond = 10'000;
  return static_cast<double>(ticks(kernel) + ticks(user)) / kTicksPerMillisecond;
}

}  // namespace tvn::test
