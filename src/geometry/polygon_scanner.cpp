#include "geometry/polygon_scanner.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "geometry/rects.h"

namespace tvn {
namespace {

// a * b / c with halves rounded up, for distances that may need more than 31 bits.
int64_t ScaleDistance(int64_t a, int64_t b, int64_t c) {
  return static_cast<int64_t>(static_cast<double>(a) * b / c + 0.5);
}

void Widen(ColumnRange& range, ColumnRange other) {
  range = {std::min(range.left, other.left), std::max(range.right, other.right)};
}

// A stretch of a polygon between two turning points, walked from its top to its bottom whichever
// way the polygon runs.
class Chain {
 public:
  // The polygon runs through it from vertex `start` to vertex `end`.
  Chain(PointSpan polygon, size_t start, size_t end, size_t order)
      : polygon_(polygon),
        upward_(polygon[start].y > polygon[end].y),
        top_(upward_ ? end : start),
        edges_((end + polygon.size() - start) % polygon.size()),
        order_(order) {}

  bool upward() const { return upward_; }
  size_t order() const { return order_; }
  int32_t Top() const { return Vertex(0).y; }
  int32_t Bottom() const { return Vertex(edges_).y; }
  bool IsUsedUp() const { return edge_ == edges_; }

  // Passes over the edges that end above `row`.
  void SkipTo(int32_t row) {
    for (size_t end = edges_; edge_ < end;) {
      const size_t middle = edge_ + (end - edge_) / 2;
      if (Vertex(middle + 1).y < row) {
        edge_ = middle + 1;
      } else {
        end = middle;
      }
    }
  }

  // The columns of all its edges on `row`, which is then left behind.
  ColumnRange Cross(int32_t row, bool inclusive) {
    ColumnRange columns = EdgeColumns(row, inclusive);
    if (Vertex(edge_ + 1).y != row) return columns;
    for (; !IsUsedUp() && Vertex(edge_ + 1).y == row; ++edge_) {
      const int32_t x = Vertex(edge_ + 1).x;
      Widen(columns, {x, x});
    }
    if (!IsUsedUp()) Widen(columns, EdgeColumns(row, inclusive));
    return columns;
  }

 private:
  CPoint Vertex(size_t from_top) const {
    const size_t index = upward_ ? top_ + polygon_.size() - from_top : top_ + from_top;
    return polygon_[index < polygon_.size() ? index : index - polygon_.size()];
  }

  ColumnRange EdgeColumns(int32_t row, bool inclusive) const {
    const CPoint upper = Vertex(edge_);
    const CPoint lower = Vertex(edge_ + 1);
    return upward_ ? SegmentSpanOnRow(lower, upper, row, inclusive)
                   : SegmentSpanOnRow(upper, lower, row, inclusive);
  }

  PointSpan polygon_;
  bool upward_;
  size_t top_;
  size_t edges_;
  size_t order_;  // among all chains, as the polygons run
  size_t edge_ = 0;
};

// The vertices at which a polygon turns from rising to falling or back, starting after its first
// sloped edge. Horizontal edges go with the stretch before them.
void FindYTurningPoints(PointSpan polygon, std::vector<size_t>& turns) {
  turns.clear();
  const size_t count = polygon.size();
  const auto direction = [&](size_t edge) {
    return polygon[edge % count].y <=> polygon[(edge + 1) % count].y;
  };
  size_t first = 0;
  while (first < count && direction(first) == 0) ++first;
  if (first == count) return;
  auto previous = direction(first);
  for (size_t edge = first + 1; edge <= first + count; ++edge) {
    const auto current = direction(edge);
    if (current == 0 || current == previous) continue;
    turns.push_back(edge % count);
    previous = current;
  }
}

}  // namespace

ColumnRange SegmentSpanOnRow(CPoint from, CPoint to, int32_t row, bool inclusive) {
  const CPoint west = from.x < to.x ? from : to;
  const CPoint east = from.x < to.x ? to : from;
  if (from.y == to.y) return {west.x, east.x};

  const bool upward = from.y > to.y;
  const int64_t dx = int64_t{east.x} - west.x;
  const int64_t dy = std::abs(int64_t{to.y} - from.y);
  const int64_t rows = std::abs(int64_t{row} - (upward ? west.y : east.y));
  if (inclusive || dy >= dx) {
    const int64_t shift = ScaleDistance(rows, dx, dy);
    const int64_t x = upward ? west.x + shift : east.x - shift;
    return {Saturate(x), Saturate(x + 1)};
  }
  const int64_t first = ScaleDistance(rows, dx + 1, dy + 1);
  const int64_t last = ScaleDistance(rows + 1, dx + 1, dy + 1) - 1;
  if (upward) return {Saturate(west.x + first), Saturate(west.x + last)};
  return {Saturate(east.x - last), Saturate(east.x - first)};
}

// One conversion.
class CPolygonScanner::Sweep {
 public:
  Sweep(CPolygonScanner& scanner, RowRange rows) : scanner_(scanner), rows_(rows) {}

  void AddPolygon(PointSpan polygon) {
    if (polygon.empty()) return;
    FindYTurningPoints(polygon, turns_);
    if (turns_.empty() && !scanner_.exclusive_ && MeetsRows(polygon[0].y, polygon[0].y)) {
      flat_polygons_.push_back(BoundsOfPoints(polygon));
    }
    for (size_t i = 0; i < turns_.size(); ++i) {
      const Chain chain(polygon, turns_[i], turns_[(i + 1) % turns_.size()], chains_.size());
      if (MeetsRows(chain.Top(), chain.Bottom())) chains_.push_back(chain);
    }
  }

  bool Run() {
    std::ranges::sort(chains_, {}, &Chain::Top);
    std::ranges::stable_sort(flat_polygons_, {}, &CRect::top);
    for (int64_t row = NextBusyRow(rows_.first); row <= rows_.last; row = NextBusyRow(row + 1)) {
      if (!ConvertRow(static_cast<int32_t>(row))) return false;
    }
    return true;
  }

 private:
  struct Crossing {
    Chain* chain;
    ColumnRange columns;
  };

  bool MeetsRows(int32_t top, int32_t bottom) const {
    return top <= rows_.last && bottom >= rows_.first;
  }

  // The first row from `row` on with anything on it; past all rows when there is none.
  int64_t NextBusyRow(int64_t row) const {
    if (!crossings_.empty()) return row;
    int64_t next = int64_t{kInt32Max} + 1;
    if (next_chain_ < chains_.size()) next = chains_[next_chain_].Top();
    if (next_flat_ < flat_polygons_.size()) {
      next = std::min<int64_t>(next, flat_polygons_[next_flat_].top);
    }
    return std::max(row, next);
  }

  bool ConvertRow(int32_t row) {
    while (next_flat_ < flat_polygons_.size() && flat_polygons_[next_flat_].top == row) {
      const CRect& flat = flat_polygons_[next_flat_++];
      if (!scanner_.EmitSpan(flat.left, flat.right, row)) return false;
    }
    FindCrossings(row);
    if (!EmitSpans(row)) return false;
    std::erase_if(crossings_, [](const Crossing& crossing) { return crossing.chain->IsUsedUp(); });
    return true;
  }

  void FindCrossings(int32_t row) {
    while (next_chain_ < chains_.size() && chains_[next_chain_].Top() <= row) {
      Chain& chain = chains_[next_chain_++];
      chain.SkipTo(row);
      crossings_.push_back({&chain, {}});
    }
    for (Crossing& crossing : crossings_) {
      crossing.columns = crossing.chain->Cross(row, !scanner_.exclusive_);
    }
    const auto precedes = [](const Crossing& a, const Crossing& b) {
      if (a.columns.left != b.columns.left) return a.columns.left < b.columns.left;
      return a.chain->order() > b.chain->order();
    };
    if (!std::ranges::is_sorted(crossings_, precedes)) std::ranges::sort(crossings_, precedes);
  }

  // The crossing that leaves the area which crossing `opening` enters.
  size_t FindClosing(size_t opening) const {
    size_t index = opening;
    for (int depth = 1; depth > 0 && index + 1 < crossings_.size();) {
      const bool same_way =
          crossings_[++index].chain->upward() == crossings_[opening].chain->upward();
      depth += scanner_.winding_ && same_way ? 1 : -1;
    }
    return index;
  }

  bool EmitSpans(int32_t row) {
    for (size_t next = 0; next < crossings_.size();) {
      ColumnRange span = crossings_[next].columns;
      do {
        const size_t closing = FindClosing(next);
        Widen(span, crossings_[next].columns);
        Widen(span, crossings_[closing].columns);
        next = closing + 1;
      } while (next < crossings_.size() && crossings_[next].columns.left <= span.right);
      if (scanner_.exclusive_) {
        if (span.left == span.right) continue;
        --span.right;
      }
      if (!scanner_.EmitSpan(span.left, span.right, row)) return false;
    }
    return true;
  }

  CPolygonScanner& scanner_;
  RowRange rows_;
  std::vector<size_t> turns_;
  std::vector<Chain> chains_;
  size_t next_chain_ = 0;
  std::vector<CRect> flat_polygons_;  // those that lie on a single row
  size_t next_flat_ = 0;
  std::vector<Crossing> crossings_;  // of the chains under way
};

bool CPolygonScanner::Scan(const PolygonList& polygons, RowRange rows) {
  if (exclusive_) {
    const CRect bounds = BoundsOfPolygons(polygons);
    if (bounds.top >= bounds.bottom) return true;
    rows.last = std::min(rows.last, bounds.bottom - 1);
  }
  Sweep sweep(*this, rows);
  for (const PointArray& polygon : polygons) sweep.AddPolygon(polygon);
  return sweep.Run();
}

}  // namespace tvn
