// Scan conversion of a polygon into a band region.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <tuple>

#include "textengine/band_region.h"

namespace tvn {
namespace {

using Vertices = std::vector<BandVertex>;

constexpr int kFixedPointBits = 16;
constexpr int64_t kCurveSteps = 16;

struct Edge {
  int64_t top = 0;  // both ends belong to the edge
  int64_t bottom = 0;
  int64_t top_x = 0;
  int64_t dx = 0;
  int64_t dy = 0;  // positive

  int32_t XAt(int64_t y) const {
    // Both factors are below 2^32, so only the unsigned product is sure to fit.
    const auto run =
        static_cast<int64_t>(static_cast<uint64_t>(y - top) * static_cast<uint64_t>(std::abs(dx)) /
                             static_cast<uint64_t>(dy));
    return Saturate(dx < 0 ? top_x - run : top_x + run);
  }
};

// One coordinate of a cubic segment at step / kCurveSteps, from the points' whole parts.
int32_t CurveCoordinate(std::span<const BandVertex, 4> points, int32_t BandVertex::*axis,
                        int64_t step) {
  const int64_t rest = kCurveSteps - step;
  const std::array weights{rest * rest * rest, 3 * step * rest * rest, 3 * step * step * rest,
                           step * step * step};
  int64_t sum = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    sum += weights[i] * (points[i].*axis >> kFixedPointBits);
  }
  return Saturate(FloorDiv(sum, kCurveSteps * kCurveSteps * kCurveSteps) << kFixedPointBits);
}

Vertices Flatten(std::span<const BandVertex> vertices) {
  const auto last = std::ranges::find(vertices, BandVertexKind::Last, &BandVertex::kind);
  if (last != vertices.end()) vertices = {vertices.begin(), last + 1};
  Vertices flat;
  for (size_t i = 0; i < vertices.size(); ++i) {
    flat.push_back(vertices[i]);
    if (i + 3 >= vertices.size() || vertices[i + 1].kind != BandVertexKind::Control ||
        vertices[i + 2].kind != BandVertexKind::Control) {
      continue;
    }
    const auto segment = vertices.subspan(i).first<4>();
    for (int64_t step = 1; step < kCurveSteps; ++step) {
      flat.push_back({CurveCoordinate(segment, &BandVertex::x, step),
                      CurveCoordinate(segment, &BandVertex::y, step)});
    }
    i += 2;
  }
  return flat;
}

// Where the contour goes on in the same direction, the edge stops one unit short of its end, so
// that the vertex is crossed once.
void AddContourEdges(std::span<const BandVertex> contour, std::vector<Edge>& edges) {
  std::vector<size_t> sloped;
  for (size_t i = 0; i + 1 < contour.size(); ++i) {
    if (contour[i].y != contour[i + 1].y) sloped.push_back(i);
  }
  const auto descends = [&](size_t i) { return contour[i].y < contour[i + 1].y; };
  for (size_t n = 0; n < sloped.size(); ++n) {
    const size_t i = sloped[n];
    const BandVertex& upper = contour[descends(i) ? i : i + 1];
    const BandVertex& lower = contour[descends(i) ? i + 1 : i];
    Edge edge{upper.y, lower.y, upper.x, int64_t{lower.x} - upper.x, int64_t{lower.y} - upper.y};
    if (descends(i) == descends(sloped[(n + 1) % sloped.size()])) {
      descends(i) ? --edge.bottom : ++edge.top;
    }
    edges.push_back(edge);
  }
}

std::vector<Edge> BuildEdgeTable(std::span<const BandVertex> vertices) {
  std::vector<Edge> edges;
  for (size_t first = 0, i = 0; i < vertices.size(); ++i) {
    if (vertices[i].kind == BandVertexKind::ContourBreak || i + 1 == vertices.size()) {
      AddContourEdges(vertices.subspan(first, i + 1 - first), edges);
      first = i + 1;
    }
  }
  std::ranges::sort(edges, {}, &Edge::top);
  return edges;
}

void EmitBand(std::vector<int32_t>& crossings, int32_t y, std::vector<BandSpan>& spans) {
  std::ranges::sort(crossings);
  for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
    if (!spans.empty() && spans.back().y == y && spans.back().right == crossings[i]) {
      spans.back().right = crossings[i + 1];
    } else if (crossings[i] < crossings[i + 1]) {
      spans.push_back({crossings[i], crossings[i + 1], y});
    }
  }
}

enum class ScanResult { Done, OddCrossings, TooLarge };

// The limit holds for the pairs of crossings that the scan visits, kept or not: pairs that meet
// at one x make no span, and would otherwise let a scan of any length through.
ScanResult ScanEdges(std::span<const Edge> table, int32_t band_height,
                     std::vector<BandSpan>& spans) {
  std::vector<Edge> active;
  std::vector<int32_t> crossings;
  int64_t pairs = 0;
  for (int64_t y = 0; !table.empty() || !active.empty(); y += band_height) {
    if (active.empty()) y = CeilDiv(table.front().top, band_height) * band_height;
    std::erase_if(active, [&](const Edge& edge) { return edge.bottom < y; });
    crossings.clear();
    for (const Edge& edge : active) crossings.push_back(edge.XAt(y));
    for (; !table.empty() && table.front().top <= y; table = table.subspan(1)) {
      if (table.front().bottom < y) continue;
      active.push_back(table.front());
      // In its first band an edge counts with the x of its top.
      crossings.push_back(Saturate(table.front().top_x));
    }
    if (crossings.size() % 2 != 0) return ScanResult::OddCrossings;
    EmitBand(crossings, Saturate(y), spans);
    pairs += std::ssize(crossings) / 2;
    if (pairs > BandRegion::kMaxSpans) return ScanResult::TooLarge;
  }
  return ScanResult::Done;
}

TeRect BoundsOf(const Vertices& vertices) {
  if (vertices.empty()) return {};
  const auto [left, right] = std::ranges::minmax(vertices, {}, &BandVertex::x);
  const auto [top, bottom] = std::ranges::minmax(vertices, {}, &BandVertex::y);
  return TeRect::FromEdges(left.x, top.y, right.x, bottom.y);
}

}  // namespace

uint64_t BandRegion::CountScanCrossings(std::span<const BandVertex> vertices, int32_t band_height) {
  const Vertices flat = Flatten(vertices);
  const std::vector<Edge> edges = BuildEdgeTable(flat);
  const int64_t height = std::max(band_height, 1);
  uint64_t crossings = 0;
  for (const Edge& edge : edges) {
    const int64_t first = CeilDiv(edge.top, height);
    const int64_t last = FloorDiv(edge.bottom, height);
    if (last >= first) crossings += static_cast<uint64_t>(last - first + 1);
  }
  // The scan stops once the pairs pass the limit, within the band in which they do.
  const uint64_t most = 2 * (uint64_t{kMaxSpans} + 1) + edges.size();
  return std::min(crossings, most) + flat.size();
}

bool BandRegion::FromPolygon(std::span<const BandVertex> vertices) {
  const Vertices flat = Flatten(vertices);
  std::vector<BandSpan> spans;
  const ScanResult result = ScanEdges(BuildEdgeTable(flat), BandHeight(), spans);
  if (result == ScanResult::TooLarge) return false;
  Reset();
  data_.spans = std::move(spans);
  data_.bounds = BoundsOf(flat);
  SpansChanged();
  return result == ScanResult::Done;
}

namespace {

Vertices TurnedIntoVerticalFlow(std::span<const BandVertex> vertices, int32_t width) {
  Vertices turned;
  for (const BandVertex& v : vertices) turned.push_back({v.y, SaturatingSub(width, v.x), v.kind});
  return turned;
}

}  // namespace

bool BandRegion::FromPolygonInFlow(std::span<const BandVertex> vertices, bool vertical_flow,
                                   int32_t width) {
  if (!vertical_flow) return FromPolygon(vertices);
  return FromPolygon(TurnedIntoVerticalFlow(vertices, width));
}

uint64_t BandRegion::CountScanCrossingsInFlow(std::span<const BandVertex> vertices,
                                              bool vertical_flow, int32_t width) {
  if (!vertical_flow) return CountScanCrossings(vertices);
  return CountScanCrossings(TurnedIntoVerticalFlow(vertices, width));
}

}  // namespace tvn
