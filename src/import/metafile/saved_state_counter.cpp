/*
 * Counts a metafile's saved states so that restoring can't go below the first of them.
 */
#include "import/metafile/saved_state_counter.h"

namespace tvn {
namespace {

constexpr int32_t kMostSavedStates = 4096;

}  // namespace

bool SavedStateCounter::Save() {
  if (depth_ == kMostSavedStates) return false;
  ++depth_;
  return true;
}

int32_t SavedStateCounter::Restore(int32_t number) {
  // A negative number counts back from the latest state, a positive one names a state from 1: at
  // depth 5, 2 drops 4 states and leaves 1. Zero gives depth + 1 and is refused.
  const int32_t dropped = number < 0 ? -number : depth_ - number + 1;
  if (dropped < 1 || dropped > depth_) return 0;
  depth_ -= dropped;
  return dropped;
}

}  // namespace tvn
