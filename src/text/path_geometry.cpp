// How a frame's shape becomes the polyline that its text follows: direction, start and side.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "model/bodies/simple_geometry.h"
#include "model/measuring_context.h"
#include "text/frame_layout.h"
#include "text/layout_cache.h"

namespace tvn {
namespace {

// The deviation allowed where the shape flattens its own curves.
constexpr int32_t kFlatness = 1;

// A combined offset from here up lies on the first side.
constexpr int32_t kFirstSideOffset = 100;

int32_t CombinedOffset(int32_t start, bool first_side) {
  return first_side ? SaturatingAdd(start, kFirstSideOffset) : SaturatingSub(0, start);
}

// Grows with the distance from the top left corner.
int64_t CornerDistance(CPoint point) {
  const auto [shorter, longer] = std::minmax(point.x, point.y);
  return int64_t{shorter >> 1} - (shorter >> 4) + longer;
}

// Whether the signed area is 0 or more.
bool IsPolygonPositive(PointSpan points) {
  double area = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const CPoint next = points[(i + 1) % points.size()];
    area += double(points[i].x) * next.y - double(next.x) * points[i].y;
  }
  return area >= 0;
}

// Makes the point at `index` the first and last of a polyline that ends where it starts.
void RotateClosedPolyline(PointArray& points, int64_t index) {
  if (index <= 0 || index >= std::ssize(points) - 1) return;
  std::rotate(points.begin(), points.begin() + index, points.end() - 1);
  points.back() = points.front();
}

bool RunsForward(const CShapeRecord& polyline, GeometryKind kind) {
  const PointSpan points = polyline.points;
  if (polyline.closed) {
    return (kind == GeometryKind::Poly || kind == GeometryKind::Compound) &&
           IsPolygonPositive(points.first(points.size() - 1));
  }
  std::array ends{points.front(), points.back()};
  ScopedMeasuringContext()->page_to_device().TransformPoints(ends);
  return CornerDistance(ends[1]) > CornerDistance(ends[0]);
}

// Whether each cubic of the chain runs along its chord, as the edges of a polygon do.
bool IsStraightChain(PointSpan chain) {
  constexpr double kLeeway = 1;
  for (size_t i = 0; i + 3 < chain.size(); i += 3) {
    const CPoint from = chain[i], to = chain[i + 3];
    const double length = PointDistance(from, to);
    for (const CPoint control : {chain[i + 1], chain[i + 2]}) {
      // In doubles, since the differences of two coordinates can pass 32 bits.
      const double away = length == 0
                              ? PointDistance(control, from)
                              : std::abs((double(to.x) - from.x) * (double(control.y) - from.y) -
                                         (double(to.y) - from.y) * (double(control.x) - from.x)) /
                                    length;
      if (away > kLeeway) return false;
    }
  }
  return true;
}

// The first outline with its curves, when it has any; they are flattened only once transformed,
// so that a curve that the transform enlarges stays smooth. A polygon keeps its own points.
std::optional<CShapeRecord> CurvedOutlineOf(const CShapeGeometry& outline) {
  if (const auto* simple = dynamic_cast<const CSimpleGeometry*>(&outline))
    return simple->NativeRecord();
  CShapeList curves;
  if (!outline.BuildShapeRecords(curves, /*to_bezier=*/true, kFlatness) || curves.empty() ||
      curves[0].kind != ShapeKind::Bezier || IsStraightChain(curves[0].points))
    return std::nullopt;
  return std::move(curves[0]);
}

void ArrangePoints(CShapeRecord& polyline, PathAnchorKind anchor, int64_t index, bool reversed) {
  PointArray& points = polyline.points;
  const int64_t count = std::ssize(points);
  const auto reverse = [&] {
    if (reversed) ReversePoints(points);
  };
  const auto open_at = [&](int64_t first) {
    if (polyline.closed) RotateClosedPolyline(points, first);
  };
  switch (anchor) {
    case PathAnchorKind::FirstPoint:
      reverse();
      open_at(!reversed ? index : index == count - 1 ? index : count - index - 2);
      break;
    case PathAnchorKind::LastPoint:
      reverse();
      if (reversed) {
        open_at(index == 0 ? 1 : count - index - 1);
      } else {
        open_at(index == count - 2 ? 0 : index + 1);
      }
      break;
    case PathAnchorKind::Middle: {
      const int64_t larger_half = count - count / 2;
      open_at(index < larger_half ? index + count / 2 : index - larger_half);
      reverse();
      break;
    }
    case PathAnchorKind::Fitted:
      break;
  }
}

// Flattened in full, when the call's allowance can pay for that; a path that many texts follow is
// flattened once. Else each cubic is cut into a few even steps, which follow its stored points, so
// that the text still runs along it. Each text pays for its copy of the points.
CShapeRecord FlattenPath(const CShapeRecord& curve) {
  WorkMeter* meter = CallAllowance();
  const auto flatten = [&](bool stepped) {
    CShapeRecord polyline = curve;
    polyline.ToPolygon(stepped);
    return polyline;
  };
  const auto pay_to_flatten = [&] { return Pay(meter, StepsOfFlattening({&curve, 1})); };
  TextLayoutCache* cache = TextLayoutCache::Current();
  if (!cache) return flatten(!pay_to_flatten());
  const CShapeRecord* full = cache->FindPolyline(curve, false);
  if (!full && pay_to_flatten()) full = &cache->KeepPolyline(curve, false, flatten(false));
  if (full && Pay(meter, full->points.size() * WorkMeter::kStepsPerPoint)) return *full;
  const CShapeRecord* stepped = cache->FindPolyline(curve, true);
  return stepped ? *stepped : cache->KeepPolyline(curve, true, flatten(true));
}

}  // namespace

bool FrameLayout::BuildPathPolyline(CShapeRecord& polyline, const CShapeGeometry& outline) {
  std::optional<CShapeRecord> first = CurvedOutlineOf(outline);
  if (!first) {
    CShapeList outlines = OutlinesOf(outline);
    if (outlines.empty()) return false;
    first = std::move(outlines[0]);
  }
  first->ApplyTransform(transform, true);
  polyline = FlattenPath(std::move(*first));
  PointArray& points = polyline.points;
  if (points.empty()) return false;
  if (polyline.closed && points.back() != points.front()) points.push_back(CPoint(points.front()));

  if (path_direction == PathDirection::OldOffset) anchor_mode = kPathAnchorToBeDerived;
  const bool reversed = ChoosePathDirection(polyline, outline);
  ArrangePoints(polyline, AnchorKindOf(path_placement), path_start_index, reversed);
  if (path_start_index == kNoPathStartIndex) path_anchor = points.front();
  return true;
}

bool FrameLayout::ChoosePathDirection(const CShapeRecord& polyline, const CShapeGeometry& outline) {
  if (path_direction == PathDirection::AsGiven) return false;
  const bool forward = RunsForward(polyline, outline.kind());
  if (path_direction == PathDirection::OldOffset) DecodePathOffset(forward, outline.IsClosed());
  path_direction = forward ? PathDirection::Forward : PathDirection::Backward;

  // Following the path the other way puts the same side of it on the other side of the text.
  const bool flipped = path_flip != 0;
  if (path_side != kPathSideAbove && path_side != kPathSideBelow) {
    path_offset = path_start;
  } else if (const bool above = (path_side == kPathSideAbove) == flipped; path_start != 0) {
    path_side_work = kPathSideByOffset;
    path_offset = CombinedOffset(path_start, above);
  } else if (!flipped) {
    path_side_work = above ? kPathSideAbove : kPathSideBelow;
  }
  return forward != flipped;
}

void FrameLayout::DecodePathOffset(bool toggle, bool closed_shape) {
  const bool flipped = path_flip != 0;
  bool below;
  if (path_offset >= kFirstSideOffset) {
    path_start = path_offset - kFirstSideOffset;
    below = toggle == flipped;
  } else {
    path_start = SaturatingSub(0, path_offset);
    below = closed_shape ? toggle || flipped == (path_start != 0) : toggle != flipped;
  }
  path_side = below ? kPathSideBelow : kPathSideAbove;
  if (toggle) path_flip = !flipped;
}

void FrameLayout::EncodeOldPathPlacement(int32_t& side, int32_t& offset) const {
  side = path_side_work;
  if (path_side_work != kPathSideByOffset) {
    offset = 0;
  } else if (path_side == kPathSideAbove || path_side == kPathSideBelow) {
    offset = CombinedOffset(path_start, path_side == kPathSideAbove);
  }
}

void FrameLayout::SetPathGlyphPlacement(std::vector<CAffineMatrix> matrices,
                                        std::vector<CPoint> points) {
  if (glyph_matrices.empty() && !matrices.empty() && path_layout &&
      anchor_mode == kPathAnchorToBeDerived) {
    const PathAnchorKind kind = AnchorKindOf(path_placement);
    const size_t reference = kind == PathAnchorKind::LastPoint ? matrices.size() - 1
                             : kind == PathAnchorKind::Middle  ? matrices.size() / 2
                                                               : 0;
    path_anchor = matrices[reference].TransformPoint({}) - points[reference];
    path_layout->FindNearestSegment(path_anchor);
    anchor_mode = kAnchorAtTextTop;
  }
  glyph_matrices = std::move(matrices);
  glyph_points = std::move(points);
}

void FrameLayout::DropPathLayout() {
  path_layout.reset();
  glyph_matrices.clear();
  glyph_points.clear();
}

}  // namespace tvn
