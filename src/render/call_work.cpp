#include "render/call_work.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "base/thread_time.h"
#include "render/engine_settings.h"

// Wine takes the abort signal for itself, so the sanitizers' own report of it has no stack.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define TVN_PRINT_STACK() __sanitizer_print_stack_trace()
#define TVN_SANITIZED 1
#endif
#endif
#ifndef TVN_PRINT_STACK
#define TVN_PRINT_STACK()
#endif

namespace tvn {
namespace {

thread_local CallWork last_call;
thread_local ScopedCallWork* innermost_call = nullptr;

constexpr uint64_t kStepsPerTick = WorkMeter::kStepsPerSecond / kTicksPerSecond;

[[noreturn]] void Fail() {
  TVN_PRINT_STACK();
  std::fflush(stderr);
  std::abort();
}

double Seconds(uint64_t ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }

void FailOutOfTime(const WorkMeter& meter, uint64_t ran_ticks, uint64_t bound_ticks) {
  std::fprintf(stderr,
               "A call ran for %.3f s, past the %.3f s that its allowance of %llu (+%llu earned) "
               "stands for, having spent %llu\n",
               Seconds(ran_ticks), Seconds(bound_ticks),
               static_cast<unsigned long long>(meter.capacity()),
               static_cast<unsigned long long>(meter.earned()),
               static_cast<unsigned long long>(meter.spent()));
  Fail();
}

CallClock::Bound ClockBound(bool loud) {
  const SlowCallBounds bounds = GetSlowCallBounds();
  if (!loud) return bounds.backstop;
  return {std::max(bounds.check.times, bounds.backstop.times),
          std::max(bounds.check.grace_ticks, bounds.backstop.grace_ticks)};
}

}  // namespace

// Measured over the whole suite on a machine busy with other builds, where a thread's time runs
// slower than on a quiet one: sound calls took up to 4.4 times what their counted work stands for
// in the 64-bit build, and up to 5.3 times under the sanitizers; the fixed costs of a call stay
// within a fraction of a second. Each check allows about twice that.
SlowCallBounds GetSlowCallBounds() {
  constexpr uint64_t kSecond = kTicksPerSecond;
  constexpr CallClock::Bound kBackstop{4, kSecond};
#if defined(TVN_SANITIZED)
  // Our own loops run many times slower there than the prices, measured in the optimised build,
  // say, while GDI's do not: a call that spends all of a fuzz target's small allowance in them
  // takes more than a second.
  return {{12, 2 * kSecond}, kBackstop};
#elif defined(__i386__)
  // The emulator runs the tests some four times slower again.
  return {{32, 2 * kSecond}, kBackstop};
#else
  return {{8, kSecond}, kBackstop};
#endif
}

void FinishCallWork(const WorkMeter& meter) {
  last_call = {meter.capacity(),  meter.earned(),    meter.spent(),
               meter.overspent(), meter.ran_short(), meter.refusals()};
  if (!GetEngineSettings().fail_on_overspend || meter.overspent() <= kOverspendMargin) return;
  std::fprintf(stderr,
               "A call did %llu steps of work beyond its allowance of %llu (+%llu earned)\n",
               static_cast<unsigned long long>(meter.overspent()),
               static_cast<unsigned long long>(meter.capacity()),
               static_cast<unsigned long long>(meter.earned()));
  Fail();
}

ScopedCallWork::ScopedCallWork(const WorkMeter& meter)
    : meter_(meter),
      outer_(std::exchange(innermost_call, this)),
      checked_(GetEngineSettings().fail_on_slow_call),
      clock_(meter, ClockBound(checked_), checked_, checked_ ? FailOutOfTime : nullptr) {}

ScopedCallWork::~ScopedCallWork() {
  innermost_call = outer_;
  const uint64_t counted = meter_.spent() + meter_.overspent() + inner_steps_;
  if (outer_) outer_->inner_steps_ += counted;
  if (meter_.spent() || meter_.overspent() || meter_.ran_short()) FinishCallWork(meter_);
  if (!checked_) return;
  const uint64_t ran = clock_.RanTicks();
  const CallClock::Bound bound = GetSlowCallBounds().check;
  const uint64_t most = bound.times * (counted / kStepsPerTick) + bound.grace_ticks;
  if (ran <= most) return;
  std::fprintf(stderr,
               "A call ran for %.3f s, past the %.3f s that the %llu steps that it counted stand "
               "for (allowance %llu, +%llu earned)\n",
               Seconds(ran), Seconds(most), static_cast<unsigned long long>(counted),
               static_cast<unsigned long long>(meter_.capacity()),
               static_cast<unsigned long long>(meter_.earned()));
  Fail();
}

CallWork LastCallWork() { return last_call; }

}  // namespace tvn
