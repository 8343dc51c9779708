#include "render/call_work.h"

#include <cstdio>
#include <cstdlib>

#include "render/engine_settings.h"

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
  std::fflush(stderr);
  std::abort();
}

CallWork LastCallWork() { return last_call; }

}  // namespace tvn
