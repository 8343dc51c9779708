// Unions, intersections and bounds of rectangles whose four edges are inclusive.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "base/rect.h"

namespace tvn {

// Swaps reversed edges. This turns kEmptyRect into the whole plane.
constexpr CRect NormalizedRect(const CRect& rect) {
  return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
          std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

// Returns whether the union is valid. `out` may be `a` or `b`.
constexpr bool UnionRects(CRect& out, const CRect& a, const CRect& b) {
  out = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
         std::max(a.bottom, b.bottom)};
  return out.IsValid();
}

// Shared edges count; a rectangle that is not valid overlaps nothing.
constexpr bool RectsOverlap(const CRect& a, const CRect& b) {
  return std::max(a.left, b.left) <= std::min(a.right, b.right) &&
         std::max(a.top, b.top) <= std::min(a.bottom, b.bottom);
}

// Returns whether the two overlap; if not, `out` is kEmptyRect. `out` may be `a` or `b`.
constexpr bool IntersectRects(CRect& out, const CRect& a, const CRect& b) {
  const CRect common{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
  out = common.IsValid() ? common : kEmptyRect;
  return common.IsValid();
}

// Moves every edge outward, saturating. kEmptyRect stays empty.
constexpr CRect InflatedRect(const CRect& rect, int32_t dx, int32_t dy) {
  if (rect == kEmptyRect) return rect;
  return {SaturatingSub(rect.left, dx), SaturatingSub(rect.top, dy), SaturatingAdd(rect.right, dx),
          SaturatingAdd(rect.bottom, dy)};
}

// Saturates. kEmptyRect stays empty.
constexpr CRect MovedRect(const CRect& rect, CPoint offset) {
  if (rect == kEmptyRect) return rect;
  const CPoint near_corner = rect.TopLeft() + offset;
  const CPoint far_corner = rect.BottomRight() + offset;
  return {near_corner.x, near_corner.y, far_corner.x, far_corner.y};
}

// The same pixels, for a receiver that leaves the right and bottom edges out.
constexpr CRect WithExclusiveEnds(const CRect& rect) {
  return {rect.left, rect.top, SaturatingAdd(rect.right, 1), SaturatingAdd(rect.bottom, 1)};
}

constexpr void ExtendRect(CRect& rect, CPoint point) {
  UnionRects(rect, rect, {point.x, point.y, point.x, point.y});
}

// Extends `rect`, which usually starts as kEmptyRect, by the points.
constexpr void GetPointsBounds(CRect& rect, std::span<const CPoint> points) {
  for (const CPoint point : points) ExtendRect(rect, point);
}

constexpr CRect BoundsOfPoints(std::span<const CPoint> points) {
  CRect bounds = kEmptyRect;
  GetPointsBounds(bounds, points);
  return bounds;
}

// The high nibble of `alignment` picks x and the low one y: 0 is the left or top edge, 2 the right
// or bottom edge, anything else the middle.
constexpr CPoint AlignPointInRect(const CRect& rect, uint8_t alignment) {
  constexpr int kNearEdge = 0;
  constexpr int kFarEdge = 2;
  const auto pick = [](int code, int32_t low, int32_t middle, int32_t high) {
    return code == kNearEdge ? low : code == kFarEdge ? high : middle;
  };
  const CPoint center = rect.Center();
  return {pick(alignment >> 4, rect.left, center.x, rect.right),
          pick(alignment & 0xf, rect.top, center.y, rect.bottom)};
}

}  // namespace tvn
