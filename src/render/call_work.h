// What the work of one drawing, export or load call came to.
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
  uint64_t refusals = 0;   // How often work asked for more than remained.
};

// The most that a call may overspend before the check of `fail_on_overspend` takes it for work
// that escaped the meter.
inline constexpr uint64_t kOverspendMargin = uint64_t{1} << 16;

// How long a call may run, for the work that it counted or for its allowance, before the check of
// `fail_on_slow_call` takes it for work that the prices miss, and before the clock stops a call in
// the field. A sound call's time stays well within both: its fixed costs, such as making a device
// context or realising a font, within the grace, and what it pays for within the times. The
// sanitizers' build runs our own loops some times slower, and the 32-bit build is tested under an
// emulator that runs everything some times slower again; each is given room in proportion.
struct SlowCallBounds {
  CallClock::Bound check;     // For the counted work.
  CallClock::Bound backstop;  // For the allowance; in the field.
};
SlowCallBounds GetSlowCallBounds();

// Called as a call ends, with the meter that its work was paid from: keeps its figures for
// `LastCallWork`, and with `fail_on_overspend` set, aborts the process when it overspent by more
// than the margin.
void FinishCallWork(const WorkMeter& meter);

// For the length of a drawing, export or load call whose work is paid from `meter`, which may be
// given its allowance only once the call has begun: bounds the call's time by the clock, and
// finishes its work as it ends, when something was paid from its meter or asked of it. With
// `fail_on_slow_call` set, a call that ran for longer than what it counted stands for, or that ran
// out of time, aborts the process with its figures. A call within another counts in that one's work
// and time both.
class [[nodiscard]] ScopedCallWork : Pinned {
 public:
  explicit ScopedCallWork(const WorkMeter& meter);
  ~ScopedCallWork();

 private:
  const WorkMeter& meter_;
  ScopedCallWork* outer_;
  uint64_t inner_steps_ = 0;  // What the calls within this one counted.
  bool checked_;
  CallClock clock_;
};

// The figures of the last call that ended on this thread.
CallWork LastCallWork();

}  // namespace tvn
