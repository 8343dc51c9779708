// The heap for large buffers, such as pixels, whose allocation may fail without an exception.
// Safe on all threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace tvn {

// Null for size 0 and when memory is short.
inline void* EngineAlloc(size_t size) { return size == 0 ? nullptr : std::malloc(size); }

// Null on failure, and the old block stays valid.
inline void* EngineRealloc(void* block, size_t size) {
  return size == 0 ? nullptr : std::realloc(block, size);
}

inline void EngineFree(void* block) { std::free(block); }

struct EngineBlockCloser {
  void operator()(void* block) const { EngineFree(block); }
};
using EngineBlock = std::unique_ptr<uint8_t[], EngineBlockCloser>;

}  // namespace tvn
