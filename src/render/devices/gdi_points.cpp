#include "render/devices/gdi_points.h"

#include <algorithm>

#include "base/flags.h"
#include "base/hot_code.h"
#include "geometry/curves/curve_types.h"

namespace tvn {
namespace {

enum class Side : uint8_t { Left = 1, Right = 2, Top = 4, Bottom = 8 };
TVN_FLAG_ENUM(Side)

// The sides of the window beyond which a point lies.
Flags<Side> Outcode(CPoint point, const CRect& window) {
  Flags<Side> sides;
  sides.Set(Side::Left, point.x < window.left);
  sides.Set(Side::Right, point.x > window.right);
  sides.Set(Side::Top, point.y < window.top);
  sides.Set(Side::Bottom, point.y > window.bottom);
  return sides;
}

bool IsBeyondCorner(CPoint point, const CRect& window) {
  const Flags<Side> sides = Outcode(point, window);
  return sides.Has(Side::Left | Side::Right) && sides.Has(Side::Top | Side::Bottom);
}

CPoint Clamped(CPoint point, const CRect& window) {
  return {std::clamp(point.x, window.left, window.right),
          std::clamp(point.y, window.top, window.bottom)};
}

// The u at which the line from (u0, v0) to (u1, v1) reaches v, which lies between v0 and v1.
int32_t Crossing(int32_t u0, int32_t v0, int32_t u1, int32_t v1, int32_t v) {
  const double offset = (double(u1) - u0) * (double(v) - v0) / (double(v1) - v0);
  return Saturate(u0 + static_cast<int64_t>(offset));
}

// Moves a point toward `other`, onto the line of a window edge that separates the two.
CPoint MovedOntoEdge(CPoint point, CPoint other, const CRect& window) {
  const Flags<Side> sides = Outcode(point, window);
  if (sides.Has(Side::Top | Side::Bottom)) {
    const int32_t y = sides.Has(Side::Top) ? window.top : window.bottom;
    return {Crossing(point.x, point.y, other.x, other.y, y), y};
  }
  const int32_t x = sides.Has(Side::Left) ? window.left : window.right;
  return {x, Crossing(point.y, point.x, other.y, other.x, x)};
}

// Each move brings one coordinate into the window for good, so there are at most four.
void ClipSegment(CPoint& start, CPoint& end, const CRect& window) {
  while ((Outcode(start, window) | Outcode(end, window)).Any() &&
         !Outcode(start, window).Has(Outcode(end, window))) {
    if (Outcode(start, window).Any()) {
      start = MovedOntoEdge(start, end, window);
    } else {
      end = MovedOntoEdge(end, start, window);
    }
  }
  start = Clamped(start, window);
  end = Clamped(end, window);
}

void AppendClippedSegments(PointArray& out, PointSpan points, bool closed, const CRect& window) {
  const size_t first = out.size();
  const auto append_new = [&](CPoint point) {
    if (out.size() == first || out.back() != point) out.push_back(point);
  };
  const auto append_segment = [&](CPoint start, CPoint end) {
    // The figure goes round the corner here; a short cut could cross what is visible.
    if (IsBeyondCorner(start, window) && (closed || out.size() > first))
      append_new(Clamped(start, window));
    ClipSegment(start, end, window);
    append_new(start);
    out.push_back(end);
  };
  for (size_t i = 1; i < points.size(); ++i) append_segment(points[i - 1], points[i]);
  if (closed && points.back() != points.front()) append_segment(points.back(), points.front());
}

CPoint ThirdOfTheWay(CPoint from, CPoint to) {
  const auto third = [](int64_t a, int64_t b) { return Saturate(a + (b - a) / 3); };
  return {third(from.x, to.x), third(from.y, to.y)};
}

}  // namespace

TVN_HOT size_t ClipToGdiWindow(PointArray& out, PointSpan points, bool closed,
                               const CRect& window) {
  if (points.size() < 2) return 0;
  const size_t first = out.size();
  if (std::ranges::all_of(points, [&](CPoint point) { return window.Contains(point); })) {
    PointArrayAppend(out, points);
  } else {
    AppendClippedSegments(out, points, closed, window);
  }
  if (const CPoint start = out[first]; closed && out.back() != start) out.push_back(start);
  return out.size() - first;
}

void CompleteBezierChain(PointArray& chain) {
  if (chain.empty()) return;
  const size_t spare = (chain.size() - 1) % kCubicDegree;
  if (spare == 0) return;
  const CPoint start = chain[chain.size() - 1 - spare];
  const CPoint control = chain[chain.size() - 2];
  const CPoint end = chain.back();
  chain.resize(chain.size() - spare);
  if (spare == 1) {
    chain.insert(chain.end(), {start, end, end});
  } else {
    chain.insert(chain.end(), {ThirdOfTheWay(control, start), ThirdOfTheWay(control, end), end});
  }
}

}  // namespace tvn
