#include "geometry/clip/clip_area.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace tvn {
namespace {

constexpr int32_t kBandLines = 64;
// Bounds the memory of the converted lines: each line counts as one more interval.
constexpr size_t kMaxKeptIntervals = 1 << 18;

// Gathers what the edges do on one line, in scan coordinates.
class LineConverter {
 public:
  explicit LineConverter(bool winding) : winding_(winding) {}

  // An edge is crossed from its first line to the one before its last, so that a vertex counts
  // once where the outline passes through it, and twice or not at all where it turns back.
  void AddEdge(CPoint from, CPoint to, int32_t line) {
    const bool falling = from.y < to.y;
    const CPoint top = falling ? from : to;
    const CPoint bottom = falling ? to : from;
    if (line < top.y || line > bottom.y) return;
    if (top.y == bottom.y) {
      pieces_.push_back({std::min(from.x, to.x), std::max(from.x, to.x)});
    } else if (line == bottom.y) {
      pieces_.push_back({bottom.x, bottom.x});
    } else {
      crossings_.push_back({Position(top, bottom, line), falling ? 1 : -1});
    }
  }

  // Appends the line's coverage and starts afresh.
  void Finish(std::vector<LineInterval>& out) {
    AddInteriorPieces();
    std::ranges::sort(pieces_, {}, &LineInterval::first);
    const size_t start = out.size();
    for (const LineInterval& piece : pieces_) {
      if (out.size() > start && piece.first <= int64_t{out.back().last} + 1) {
        out.back().last = std::max(out.back().last, piece.last);
      } else {
        out.push_back(piece);
      }
    }
    crossings_.clear();
    pieces_.clear();
  }

 private:
  struct Crossing {
    int64_t position;  // twice the pixel it is on, or the odd number between two pixels
    int direction;
  };

  static int64_t Position(CPoint top, CPoint bottom, int32_t line) {
    const int64_t dx = int64_t{bottom.x} - top.x;
    const uint64_t dy = int64_t{bottom.y} - top.y;
    const uint64_t product = static_cast<uint64_t>(std::abs(dx)) * (int64_t{line} - top.y);
    const int64_t shift = 2 * (product / dy) + (product % dy != 0);
    return 2 * int64_t{top.x} + (dx < 0 ? -shift : shift);
  }

  void AddInteriorPieces() {
    std::ranges::sort(crossings_, {}, &Crossing::position);
    int count = 0;
    int64_t entry = 0;
    const auto inside = [&] { return winding_ ? count != 0 : count % 2 != 0; };
    for (const Crossing& crossing : crossings_) {
      if (!inside()) entry = crossing.position;
      count += crossing.direction;
      if (inside()) continue;
      const LineInterval piece{Saturate(CeilDiv(entry, 2)),
                               Saturate(FloorDiv(crossing.position, 2))};
      if (piece.first <= piece.last) pieces_.push_back(piece);
    }
  }

  bool winding_;
  std::vector<Crossing> crossings_;
  std::vector<LineInterval> pieces_;
};

}  // namespace

CClipArea::CClipArea(const PolygonList& polygons, bool winding)
    : winding_(winding), box_(BoundsOfPolygons(polygons)) {
  for (const PointArray& polygon : polygons) {
    for (size_t i = 0; i < polygon.size(); ++i) {
      edges_.push_back({polygon[i], polygon[i + 1 < polygon.size() ? i + 1 : 0]});
    }
  }
}

LineCoverageView CClipArea::Line(ScanAxis axis, int32_t line, WorkMeter* meter) {
  const CRect extent = InScanAxes(box_, axis);
  if (line < extent.top || line > extent.bottom) return {};
  const auto index = static_cast<int32_t>((int64_t{line} - extent.top) % kBandLines);
  const int32_t first_line = line - index;

  auto& bands = bands_[static_cast<size_t>(axis)];
  auto found = bands.find(first_line);
  if (found == bands.end()) {
    if (kept_intervals_ > kMaxKeptIntervals) {
      bands_ = {};
      kept_intervals_ = 0;
    }
    std::optional<Band> converted = ConvertBand(axis, first_line, meter);
    if (!converted) return {};
    found = bands.emplace(first_line, std::move(*converted)).first;
    kept_intervals_ += found->second.intervals.size() + kBandLines;
  }
  const Band& band = found->second;
  return {band.intervals.begin() + band.line_starts[index],
          band.intervals.begin() + band.line_starts[index + 1]};
}

std::optional<CClipArea::Band> CClipArea::ConvertBand(ScanAxis axis, int32_t first_line,
                                                      WorkMeter* meter) const {
  constexpr size_t kPassedEdgesPerStep = 8;
  if (!Pay(meter, edges_.size() / kPassedEdgesPerStep)) return std::nullopt;
  const int32_t last_line =
      std::min(SaturatingAdd(first_line, kBandLines - 1), InScanAxes(box_, axis).bottom);
  const auto for_each_meeting_edge = [&](const auto& visit) {
    for (const Edge& edge : edges_) {
      const CPoint from = InScanAxes(edge.from, axis);
      const CPoint to = InScanAxes(edge.to, axis);
      if (std::min(from.y, to.y) <= last_line && std::max(from.y, to.y) >= first_line)
        visit(from, to);
    }
  };
  // The edges that meet the band are counted before they are gathered, so that a band that what
  // remains cannot pay for, which a later line asks for again, costs no more than its count.
  size_t meeting = 0;
  uint64_t crossings = 0;
  for_each_meeting_edge([&](CPoint from, CPoint to) {
    ++meeting;
    crossings += std::abs(std::clamp(to.y, first_line, last_line) -
                          std::clamp(from.y, first_line, last_line));
  });
  // The crossings of a line are sorted.
  const uint64_t sorting = crossings * std::bit_width(crossings / kBandLines) / 2;
  if (!Pay(meter, edges_.size() / kPassedEdgesPerStep +
                      meeting * (kBandLines / kPassedEdgesPerStep) + crossings + sorting))
    return std::nullopt;
  std::vector<Edge> edges;
  edges.reserve(meeting);
  for_each_meeting_edge([&](CPoint from, CPoint to) { edges.push_back({from, to}); });

  Band band{{}, {0}};
  LineConverter converter(winding_);
  for (int64_t line = first_line; line <= last_line; ++line) {
    for (const Edge& edge : edges) converter.AddEdge(edge.from, edge.to, Saturate(line));
    converter.Finish(band.intervals);
    band.line_starts.push_back(static_cast<uint32_t>(band.intervals.size()));
  }
  return band;
}

}  // namespace tvn
