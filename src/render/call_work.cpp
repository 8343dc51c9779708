#include "render/call_work.h"

#include <cstdio>
#include <cstdlib>

#include "render/engine_settings.h"

// Wine takes the abort signal for itself, so the sanitizers' own report of it has no stack.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define TVN_PRINT_STACK() __sanitizer_print_stack_trace()
#endif
#endif
#ifndef TVN_PRINT_STACK
#define TVN_PRINT_STACK()
#endif

namespace tvn {
namespace {

thread_local CallWork last_call;

}  // namespace

void FinishCallWork(const WorkMeter& meter) {
  last_call = {meter.capacity(), meter.earned(), meter.spent(), meter.overspent(),
               meter.ran_short()};
  if (!GetEngineSettings().fail_on_overspend || meter.overspent() <= kOverspendMargin) return;
  std::fprintf(stderr,
               "A call did %llu steps of work beyond its allowance of %llu (+%llu earned)\n",
               static_cast<unsigned long long>(meter.overspent()),
               static_cast<unsigned long long>(meter.capacity()),
               static_cast<unsigned long long>(meter.earned()));
  TVN_PRINT_STACK();
  std::fflush(stderr);
  std::abort();
}

CallWork LastCallWork() { return last_call; }

}  // namespace tvn
