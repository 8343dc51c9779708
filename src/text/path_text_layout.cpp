#include "text/path_text_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace tvn {
namespace {

// Stands for a step that is not positive.
constexpr double kDefaultStep = 100;
// Fitted text looks for each character's direction afresh, through so many segments in all.
constexpr size_t kFittedSearchBudget = size_t{1} << 24;

DoublePoint VectorBetween(CPoint from, CPoint to) {
  return {double(to.x) - from.x, double(to.y) - from.y};
}

double Dot(DoublePoint a, DoublePoint b) { return a.x * b.x + a.y * b.y; }

CPoint PointAlong(CPoint a, CPoint b, double fraction) {
  const DoublePoint along = VectorBetween(a, b);
  return a + CPoint{TruncToInt(along.x * fraction), TruncToInt(along.y * fraction)};
}

// The longer side and half the shorter one.
int64_t ApproxPointDistance(CPoint p, CPoint q) {
  const int64_t dx = std::abs(int64_t{p.x} - q.x);
  const int64_t dy = std::abs(int64_t{p.y} - q.y);
  return std::max(dx, dy) + std::min(dx, dy) / 2;
}

// Where a circle leaves the line from `a` through `b`; `b` when it does not reach the line.
CPoint PointOnSegmentAtDistance(CPoint center, double radius, CPoint a, CPoint b) {
  if (a == b) return a;
  if (radius <= 0) radius = kDefaultStep;
  const DoublePoint along = VectorBetween(a, b);
  const DoublePoint to_center = VectorBetween(a, center);
  const double square = Dot(along, along);
  const double linear = -2 * Dot(along, to_center);
  const double constant = Dot(to_center, to_center) - radius * radius;
  const double discriminant = linear * linear / (square * square) - 4 * constant / square;
  if (discriminant < 0) return b;
  return PointAlong(a, b, -linear / (2 * square) + std::sqrt(discriminant) / 2);
}

}  // namespace

double PointDistance(CPoint p, CPoint q) {
  const DoublePoint between = VectorBetween(p, q);
  return std::sqrt(Dot(between, between));
}

CPathTextLayout::CPathTextLayout(CShapeRecord path, uint32_t placement, int32_t baseline_offset)
    : path_(std::move(path)),
      anchor_kind_(AnchorKindOf(placement)),
      orientation_(OrientationOf(placement)),
      baseline_offset_(baseline_offset) {}

bool CPathTextLayout::Prepare(const CTransform* transform) {
  path_.ToPolygon();
  if (transform && !transform->IsIdentity()) {
    path_.ApplyTransform(*transform, true);
    path_.ToPolygon();  // A warp bends it again.
  }
  PointArray& points = path_.points;
  segment_lengths_.clear();
  if (points.empty()) return false;
  if (points.size() == 1) points.push_back(CPoint(points.front()));
  for (size_t i = 1; i < points.size(); ++i) {
    segment_lengths_.push_back(PointDistance(points[i - 1], points[i]));
  }
  path_length_ = std::accumulate(segment_lengths_.begin(), segment_lengths_.end(), 0.0);

  start_distance_ = 0;
  mid_remainder_ = 0;
  anchor_segment_ = anchor_kind_ == PathAnchorKind::LastPoint ? LastSegment() : 0;
  if (anchor_kind_ == PathAnchorKind::Middle) {
    double before = 0;
    anchor_segment_ = PointAtArcLength(0, before, path_length_ / 2).segment;
    // From the segment's start, as the layout measures it in both directions.
    start_distance_ = path_length_ / 2 - before;
  }
  return true;
}

void CPathTextLayout::FindNearestSegment(CPoint point) {
  if (point == kNoPathAnchor) return;
  anchor_segment_ = 0;
  use_reference_ = true;
  const PointArray& points = path_.points;
  if (points.size() < 2) return;
  const auto detour = [&](size_t i) {
    return ApproxPointDistance(points[i], point) + ApproxPointDistance(points[i + 1], point) -
           ApproxPointDistance(points[i], points[i + 1]);
  };
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    if (detour(i) < detour(anchor_segment_)) anchor_segment_ = i;
  }
  start_distance_ = PointDistance(points[anchor_segment_], point);
  SettleAtThePathsEnds(point);
}

// The reference's distance from the anchor segment's start stands for a point of the path near it
// while the reference lies beside the segment. Before the path's start the nearest point is the
// start, and beyond what the last segment reaches it is the nearest point of that segment.
void CPathTextLayout::SettleAtThePathsEnds(CPoint point) {
  const CPoint from = path_.points[anchor_segment_];
  const CPoint to = path_.points[anchor_segment_ + 1];
  const double length = PointDistance(from, to);
  if (length == 0) return;
  const double along = Dot(VectorBetween(from, to), VectorBetween(from, point)) / length;
  const bool before_start = anchor_segment_ == 0 && along < 0;
  const bool beyond_last = anchor_segment_ + 2 == path_.points.size() && start_distance_ > length;
  if (before_start || beyond_last) start_distance_ = std::clamp(along, 0.0, length);
}

void CPathTextLayout::SetAdvances(std::span<const int32_t> advances, bool fit_whole) {
  advances_.assign(advances.begin(), advances.end());
  anchor_char_ = 0;
  spacing_ = 0;
  const size_t count = advances_.size();
  if (anchor_kind_ == PathAnchorKind::Middle && count > 0) {
    const int64_t half = std::accumulate(advances_.begin(), advances_.end(), int64_t{0}) / 2;
    int64_t sum = advances_.front();
    while (sum < half && anchor_char_ + 1 < count) sum += advances_[++anchor_char_];
    mid_remainder_ = advances_[anchor_char_] - (sum - half);
  } else if (anchor_kind_ == PathAnchorKind::Fitted && count > 1) {
    const int64_t ends = (int64_t{advances_.front()} + advances_.back()) / 2;
    spacing_ = fit_whole ? path_length_ / count : (path_length_ - ends) / (count - 1);
  }
}

std::vector<CAffineMatrix> CPathTextLayout::Layout() const {
  if (segment_lengths_.empty()) return {};
  std::vector<CAffineMatrix> placements(advances_.size());
  if (anchor_kind_ == PathAnchorKind::Fitted) {
    LayoutFitted(placements);
    return placements;
  }
  const size_t backward =
      anchor_kind_ == PathAnchorKind::LastPoint ? advances_.size() : anchor_char_;
  LayoutBackward(std::span(placements).first(backward), std::span(advances_).first(backward));
  LayoutForward(std::span(placements).subspan(backward), std::span(advances_).subspan(backward));
  return placements;
}

bool CPathTextLayout::HasStartDistance() const {
  return use_reference_ || anchor_kind_ == PathAnchorKind::Middle;
}

void CPathTextLayout::LayoutForward(std::span<CAffineMatrix> placements,
                                    std::span<const int32_t> advances) const {
  Place place{path_.points[anchor_segment_], anchor_segment_};
  if (HasStartDistance() && start_distance_ > 0) {
    place = PointForward(place, start_distance_, LastSegment());
  }
  if (anchor_kind_ == PathAnchorKind::Middle) place = PointBackward(place, mid_remainder_);
  for (size_t i = 0; i < placements.size(); ++i) {
    Place next = PointForward(place, advances[i], LastSegment());
    placements[i] = Orient(place.point, next.point);
    place = next;
  }
}

void CPathTextLayout::LayoutBackward(std::span<CAffineMatrix> placements,
                                     std::span<const int32_t> advances) const {
  Place place{path_.points[anchor_segment_ + 1], anchor_segment_};
  // The anchor may be the segment's end, as where the middle of a path is a corner, which rounding
  // may leave a little beyond it, or the end may lie nearer to a reference point than the segment's
  // length. A move that is not positive is none, where a character's step would stand for the
  // default one.
  const double rest_of_segment = segment_lengths_[anchor_segment_] - start_distance_;
  if (HasStartDistance() && rest_of_segment > 0) place = PointBackward(place, rest_of_segment);
  if (anchor_kind_ == PathAnchorKind::Middle) place = PointBackward(place, mid_remainder_);
  for (size_t i = placements.size(); i-- > 0;) {
    const Place origin = PointBackward(place, advances[i]);
    placements[i] = Orient(origin.point, place.point);
    place = origin;
  }
}

void CPathTextLayout::LayoutFitted(std::span<CAffineMatrix> placements) const {
  Place place{path_.points.front(), 0};
  double length_before = 0;
  for (size_t i = 0; i < placements.size(); ++i) {
    if (i > 0) place = PointAtArcLength(place.segment, length_before, i * spacing_);
    const size_t reach = place.segment + kFittedSearchBudget / placements.size();
    Place next = PointForward(place, advances_[i], std::min(reach, LastSegment()));
    placements[i] = Orient(place.point, next.point);
  }
}

CPathTextLayout::Place CPathTextLayout::PointForward(Place from, double distance,
                                                     size_t last_segment) const {
  const PointArray& points = path_.points;
  size_t segment = from.segment;
  while (segment < last_segment &&
         ApproxPointDistance(from.point, points[segment + 1]) < TruncToInt(distance)) {
    ++segment;
  }
  const bool ends_in_a_point =
      segment == LastSegment() && segment > 0 && points[segment] == points[segment + 1];
  const size_t line = ends_in_a_point ? segment - 1 : segment;
  return {PointOnSegmentAtDistance(from.point, distance, points[line], points[line + 1]), segment};
}

CPathTextLayout::Place CPathTextLayout::PointBackward(Place from, double distance) const {
  const PointArray& points = path_.points;
  size_t segment = from.segment;
  while (segment > 0 && ApproxPointDistance(from.point, points[segment]) < TruncToInt(distance)) {
    --segment;
  }
  return {PointOnSegmentAtDistance(from.point, distance, points[segment + 1], points[segment]),
          segment};
}

// `length_before` is that of the segments before `segment`, and follows it.
CPathTextLayout::Place CPathTextLayout::PointAtArcLength(size_t segment, double& length_before,
                                                         double target) const {
  while (segment < LastSegment() && length_before + segment_lengths_[segment] < target) {
    length_before += segment_lengths_[segment++];
  }
  const double length = segment_lengths_[segment];
  const double fraction = length > 0 ? (target - length_before) / length : 0;
  return {PointAlong(path_.points[segment], path_.points[segment + 1], fraction), segment};
}

// A vertical step is made to lean by a unit, which also moves what follows.
CAffineMatrix CPathTextLayout::Orient(CPoint from, CPoint& to) const {
  if (to.x == from.x) to.x += to.x < kInt32Max ? 1 : -1;
  const DoublePoint step = VectorBetween(from, to);
  const double length = PointDistance(from, to);
  const double cosine = step.x / length;
  const double sine = step.y / length;

  CLinearMatrix linear;
  if (orientation_ == PathOrientation::Rotated) linear = {cosine, sine, -sine, cosine};
  if (orientation_ == PathOrientation::SkewedVertically) linear.b = sine;
  if (orientation_ == PathOrientation::SkewedHorizontally) linear.c = -sine;
  return CAffineMatrix(linear, from.x - baseline_offset_ * sine,
                       from.y + baseline_offset_ * cosine);
}

}  // namespace tvn
