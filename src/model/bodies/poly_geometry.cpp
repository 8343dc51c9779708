/*
 * Keeps a polygon or Bezier chain as two parallel arrays, one flag byte for each point. The
 * constructor derives the flags from a pattern and may repeat the first point to close the shape.
 * Node and control point counts then leave that closing point out. Both readers even up the arrays
 * at the end, since other methods rely on their equal length.
 */
#include "model/bodies/poly_geometry.h"

#include <algorithm>

#include "base/hot_code.h"
#include "model/typed_value.h"

namespace tvn {
namespace {

constexpr uint32_t kPointFlagsTag = 116;
constexpr size_t kFewestClosedPoints = 3;

// For the Bezier pattern, seven points become anchor, control, control, anchor, control, control,
// plain. The last point starts no curve and stays plain, as do leftover points that do not fill
// one.
std::vector<uint8_t> FlagsOfPattern(uint8_t pattern, size_t count) {
  std::vector<uint8_t> flags(count, pattern == kBezierControl ? kPlainPoint : pattern);
  if (pattern == kBezierControl) {
    for (size_t i = 0; i + kCubicDegree < count; i += kCubicDegree) {
      flags[i] = kBezierAnchor;
      flags[i + 1] = flags[i + 2] = kBezierControl;
    }
  } else if (pattern == kSmoothControl && count > 0) {
    flags.front() = flags.back() = kPlainPoint;
  }
  return flags;
}

}  // namespace

CPolyGeometry::CPolyGeometry(uint8_t flag_pattern, PointSpan points, bool close)
    : CShapeGeometry(GeometryKind::Poly),
      points_(points.begin(), points.end()),
      flags_(FlagsOfPattern(flag_pattern, points.size())) {
  // One or two points are never closed, even when they coincide or `close` is set.
  if (points.size() < kFewestClosedPoints) return;
  if (points.front() == points.back()) {
    flags_.back() |= kClosingPoint;
  } else if (close) {
    // Three distinct points A, B, C become A, B, C, A. The added point is viewed in the caller's
    // array, not in points_, so growing points_ cannot invalidate it.
    InsertPoints(points.size(), flags_.front() | kClosingPoint, points.first(1));
  }
}

// `index` may be at most the current size, and `points` must not view points_ itself, which the
// insertion may reallocate.
void CPolyGeometry::InsertPoints(size_t index, uint8_t flags, PointSpan points) {
  // First, so that nothing can fail between the two insertions.
  flags_.reserve(flags_.size() + points.size());
  points_.insert(points_.begin() + index, points.begin(), points.end());
  flags_.insert(flags_.begin() + index, points.size(), flags);
}

bool CPolyGeometry::IsClosed() const {
  return points_.size() >= kFewestClosedPoints && EndsWithClosingPoint();
}

int32_t CPolyGeometry::GetNodeCount() const {
  // Seven points of a closed Bezier chain, four of them controls, give 7 - 4 - 1 = 2 nodes.
  return Saturate(std::ssize(flags_) - std::ranges::count(flags_, kBezierControl) -
                  EndsWithClosingPoint());
}

TVN_HOT int32_t CPolyGeometry::GetControlPointCount() const {
  // A closed triangle stores four points and reports three. Passing this count to GetControlPoints
  // therefore leaves out the repeated point.
  return Saturate(points_.size() - IsClosed());
}

std::vector<CPoint> CPolyGeometry::GetControlPoints(int32_t maximum) const {
  return {points_.begin(), points_.begin() + std::min(points_.size(), Saturate<size_t>(maximum))};
}

void CPolyGeometry::Offset(CPoint vector) {
  for (CPoint& point : points_) point = point + vector;
}

void CPolyGeometry::Transform(const CTransform& transform) {
  transform.matrix.TransformPoints(points_);
}

bool CPolyGeometry::ReadRiff(CDocArchive& in) {
  const bool ok =
      ReadObjectRecord(in, *this, kGeometryRecordTag, kPolyGeometryTag, [&](uint32_t tag) {
        if (tag == TypedValue::Polygon)
          return ReadTypedValueRiff(in, TypedValue::Polygon, &points_);
        if (tag != kPointFlagsTag) return in.SkipTaggedField(tag);
        // A flag is one byte, so the field's length is also the number of flags.
        return in.ReadFieldBody([&](uint32_t length) { return in.ReadArray(flags_, length); });
      });
  // Done after the whole record, because the two fields may come in either order, and after a
  // failure too. Five points with three flags get two plain ones, and surplus flags are dropped.
  flags_.resize(points_.size(), kPlainPoint);
  return ok;
}

bool CPolyGeometry::WriteRiff(CDocArchive& out) const {
  return WriteObjectRecord(out, *this, kGeometryRecordTag, kPolyGeometryTag, [&] {
    return WriteTypedValueRiff(out, TypedValue::Polygon, &points_) &&
           out.Write(kPointFlagsTag, Saturate<uint32_t>(flags_.size())) && out.WriteBytes(flags_);
  });
}

bool CPolyGeometry::ReadStream(CDocArchive& in, uint32_t) {
  uint32_t flag_count;
  // In this form the flags come first, with a count of their own that may differ from the number
  // of points.
  const bool ok = in.ReadLength(flag_count) && in.ReadArray(flags_, flag_count) &&
                  ReadPointArrayStream(in, points_);
  flags_.resize(points_.size(), kPlainPoint);
  return ok;
}

}  // namespace tvn
