// Arithmetic that is defined for every input, since coordinates and factors come from files.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>

namespace tvn {

inline constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
inline constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

// The nearest value that `To` can hold.
template <class To = int32_t, class From>
constexpr To Saturate(From value) {
  if (std::cmp_less(value, std::numeric_limits<To>::min())) return std::numeric_limits<To>::min();
  if (std::cmp_greater(value, std::numeric_limits<To>::max()))
    return std::numeric_limits<To>::max();
  return static_cast<To>(value);
}

constexpr int32_t SaturatingAdd(int32_t a, int32_t b) { return Saturate(int64_t{a} + b); }
constexpr int32_t SaturatingSub(int32_t a, int32_t b) { return Saturate(int64_t{a} - b); }
constexpr int32_t SaturatingMul(int32_t a, int32_t b) { return Saturate(int64_t{a} * b); }

// Toward zero, clamped; NaN gives 0.
constexpr int32_t TruncToInt(double value) {
  if (value >= kInt32Max) return kInt32Max;
  if (value <= kInt32Min) return kInt32Min;
  return value == value ? static_cast<int32_t>(value) : 0;
}

// Half away from zero, clamped; NaN gives 0.
constexpr int32_t RoundToInt(double value) {
  return TruncToInt(value < 0 ? value - 0.5 : value + 0.5);
}

// a * b / c toward zero, clamped; 0 when c is 0.
constexpr int32_t MulDivTrunc(int32_t a, int32_t b, int32_t c) {
  return c == 0 ? 0 : Saturate(int64_t{a} * b / c);
}

// Division toward minus infinity, its remainder, and division toward plus infinity; divisor > 0.
constexpr int64_t FloorDiv(int64_t value, int64_t divisor) {
  return value / divisor - (value % divisor < 0);
}
constexpr int64_t FloorMod(int64_t value, int64_t divisor) {
  const int64_t remainder = value % divisor;
  return remainder < 0 ? remainder + divisor : remainder;
}
constexpr int64_t CeilDiv(int64_t value, int64_t divisor) {
  return value / divisor + (value % divisor > 0);
}

}  // namespace tvn
