#include "geometry/point_array.h"

#include <algorithm>
#include <utility>

#include "archive/doc_archive.h"

namespace tvn {
namespace {

bool Opposite(int64_t a, int64_t b) { return (a < 0 && b > 0) || (a > 0 && b < 0); }

}  // namespace

bool ContinuesStep(CPoint before, CPoint last, CPoint next) {
  const int64_t dx1 = int64_t{last.x} - before.x;
  const int64_t dy1 = int64_t{last.y} - before.y;
  const int64_t dx2 = int64_t{next.x} - last.x;
  const int64_t dy2 = int64_t{next.y} - last.y;
  return (dx1 == dx2 && dy1 == dy2) || (dx1 == 0 && dx2 == 0 && !Opposite(dy1, dy2)) ||
         (dy1 == 0 && dy2 == 0 && !Opposite(dx1, dx2));
}

void AppendPointMerged(PointArray& out, CPoint point) {
  const size_t count = out.size();
  if (count > 0 && out.back() == point) return;
  if (count > 1 && ContinuesStep(out[count - 2], out.back(), point)) {
    out.back() = point;
  } else {
    out.push_back(point);
  }
}

void PointArrayAppendMerged(PointArray& out, PointSpan points) {
  for (const CPoint point : points) AppendPointMerged(out, point);
}

void RemoveDuplicatePoints(PointArray& points) {
  points.erase(std::unique(points.begin(), points.end()), points.end());
}

void ReversePoints(std::span<CPoint> points) { std::ranges::reverse(points); }

bool WriteRiffCount(CDocArchive& out, size_t count) {
  return std::in_range<uint16_t>(count) && out.Write(static_cast<uint16_t>(count));
}

uint32_t GetPolygonStreamSize(PointSpan points) {
  return kRiffCountSize + points.size() * kRiffPointSize;
}

bool ReadPolygon(CDocArchive& in, PointArray& points) {
  points.clear();
  uint16_t count;
  return in.Read(count) && ReadPoints(in, count, points);
}

bool WritePolygon(CDocArchive& out, PointSpan points) {
  return WriteRiffCount(out, points.size()) && WritePoints(out, points);
}

bool ReadPointStream(CDocArchive& in, CPoint& point) { return in.Read(point.x, point.y); }

bool ReadRectStream(CDocArchive& in, CRect& rect) {
  return in.Read(rect.left, rect.top, rect.right, rect.bottom);
}

bool ReadPointArrayStream(CDocArchive& in, PointArray& points) {
  points.clear();
  uint32_t count;
  return in.ReadLength(count) && ReadPoints(in, count, points);
}

bool ReadPoints(CDocArchive& in, uint64_t count, PointArray& points) {
  return in.ReadArray(points, count);
}

bool WritePoints(CDocArchive& out, PointSpan points) {
  static_assert(sizeof(CPoint) == kRiffPointSize &&
                kStoredSize<int32_t, int32_t> == kRiffPointSize);
  return points.empty() || out.WriteBytes(points.data(), points.size_bytes());
}

}  // namespace tvn
