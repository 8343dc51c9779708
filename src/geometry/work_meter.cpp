#include "geometry/work_meter.h"

#include <atomic>
#include <utility>

namespace tvn {
namespace {

thread_local CallClock* innermost_clock = nullptr;

constexpr uint64_t kStepsPerTick = WorkMeter::kStepsPerSecond / kTicksPerSecond;
constexpr uint64_t kFirstLookMs = 250;

}  // namespace

bool WorkMeter::EarnsFirst(const CRefObject& body) {
  // Bodies are marked under the object lock, which orders these too.
  static std::atomic<uint32_t> last_id{0};
  if (!id_) {
    // Numbers come round again only after 2^32 meters that earned.
    do id_ = last_id.fetch_add(1, std::memory_order_relaxed) + 1;
    while (!id_);
  }
  if (last_marker_.load(std::memory_order_relaxed) != id_) {
    // Another meter may have marked over this one's marks since it last marked: from now on the
    // set tells what earned, and a body whose mark was taken may earn once more.
    last_marker_.store(id_, std::memory_order_relaxed);
    if (marked_) marks_shared_ = true;
  }
  marked_ = true;
  body.earned_by_ = id_;
  return !marks_shared_ || earned_from_.Insert(&body);
}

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
