// The fixed display formats of the older drawing format's dimension labels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/service_table.h"

namespace tvn {

struct Measurement {
  int32_t value = 0;       // In drawing units.
  int32_t multiplier = 1;  // What one inch, or one centimetre, stands for.
  int display_index = 0;   // 1 to 28.
  double divisor = 1;      // Of display 28, which shows value * multiplier / divisor.
  bool metric = false;
};

// Nothing for an unknown display, and for a division by zero.
std::optional<std::string> FormatMeasurementByUnit(const Measurement& measurement);

inline constexpr ServiceId<std::optional<std::string>(const Measurement&)> FormatMeasurementHook{
    0x1d0004};

}  // namespace tvn
