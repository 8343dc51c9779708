// Lists of integer points, and their stored forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/rect.h"

namespace tvn {

class CDocArchive;

// Functions that take one as `out` append to it, so that a caller can reuse its storage. Their
// input must not lie inside `out`.
using PointArray = std::vector<CPoint>;
using PointSpan = std::span<const CPoint>;

inline void PointArrayAppend(PointArray& out, PointSpan points) {
  out.insert(out.end(), points.begin(), points.end());
}

// Whether last -> next repeats the step before -> last, or carries on its horizontal or vertical
// run without turning back.
bool ContinuesStep(CPoint before, CPoint last, CPoint next);
// Drops a point equal to the last one; one that continues the last step replaces the last one.
void AppendPointMerged(PointArray& out, CPoint point);
void PointArrayAppendMerged(PointArray& out, PointSpan points);
// Merged unless `keep_all`.
inline void AppendPoint(PointArray& out, CPoint point, bool keep_all) {
  if (keep_all) {
    out.push_back(point);
  } else {
    AppendPointMerged(out, point);
  }
}

// Of equal neighbours one is kept. The last point is not compared with the first.
void RemoveDuplicatePoints(PointArray& points);
void ReversePoints(std::span<CPoint> points);

// The RIFF forms count in u16, and writing a count over 65,535 fails.
inline constexpr uint32_t kRiffCountSize = sizeof(uint16_t);
inline constexpr uint32_t kRiffPointSize = 2 * sizeof(int32_t);
bool WriteRiffCount(CDocArchive& out, size_t count);

// RIFF form: a count and the points. A failed read leaves the array empty.
uint32_t GetPolygonStreamSize(PointSpan points);
bool ReadPolygon(CDocArchive& in, PointArray& points);
bool WritePolygon(CDocArchive& out, PointSpan points);

// Compound-stream forms. An array is a variable-length count and the points.
bool ReadPointStream(CDocArchive& in, CPoint& point);
bool ReadRectStream(CDocArchive& in, CRect& rect);
bool ReadPointArrayStream(CDocArchive& in, PointArray& points);

// `count` points with nothing before them, checked against what the archive can still hold.
bool ReadPoints(CDocArchive& in, uint64_t count, PointArray& points);
bool WritePoints(CDocArchive& out, PointSpan points);

}  // namespace tvn
