/*
 * Makes a call's work meter from the engine settings, where 0 stands for kDrawingCapacity.
 */
#include "interface/export_call.h"

#include "render/engine_settings.h"

namespace tvn {

WorkMeter CallAllowance() {
  const uint64_t steps = GetEngineSettings().work_allowance;
  return WorkMeter(steps ? steps : WorkMeter::kDrawingCapacity);
}

}  // namespace tvn
