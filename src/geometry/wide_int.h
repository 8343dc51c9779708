// The little 128-bit arithmetic that exact geometry needs; 32-bit compilers have no such type.
#pragma once

#include <compare>
#include <cstdint>

namespace tvn {

// Ordered as unsigned; sums and differences wrap, so it also serves as two's complement.
struct WideInt {
  uint64_t high = 0;
  uint64_t low = 0;

  friend constexpr auto operator<=>(const WideInt&, const WideInt&) = default;
  friend constexpr WideInt operator+(WideInt a, WideInt b) {
    const uint64_t low = a.low + b.low;
    return {a.high + b.high + (low < a.low), low};
  }
  friend constexpr WideInt operator-(WideInt a, WideInt b) {
    return {a.high - b.high - (a.low < b.low), a.low - b.low};
  }
  // Shifts are by 1 to 63 bits.
  friend constexpr WideInt operator<<(WideInt a, int bits) {
    return {a.high << bits | a.low >> (64 - bits), a.low << bits};
  }
  friend constexpr WideInt operator>>(WideInt a, int bits) {
    return {a.high >> bits, a.low >> bits | a.high << (64 - bits)};
  }

  constexpr bool IsNegative() const { return static_cast<int64_t>(high) < 0; }
  static constexpr WideInt FromSigned(int64_t value) {
    return {value < 0 ? ~uint64_t{0} : 0, static_cast<uint64_t>(value)};
  }
  // By halves of `a`, so that no partial product overflows.
  static constexpr WideInt Product(int64_t a, int32_t b) {
    constexpr int kHalfBits = 32;
    constexpr int64_t kLowHalf = (int64_t{1} << kHalfBits) - 1;
    return (FromSigned((a >> kHalfBits) * b) << kHalfBits) + FromSigned((a & kLowHalf) * b);
  }
};

}  // namespace tvn
