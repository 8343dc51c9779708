// The built-in markers for the ends of lines, shared by all line-end attributes, and their
// stored forms.
#pragma once

#include <cstdint>

#include "base/flags.h"

namespace tvn {

class CDocArchive;

// Files may hold other numbers, which draw nothing.
enum class MarkerKind : int32_t {
  None = 0,
  BarbedArrow = 1,
  Arrow = 2,
  OpenArrow = 3,
  BarbedArrowWithBar = 4,
  ArrowWithBar = 5,
  OpenArrowWithBar = 6,
  Bar = 7,
  Slash = 8,
  HollowSquare = 9,
  Square = 10,
  HollowCircle = 11,
  Circle = 12,
  HollowTriangle = 13,
  Triangle = 14,
};

enum class MarkerMirror : uint16_t { Across = 1, Along = 2 };
TVN_FLAG_ENUM(MarkerMirror)

// The marker at one end of a line.
struct LineMarker {
  static constexpr int32_t kWholePercent = 100;

  MarkerKind kind = MarkerKind::None;
  uint32_t length_percent = kWholePercent;
  uint32_t width_percent = kWholePercent;
  // In percent of the scaled marker's extent that way.
  int32_t offset_along = 0;
  int32_t offset_across = 0;
  int16_t angle = 0;  // About the tip, in tenths of a degree.
  Flags<MarkerMirror> mirror{};
  // Nonzero: drawn with the line's pen and filled in its colour. Zero: in black.
  uint16_t use_pen = 1;

  friend bool operator==(const LineMarker&, const LineMarker&) = default;
};

// An eighth of an inch: the size of markers on hairlines.
inline constexpr uint32_t kDefaultHairlineMarkerSize = 3175;
// The size of markers in pen thicknesses.
inline constexpr uint32_t kDefaultMarkerSizeFactor = 4;

// The markers of both ends, and how large they are.
struct LineMarkers {
  static constexpr uint32_t kRiffSize = 18 * sizeof(uint16_t);

  LineMarker start{};
  LineMarker end{};
  uint32_t hairline_size = kDefaultHairlineMarkerSize;
  uint32_t size_factor = kDefaultMarkerSizeFactor;

  friend bool operator==(const LineMarkers&, const LineMarkers&) = default;

  // The thickness that a hairline counts as.
  double GetHairlineBaseSize() const {
    return size_factor == 0 ? 0 : static_cast<double>(hairline_size) / size_factor;
  }

  // Every field is stored in 16 bits.
  bool ReadRiff(CDocArchive& in);
  bool WriteRiff(CDocArchive& out) const;
  // `flags` receives the first byte, of which bits 0 and 1 are the markers' `use_pen`.
  bool ReadStream(CDocArchive& in, uint8_t& flags);
};

}  // namespace tvn
