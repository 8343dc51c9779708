#pragma once

#include <cstdint>

namespace tvn {

// The states that a metafile has saved. It can restore only those, never its player's.
class SavedStateCounter {
 public:
  // False when there are too many already.
  bool Save();
  // How many states a META_RESTOREDC with this parameter drops; 0 when it names none.
  int32_t Restore(int32_t number);
  int32_t depth() const { return depth_; }

 private:
  int32_t depth_ = 0;
};

}  // namespace tvn
