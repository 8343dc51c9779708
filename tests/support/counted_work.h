// The work that the meter counted for one drawing or export call, and the bound that a file's
// stored bytes set on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "base/win32.h"
#include "render/call_work.h"

namespace tvn::test {

// What a file may earn for each byte that it stores. A shape that only refers to a shared body
// stores some 30 bytes in the compound form and earns its own income, some 70 steps a byte; a
// stored point takes 9 bytes and earns less. What a file generates from a few bytes, or refers to
// again, earns nothing more.
inline constexpr uint64_t kMostStepsEarnedPerStoredByte = 128;

// The figures of `call`, which is to pay for some work. They go to the log with its time, which
// is not checked.
inline CallWork WorkOf(const std::function<void()>& call) {
  FinishCallWork(WorkMeter(0));
  const DWORD start = ::GetTickCount();
  call();
  const CallWork work = LastCallWork();
  std::printf("  %u ms: spent %llu, earned %llu, overspent %llu%s\n",
              static_cast<unsigned>(::GetTickCount() - start),
              static_cast<unsigned long long>(work.spent),
              static_cast<unsigned long long>(work.earned),
              static_cast<unsigned long long>(work.overspent), work.ran_short ? ", short" : "");
  std::fflush(stdout);
  return work;
}

// No work past the allowance and what the drawing earned, beyond the margin of work that is counted
// once it is done; and no more earned than the file's bytes allow.
inline void ExpectWithinTheBound(const CallWork& work, uint64_t capacity, size_t stored_bytes) {
  EXPECT_EQ(work.capacity, capacity);
  EXPECT_LE(work.spent + work.overspent, work.capacity + work.earned);
  EXPECT_LE(work.overspent, kOverspendMargin);
  EXPECT_LE(work.earned, kMostStepsEarnedPerStoredByte * stored_bytes);
}

}  // namespace tvn::test
