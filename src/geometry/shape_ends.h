// Where an open shape begins and ends, and in which directions: what line ends are placed by.
#pragma once

#include <cstdint>

#include "base/rect.h"

namespace tvn {

struct CShapeRecord;

struct ShapeEnds {
  static constexpr int16_t kNoAngle = -1;

  // Tenths of a degree; both point outward, away from the curve.
  int16_t start_angle = kNoAngle;
  int16_t end_angle = kNoAngle;
  CPoint start;
  CPoint end;

  friend constexpr bool operator==(const ShapeEnds&, const ShapeEnds&) = default;

  constexpr bool HasEnds() const { return start_angle != kNoAngle || end_angle != kNoAngle; }
};

ShapeEnds EndTangentsFromPoints(CPoint start, CPoint after_start, CPoint before_end, CPoint end);

// Closed shapes, ellipses, rounded rectangles and records without points have no ends.
ShapeEnds ShapeGetEndTangents(const CShapeRecord& record);

}  // namespace tvn
