// How many bytes the readers of a load take in, once expanded.
#pragma once

#include <cstdint>
#include <functional>

#include "base/scope_guard.h"

namespace tvn {

// For the length of a load on this thread, `note` is told of the bytes that each archive hands
// its readers, after expanding them.
class [[nodiscard]] ScopedLoadInput : Pinned {
 public:
  explicit ScopedLoadInput(std::function<void(uint64_t)> note);
  ~ScopedLoadInput();

 private:
  std::function<void(uint64_t)> note_;
  const std::function<void(uint64_t)>* saved_;
};

// Tells the load under way on this thread, if any.
void NoteLoadInput(uint64_t bytes);

}  // namespace tvn
