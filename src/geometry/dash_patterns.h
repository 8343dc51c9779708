// The dash styles 1 to 43. Wide and thin lines have a table each; the two differ in styles 19 and
// 32 to 34.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tvn {

inline constexpr uint32_t kDashStyleCount = 43;

// For wide lines: one character a bit, '1' in a dash and '0' in a gap. A pattern starts with a
// dash and ends with a gap. Empty for any other style, which is solid.
std::string_view DashBitTable(uint32_t style);

// For thin lines: the lengths of dashes and gaps in turn, starting with a dash. Empty for any
// other style, which is solid.
std::span<const uint8_t> DashLengthTable(uint32_t style);
inline constexpr int32_t kDashLengthsPerInch = 96;

}  // namespace tvn
