// The measurements of a realised font.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/flags.h"
#include "base/rect.h"
#include "base/win32.h"

namespace tvn {

enum class MetricsFlag : uint32_t {
  Italic = 0x01,
  Underline = 0x02,
  StrikeOut = 0x04,
  VariablePitch = 0x08,  // GDI's TMPF_FIXED_PITCH, which means the opposite of its name.
  Vector = 0x10,
  TrueType = 0x20,
  DeviceFont = 0x40,
  Atm = 0x80,  // Not TrueType, and the type manager has it.
};
TVN_FLAG_ENUM(MetricsFlag)

struct DeviceTextMetrics {
  int32_t height = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t internal_leading = 0;
  int32_t external_leading = 0;
  int32_t average_width = 0;
  int32_t max_width = 0;
  int32_t weight = 0;
  Flags<MetricsFlag> flags;
  uint8_t family = 0;  // The high four bits of the pitch and family.
  uint8_t first_char = 0;
  uint8_t last_char = 0;
  uint8_t default_char = 0;
  uint8_t break_char = 0;
  uint8_t charset = 0;
  int32_t overhang = 0;
  int32_t digitized_aspect_x = 0;
  int32_t digitized_aspect_y = 0;
  // Known only for enumerated fonts.
  uint32_t design_flags = 0;
  int32_t em_size = 0;
  int32_t em_cell_height = 0;
  int32_t em_average_width = 0;

  friend bool operator==(const DeviceTextMetrics&, const DeviceTextMetrics&) = default;
};

// `font` is the description that the type manager is asked about.
DeviceTextMetrics ConvertTextMetrics(const TEXTMETRICA& metrics, const LOGFONTA& font);

// Measures `font`, which must be selected into `dc`. When GDI cannot, answers false and gives the
// smallest sizes that are safe to divide by.
bool MeasureSelectedFont(HDC dc, const LOGFONTA& font, DeviceTextMetrics& metrics);

// The extent of a line in the selected font; {1, 1} when GDI cannot tell.
CSize MeasureText(HDC dc, std::string_view text);

}  // namespace tvn
