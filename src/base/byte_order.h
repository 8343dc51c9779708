// Numbers to and from stored bytes, at any alignment.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "base/flags.h"
#include "base/rect.h"

namespace tvn {

static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(CPoint) == 8 && sizeof(CSize) == 8 && sizeof(CRect) == 16);

template <class T>
inline constexpr bool kIsFlags = false;
template <class Enum>
inline constexpr bool kIsFlags<Flags<Enum>> = true;

// A type whose stored little-endian form is its form in memory, and for which every bit pattern
// is a value. Name its width: int32_t, never long.
template <class T>
concept StoredField =
    (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T> || kIsFlags<T> ||
    std::is_same_v<T, CPoint> || std::is_same_v<T, CSize> || std::is_same_v<T, CRect>;

template <StoredField T>
T LoadLittle(const uint8_t* bytes) {
  T value;
  std::memcpy(static_cast<void*>(&value), bytes, sizeof value);
  return value;
}

template <StoredField T>
void StoreLittle(uint8_t* bytes, const T& value) {
  std::memcpy(bytes, &value, sizeof value);
}

// A four-character code as a file holds it: the first character in the low byte.
constexpr uint32_t FourCc(const char (&text)[5]) {
  uint32_t code = 0;
  for (int i = 3; i >= 0; --i) code = code << 8 | static_cast<uint8_t>(text[i]);
  return code;
}

}  // namespace tvn
