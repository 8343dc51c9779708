#pragma once

#include <cstdint>

namespace tvn {

// The host's handle of a set of text formats. The engine compares style values and hands them
// back; it never looks behind one.
enum class TeStyle : uintptr_t { None = 0 };

// For hosts whose style values are the addresses of their own objects.
template <class T>
TeStyle ToStyle(T* object) {
  return static_cast<TeStyle>(reinterpret_cast<uintptr_t>(object));
}

template <class T>
T* FromStyle(TeStyle style) {
  return reinterpret_cast<T*>(static_cast<uintptr_t>(style));
}

}  // namespace tvn
