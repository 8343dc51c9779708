#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/color_record.h"

namespace tvn {

// Files may hold other numbers, which paint nothing.
enum class GradientKind : uint16_t { Linear = 0, Radial = 1, Rectangular = 2 };

struct GradientStop {
  ColorRecord color;
  uint32_t position = 0;  // Percent along the gradient.

  friend bool operator==(const GradientStop&, const GradientStop&) = default;

  uint32_t GetRiffSize() const;
  bool ReadRiff(CDocArchive& in);
  bool WriteRiff(CDocArchive& out) const;
};

struct GradientDescriptor {
  static constexpr size_t kMaxStops = 255;

  GradientKind kind = GradientKind::Linear;
  uint32_t second_word = 0;  // Stored and compared, never interpreted.
  uint16_t angle = 0;        // Tenths of a degree.
  // The width of a band in device pixels, when the render context asks for none; 0 means 4.
  uint8_t band_count = 0;
  // Where the start colour stands, from the left and the top of the filled box. A linear gradient
  // uses only the second, along its axis.
  uint8_t center_x_percent = 0;
  uint8_t center_y_percent = 0;
  ColorRecord start_color;
  ColorRecord end_color;
  // The colours in between, in any order; at most kMaxStops.
  std::vector<GradientStop> stops;

  friend bool operator==(const GradientDescriptor&, const GradientDescriptor&) = default;
  bool IsEqual(const GradientDescriptor& other) const { return *this == other; }

  // Each is cut to 100.
  void SetCenterPercents(uint32_t x, uint32_t y);
  // False, and no stops, when there are too many.
  bool SetStops(std::span<const GradientStop> new_stops);

  uint32_t GetRiffSize() const;
  bool ReadRiff(CDocArchive& in);
  bool WriteRiff(CDocArchive& out) const;
  bool ReadStream(CDocArchive& in);
};

// A table of any length from a gradient's start colour to its end colour, computed on demand.
class GradientColors {
 public:
  GradientColors(const GradientDescriptor& gradient, int64_t count);

  int64_t size() const { return count_; }
  // Indices outside the table give its nearer end.
  ColorRecord operator[](int64_t index) const;

 private:
  struct RgbStop {
    RgbColor color;
    int64_t position;
  };

  int64_t count_;
  ColorRecord start_;
  ColorRecord end_;
  // The start colour, the stops by position, the end colour.
  std::vector<RgbStop> stops_;
};

std::vector<ColorRecord> BuildGradientColors(const GradientDescriptor& gradient, uint32_t count);

}  // namespace tvn
