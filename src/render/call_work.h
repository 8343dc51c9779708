// What the work of one drawing or export call came to.
#pragma once

#include <cstdint>

#include "base/scope_guard.h"
#include "geometry/work_meter.h"

namespace tvn {

struct CallWork {
  uint64_t capacity = 0;   // The allowance, before what the drawing's shapes earned.
  uint64_t earned = 0;     // What they earned.
  uint64_t spent = 0;      // What was paid for.
  uint64_t overspent = 0;  // What was done beyond what remained.
  bool ran_short = false;  // Whether some work was refused.
};

// The most that a call may overspend before the check of `fail_on_overspend` takes it for work
// that escaped the meter.
inline constexpr uint64_t kOverspendMargin = uint64_t{1} << 16;

// Called as a call ends, with the meter that its work was paid from: keeps its figures for
// `LastCallWork`, and with `fail_on_overspend` set, aborts the process when it overspent by more
// than the margin.
void FinishCallWork(const WorkMeter& meter);

// Finishes a call's work as it ends, when something was paid from its meter or asked of it.
class [[nodiscard]] ScopedCallWork : Pinned {
 public:
  explicit ScopedCallWork(const WorkMeter& meter) : meter_(meter) {}
  ~ScopedCallWork() {
    if (meter_.spent() || meter_.overspent() || meter_.ran_short()) FinishCallWork(meter_);
  }

 private:
  const WorkMeter& meter_;
};

// The figures of the last call that ended on this thread.
CallWork LastCallWork();

}  // namespace tvn
