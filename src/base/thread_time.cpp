#include "base/thread_time.h"

#include "base/win32.h"

namespace tvn {

uint64_t ThreadRunTime() {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  const auto ticks = [](const FILETIME& time) {
    return uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
  };
  return ticks(kernel) + ticks(user);
}

uint64_t WallMilliseconds() { return ::GetTickCount64(); }

}  // namespace tvn
