// A plain model of the scan converter: every chain is walked vertex by vertex on every row and the
// crossings are inserted one at a time, with no active list and no skipping.
#pragma once

#include <algorithm>
#include <vector>

#include "geometry/polygon_scanner.h"
#include "geometry/rects.h"

namespace tvn::test {

inline std::vector<CRect> ModelScanSpans(const PolygonList& polygons, bool winding,
                                         bool exclusive) {
  // Vertex indices of a run of edges, followed in point order with wrap-around, along which y
  // never changes direction; level edges may lie within it.
  struct Chain {
    size_t start;
    size_t end;
  };
  struct Crossing {
    bool upward;
    ColumnRange columns;
  };
  std::vector<std::vector<Chain>> chains(polygons.size());
  for (size_t k = 0; k < polygons.size(); ++k) {
    const PointArray& p = polygons[k];
    const size_t n = p.size();
    const auto direction = [&](size_t edge) { return p[edge % n].y <=> p[(edge + 1) % n].y; };
    // Starts from an edge that is not level, because a level one has no direction to compare with.
    // A polygon without such an edge gets no chains and is handled as a flat one further down.
    size_t first = 0;
    while (first < n && direction(first) == 0) ++first;
    if (first == n) continue;
    std::vector<size_t> turns;
    // The loop comes round to the first edge again so that a turn there is found as well. For the
    // corners (0,0), (10,0), (10,5), (0,5) the first sloping edge is 1, the turns are vertices 3
    // and 1, and the chains run 3 to 1 and 1 to 3.
    for (size_t edge = first + 1, previous = first; edge <= first + n; ++edge) {
      if (direction(edge) == 0 || direction(edge) == direction(previous)) continue;
      turns.push_back(edge % n);
      previous = edge;
    }
    for (size_t i = 0; i < turns.size(); ++i) {
      chains[k].push_back({turns[i], turns[(i + 1) % turns.size()]});
    }
  }

  const CRect bounds = BoundsOfPolygons(polygons);
  std::vector<CRect> spans;
  // A 64-bit row can step past kInt32Max and end the loop. The exclusive mode leaves out the
  // bottom row.
  for (int64_t row = bounds.top; row <= int64_t{bounds.bottom} - exclusive; ++row) {
    const auto y = static_cast<int32_t>(row);
    std::vector<Crossing> crossings;
    for (size_t k = 0; k < polygons.size(); ++k) {
      const PointArray& p = polygons[k];
      const size_t n = p.size();
      // Adding n first keeps a step of -1 from index 0 in range.
      const auto at = [&](size_t index, int step) { return (index + n + step) % n; };
      if (n > 0 && chains[k].empty() && !exclusive && p[0].y == y) {
        CRect flat = kEmptyRect;
        for (const CPoint point : p) {
          if (point.y == y) ExtendRect(flat, point);
        }
        spans.push_back({flat.left, y, flat.right, y});
      }
      // Taken by reference: chains are shortened as the rows go down, so rows must be visited in
      // ascending order.
      for (Chain& chain : chains[k]) {
        // The chain's edge on this row, from its lower end to its upper one when it runs upward.
        const auto edge = [&](CPoint& from, CPoint& to, bool& upward) {
          if (chain.start == chain.end) return false;
          upward = p[chain.end].y <= y && y <= p[chain.start].y;
          if (!upward && !(p[chain.start].y <= y && y <= p[chain.end].y)) return false;
          from = upward ? p[at(chain.end, -1)] : p[chain.start];
          to = upward ? p[chain.end] : p[at(chain.start, 1)];
          return true;
        };
        CPoint from, to;
        bool upward;
        if (!edge(from, to, upward)) continue;
        ColumnRange columns = SegmentSpanOnRow(from, to, y, !exclusive);
        const auto widen = [&](ColumnRange more) {
          columns = {std::min(columns.left, more.left), std::max(columns.right, more.right)};
        };
        // The edge ends on this row, so the chain moves to its next vertex, takes in level edges
        // and then the edge that leaves the row. They all widen one crossing; separate ones would
        // upset the pairing below.
        if ((upward ? from.y : to.y) == y) {
          size_t& moving = upward ? chain.end : chain.start;
          const size_t& fixed = upward ? chain.start : chain.end;
          const int step = upward ? -1 : 1;
          moving = at(moving, step);
          while (moving != fixed && p[at(moving, step)].y == y) {
            moving = at(moving, step);
            widen({p[moving].x, p[moving].x});
          }
          if (edge(from, to, upward)) widen(SegmentSpanOnRow(from, to, y, !exclusive));
        }
        // Keeps crossings sorted by left column; of two with the same left, the later one goes in
        // front.
        const auto place = std::ranges::find_if(
            crossings, [&](const Crossing& c) { return c.columns.left >= columns.left; });
        crossings.insert(place, {upward, columns});
      }
    }
    for (size_t i = 0; i < crossings.size();) {
      ColumnRange span = crossings[i].columns;
      do {
        size_t closing = i;
        // Even-odd pairs neighbours. With winding, a crossing in the opening one's direction goes
        // deeper: up, up, down, down takes the depth through 1, 2, 1, 0 and closes at the fourth,
        // where even-odd would form two pairs.
        for (int depth = 1; depth > 0 && closing + 1 < crossings.size();) {
          ++closing;
          depth += winding && crossings[closing].upward == crossings[i].upward ? 1 : -1;
        }
        span.right =
            std::max({span.right, crossings[i].columns.right, crossings[closing].columns.right});
        // A following pair is joined when it shares a column with the span, not when it merely
        // touches it.
        i = closing + 1;
      } while (i < crossings.size() && crossings[i].columns.left <= span.right);
      // The last column is removed after joining, so pairs sharing just that column are still
      // merged, and a one-column span disappears.
      if (exclusive && --span.right < span.left) continue;
      spans.push_back({span.left, y, span.right, y});
    }
  }
  return spans;
}

}  // namespace tvn::test
