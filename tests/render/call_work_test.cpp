#include "render/call_work.h"

#include <gtest/gtest.h>

#include "base/thread_time.h"
#include "geometry/work_meter.h"

namespace tvn::test {
namespace {

// Keeps the thread busy until it has run for that long.
void RunFor(uint64_t ticks) {
  const uint64_t start = ThreadRunTime();
  volatile uint64_t sum = 0;
  while (ThreadRunTime() - start < ticks) {
    for (int i = 0; i < 100'000; ++i) sum = sum + i;
  }
}

// How many payments of a step each pass before the meter refuses; past `most`, none is refused.
int PaymentsBeforeRefusal(WorkMeter& meter, int most = 1000) {
  for (int paid = 0; paid < most; ++paid) {
    if (!meter.Pay(1)) return paid;
  }
  return most;
}

// A call that has run out of time does no more work on any meter that pays for it: the call's own,
// a part of it taken before or after, and a measurement that has a meter of its own; and what is
// charged then is overspent, as when all is spent.
TEST(CallClock, StopsEveryMeterOfACallThatRanOutOfTime) {
  constexpr uint64_t kAllowance = uint64_t{1} << 30;
  WorkMeter call(kAllowance);
  const CallClock::Bound bound{.times = 0, .grace_ticks = 20 * kTicksPerMillisecond};
  {
    const CallClock clock(call, bound, /*precise=*/true, nullptr);
    EXPECT_EQ(PaymentsBeforeRefusal(call), 1000);
    WorkMeter earlier = call.Part(kAllowance);
    RunFor(40 * kTicksPerMillisecond);
    // Within the payments between two looks at the clock.
    EXPECT_LT(PaymentsBeforeRefusal(call), static_cast<int>(WorkMeter::kPaymentsPerLook));
    EXPECT_TRUE(call.out_of_time());
    EXPECT_TRUE(call.ran_short());
    const uint64_t refusals = call.refusals();
    EXPECT_FALSE(call.Pay(0));
    EXPECT_EQ(call.refusals(), refusals + 1);
    call.Charge(100);
    EXPECT_EQ(call.overspent(), 100u);
    call.Earn(1000);
    EXPECT_EQ(call.remaining(), 0u);
    {
      WorkMeter part = call.Part(kAllowance);
      EXPECT_EQ(PaymentsBeforeRefusal(part), 0);
    }
    EXPECT_LT(PaymentsBeforeRefusal(earlier), static_cast<int>(WorkMeter::kPaymentsPerLook));
    {
      WorkMeter own(kAllowance);
      EXPECT_LT(PaymentsBeforeRefusal(own), static_cast<int>(WorkMeter::kPaymentsPerLook));
    }
  }
  // Outside the call, no clock bounds a meter.
  WorkMeter after(kAllowance);
  EXPECT_EQ(PaymentsBeforeRefusal(after), 1000);

  // A part that ran out of time stops what it is settled into.
  WorkMeter payer(kAllowance);
  {
    WorkMeter part = payer.Part(kAllowance);
    // Not timed from its start, it asks for the thread's time only after a quarter of a second.
    const CallClock clock(part, bound, /*precise=*/false, nullptr);
    (void)part.Pay(1);
    RunFor(300 * kTicksPerMillisecond);
    EXPECT_LT(PaymentsBeforeRefusal(part), static_cast<int>(WorkMeter::kPaymentsPerLook));
    payer.Settle(part);
  }
  EXPECT_TRUE(payer.out_of_time());
  EXPECT_FALSE(payer.Pay(1));
}

// The bound is that of the allowance that the call's meter holds, which a drawing call gives it
// only once the call has begun: a meter without a limit sets none, and a larger allowance a later
// one.
TEST(CallClock, BoundsACallByTheAllowanceThatItsMeterWasGiven) {
  const CallClock::Bound bound{.times = 1, .grace_ticks = 0};
  // 40 milliseconds of GDI's work, at the rate that the prices are calibrated to.
  constexpr uint64_t kAllowance = WorkMeter::kStepsPerSecond / 25;
  WorkMeter call;
  const CallClock clock(call, bound, /*precise=*/true, nullptr);
  RunFor(60 * kTicksPerMillisecond);
  EXPECT_EQ(PaymentsBeforeRefusal(call), 1000);
  call = WorkMeter(4 * kAllowance);
  RunFor(60 * kTicksPerMillisecond);
  EXPECT_EQ(PaymentsBeforeRefusal(call), 1000);
  RunFor(120 * kTicksPerMillisecond);
  EXPECT_LT(PaymentsBeforeRefusal(call), static_cast<int>(WorkMeter::kPaymentsPerLook));
}

}  // namespace
}  // namespace tvn::test
