#include "geometry/work_meter.h"

#include <utility>

namespace tvn {
namespace {

thread_local CallClock* innermost_clock = nullptr;

constexpr uint64_t kStepsPerTick = WorkMeter::kStepsPerSecond / kTicksPerSecond;
constexpr uint64_t kFirstLookMs = 250;

}  // namespace

bool WorkMeter::LookAtTheClock() {
  if (out_of_time_) return false;
  payments_to_look_ = kPaymentsPerLook;
  CallClock* const clock = CallClock::Innermost();
  if (!clock || !clock->OutOfTime()) return true;
  StopForTime();
  return false;
}

CallClock::CallClock(const WorkMeter& meter, Bound bound, bool precise, OnOutOfTime on_out_of_time)
    : meter_(meter),
      bound_(bound),
      on_out_of_time_(on_out_of_time),
      outer_(std::exchange(innermost_clock, this)),
      began_ms_(WallMilliseconds()) {
  if (precise) {
    start_ticks_ = ThreadRunTime();
    started_ = true;
  }
}

CallClock::~CallClock() { innermost_clock = outer_; }

CallClock* CallClock::Innermost() { return innermost_clock; }

// Without a precise start, the thread cannot have run for longer than the clock says since the call
// began.
uint64_t CallClock::RanTicks() {
  const uint64_t now = ThreadRunTime();
  if (!started_) {
    const uint64_t waited = (WallMilliseconds() - began_ms_) * kTicksPerMillisecond;
    start_ticks_ = now > waited ? now - waited : 0;
    started_ = true;
  }
  return now > start_ticks_ ? now - start_ticks_ : 0;
}

uint64_t CallClock::BoundTicks() {
  if (meter_.limited()) allowance_ = std::max(allowance_, meter_.capacity() + meter_.earned());
  return bound_.times * (allowance_ / kStepsPerTick) + bound_.grace_ticks;
}

bool CallClock::OutOfTime() {
  if (out_of_time_) return true;
  const uint64_t now_ms = WallMilliseconds();
  if (now_ms < next_look_ms_) return false;
  const uint64_t bound = BoundTicks();
  // A meter without a limit gives the call none.
  if (allowance_ == 0) {
    next_look_ms_ = now_ms + 1;
    return false;
  }
  // Asking for the thread's time costs more than most short calls take, so a call that was not
  // timed from its start asks only once it has lasted a while; its start is then reckoned back by
  // the clock, which counts any waiting meanwhile as run time.
  if (!started_ && now_ms - began_ms_ < kFirstLookMs) {
    next_look_ms_ = began_ms_ + kFirstLookMs;
    return false;
  }
  const uint64_t ran = RanTicks();
  if (ran < bound) {
    // The thread runs at most as fast as the clock.
    next_look_ms_ = now_ms + (bound - ran) / kTicksPerMillisecond;
    return false;
  }
  out_of_time_ = true;
  if (on_out_of_time_) on_out_of_time_(meter_, ran, bound);
  return true;
}

}  // namespace tvn
