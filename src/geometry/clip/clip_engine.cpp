/*
 * Cuts polygons, polylines and images to the region of its base class and hands the visible pieces
 * to the output operations of the derived class. Areas go scan line by scan line through
 * ForEachVisibleRun, lines edge by edge through ForEachVisiblePart; both feed a CSegmentMerger,
 * which must be flushed to bring out its last piece. Polylines and images may be probed first.
 * Polygons are drawn in separate steps: ClipArea and ClipOutline only return results, and
 * FinishPolygons turns these into the failure state and the list of kept boxes.
 */
#include "geometry/clip/clip_engine.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "geometry/line_runs.h"
#include "geometry/rects.h"

namespace tvn {
namespace {

constexpr Flags<ClipMode> kProbeModes = ClipMode::SkipOutside | ClipMode::PassOutside;
constexpr Flags<ClipMode> kKeepingModes = ClipMode::DropObjects | ClipMode::KeepObjects;

Flags<ClipMode> FirstMode(ClipTarget target) {
  switch (target) {
    case ClipTarget::Plotter:
      return ClipMode::KeepObjects | ClipMode::SpansOnly;
    case ClipTarget::Display:
      return ClipMode::Immediate | ClipMode::FillsAreas | ClipMode::DropObjects;
    default:
      return ClipMode::FillsAreas | ClipMode::KeepObjects | ClipMode::SpansOnly;
  }
}

struct Segment {
  CPoint from;
  CPoint to;
};

// Appends the parts of `coverage` between two positions of a line, in the order and the direction
// that lead from the one to the other.
void AppendSegments(std::vector<Segment>& out, LineCoverageView coverage, ScanAxis axis,
                    int32_t line, int32_t from, int32_t to) {
  const size_t start = out.size();
  const int32_t low = std::min(from, to);
  const int32_t high = std::max(from, to);
  // The search needs intervals whose ends rise. With runs 2..5, 8..12 and 20..25, going from 10 to
  // 4 finds 4..5 and 8..10, turns each around and then swaps the two: 10 to 8, then 5 to 4. Only
  // what this call added is swapped, as `out` may hold earlier runs.
  for (auto interval = std::ranges::lower_bound(coverage, low, {}, &LineInterval::last);
       interval != coverage.end() && interval->first <= high; ++interval) {
    const CPoint first = InScanAxes(CPoint{std::max(interval->first, low), line}, axis);
    const CPoint last = InScanAxes(CPoint{std::min(interval->last, high), line}, axis);
    out.push_back(from <= to ? Segment{first, last} : Segment{last, first});
  }
  if (from > to) std::reverse(out.begin() + start, out.end());
}

// Counts along the longer axis: (0,0) to (5,2) has 6 pixels, a single point has 1. The differences
// are taken in 64 bits because those of two 32-bit coordinates can overflow.
int64_t PixelCount(const Segment& segment) {
  return 1 + std::max(std::abs(int64_t{segment.to.x} - segment.from.x),
                      std::abs(int64_t{segment.to.y} - segment.from.y));
}

bool VisitAll(std::span<const Segment> segments, const std::function<bool(CPoint, CPoint)>& visit) {
  return std::ranges::all_of(segments, [&](const Segment& s) { return visit(s.from, s.to); });
}

bool StopAtOnce(CPoint, CPoint) { return false; }

ClipResult ResultOf(bool succeeded, bool drawn) {
  if (!succeeded) return ClipResult::Failed;
  return drawn ? ClipResult::Drawn : ClipResult::NothingDrawn;
}

}  // namespace

CClipEngine::CClipEngine(ClipTarget target, bool vertical_scans)
    : target_(target), vertical_scans_(vertical_scans), mode_(FirstMode(target)) {}

Flags<ClipMode> CClipEngine::SetMode(Flags<ClipMode> mode) {
  // AreaOutputKind compares the keeping flags exactly, so a mode that names neither must get its
  // default here.
  if (!mode.Has(kKeepingModes)) {
    mode.Set(mode.Has(ClipMode::Immediate) ? ClipMode::DropObjects : ClipMode::KeepObjects);
  }
  not_drawn_ = false;
  return std::exchange(mode_, mode).Without(ClipMode::SpansOnly);
}

ClipOutputKind CClipEngine::AreaOutputKind(bool solid, bool outlines_wanted) const {
  if (solid && !mode_.Has(ClipMode::FillsAreas)) return ClipOutputKind::Lines;
  const bool outlines =
      outlines_wanted && ClipsOutlinesWhole() && Keeping() == ClipMode::DropObjects;
  return outlines ? ClipOutputKind::SpanOutlines : ClipOutputKind::Rectangles;
}

ClipResult CClipEngine::ClipArea(const PolygonList& polygons, bool winding, ClipOutputKind output) {
  const CRect box = BoundsOfPolygons(polygons);
  if (!RectsOverlap(box, ScanLimit())) return ClipResult::NothingDrawn;
  CClipArea area(polygons, winding);
  return Run(area, {output, AxisFor(box)});
}

ClipResult CClipEngine::ClipOutline(const PolygonList& polygons) {
  bool drawn = false;
  for (const PointArray& polygon : polygons) {
    if (polygon.empty()) continue;
    // A ring that repeats its first point already has its last edge: a, b, c, a gives three edges,
    // and closing it would add one from a to a. A lone point is closed onto itself, so it can
    // still come out as one pixel.
    const bool repeats_first = polygon.size() > 1 && polygon.back() == polygon.front();
    const ClipResult result = ClipLine(polygon, !repeats_first, ClipsOutlinesWhole());
    if (result == ClipResult::Failed) return result;
    drawn |= result == ClipResult::Drawn;
  }
  return ResultOf(true, drawn);
}

bool CClipEngine::FinishPolygons(const PolygonList& polygons, ClipResult area, ClipResult outline) {
  // A drawn outline alone gets the object remembered only when both keeping flags are set, while a
  // drawn area needs just KeepObjects. The box is that of the whole polygons, not of their visible
  // part.
  const bool keep = (area == ClipResult::Drawn && mode_.Has(ClipMode::KeepObjects)) ||
                    (outline == ClipResult::Drawn && Keeping() == kKeepingModes);
  return Finish(keep ? BoundsOfPolygons(polygons) : kEmptyRect, keep,
                area != ClipResult::Failed && outline != ClipResult::Failed);
}

bool CClipEngine::ClipPolyline(PointSpan points, bool hairline) {
  failed_ = false;
  // ClipLine counts size() - 1 edges here, which would wrap around for an empty span.
  if (points.size() < 2) return true;
  if (Probes() && !Probe(points)) {
    return FinishOutside([&] { return OutputPolygon(points, /*closed=*/false); });
  }
  const ClipResult result = ClipLine(points, /*closing=*/false, hairline && ClipsOutlinesWhole());
  return Finish(BoundsOfPoints(points), result == ClipResult::Drawn && Keeping() == kKeepingModes,
                result != ClipResult::Failed);
}

bool CClipEngine::ClipImage(const CRect& destination, bool stretched) {
  failed_ = false;
  if (!destination.IsValid()) return true;
  const auto [left, top, right, bottom] = destination;
  // The right and bottom edges belong to the image, and CClipArea counts pixels on an edge as
  // inside, so the corners are used as they are.
  CClipArea area({{{left, top}, {right, top}, {right, bottom}, {left, bottom}}}, /*winding=*/false);
  if (Probes() && !Probe(area)) {
    return FinishOutside([&] {
      return stretched ? OutputStretchedImage(destination) : OutputImage(destination, {});
    });
  }
  const ClipResult result = Run(
      area,
      {stretched ? ClipOutputKind::StretchedImage : ClipOutputKind::Image, AxisFor(destination)});
  return Finish(destination, result == ClipResult::Drawn && mode_.Has(ClipMode::KeepObjects),
                result != ClipResult::Failed);
}

ClipResult CClipEngine::Run(CClipArea& area, const ClipRun& run) {
  const auto merger =
      CSegmentMerger::Create(*this, {run.output, run.axis, run.lines_backward,
                                     FinishFor(/*single_edges=*/false), area.box().TopLeft()});
  bool drawn = false;
  const bool succeeded = ForEachVisibleRun(area, run, [&](CPoint from, CPoint to) {
    drawn = true;
    return merger->AddSegment(from, to);
  });
  return ResultOf(succeeded && merger->FlushOutput(), drawn);
}

// The walk returns false at the first visible run, but also when the meter cannot pay. An object
// whose probe runs out of work therefore counts as visible and is not skipped.
bool CClipEngine::Probe(CClipArea& area) {
  return !ForEachVisibleRun(area, {.axis = AxisFor(area.box())}, StopAtOnce);
}

bool CClipEngine::Probe(PointSpan polyline) {
  for (size_t i = 1; i < polyline.size(); ++i) {
    if (!ForEachVisiblePart(polyline[i - 1], polyline[i], StopAtOnce)) return true;
  }
  return false;
}

bool CClipEngine::ForEachVisibleRun(CClipArea& area, const ClipRun& run,
                                    const SegmentVisitor& visit) {
  // Combining the area's runs of a line with the clip's and listing them: some 40 ns a line.
  constexpr uint64_t kStepsPerLine = 4;
  CRect box;
  if (!IntersectRects(box, area.box(), ScanLimit())) return true;
  box = InScanAxes(box, run.axis);
  LineCoverage visible;
  std::vector<Segment> segments;
  for (int64_t done = 0; done <= int64_t{box.bottom} - box.top; ++done) {
    const int32_t line = Saturate(run.lines_backward ? box.bottom - done : box.top + done);
    // Going to and fro lets the runs of a fill be chained into long polylines.
    const bool backward =
        run.output == ClipOutputKind::Lines && run.along_backward == (done % 2 == 0);
    CombineCoverage(area.Line(run.axis, line, work_meter()), Line(run.axis, line),
                    ClipOperator::Intersection, visible);
    segments.clear();
    // Only Lines alternates, since the other kinds need rising order along a line. With
    // along_backward false, the first line runs forward, the second backward, the third forward.
    AppendSegments(segments, visible, run.axis, line, backward ? box.right : box.left,
                   backward ? box.left : box.right);
    // Payment comes before the visits, so a line that cannot be paid for here outputs none of its
    // segments. Three segments cost 4 + 2 * 3 = 10 steps.
    if (!Pay(work_meter(), kStepsPerLine + 2 * segments.size()) || !VisitAll(segments, visit)) {
      return false;
    }
  }
  return true;
}

// An edge that is wholly visible is passed on as it is; any other as its visible runs of pixels.
bool CClipEngine::ForEachVisiblePart(CPoint from, CPoint to, const SegmentVisitor& visit) {
  const CRect limit = ScanLimit();
  if (!RectsOverlap(NormalizedRect({from.x, from.y, to.x, to.y}), limit)) return true;

  std::vector<Segment> parts;
  const auto add_run = [&](const LineRun& run) {
    const ScanAxis axis = run.vertical ? ScanAxis::Columns : ScanAxis::Rows;
    const CRect extent = InScanAxes(limit, axis);
    AppendSegments(parts, Line(axis, run.at), axis, run.at,
                   std::clamp(run.from, extent.left, extent.right),
                   std::clamp(run.to, extent.left, extent.right));
    return true;
  };
  StepLineRuns(from, to, add_run, limit);
  if (!Pay(work_meter(), 2 * parts.size() + WorkMeter::kStepsPerPoint)) return false;
  // The end pixel is asked for on its own when the visible runs do not finish on it. It still goes
  // through the region, so a hidden end adds nothing.
  if (limit.Contains(to) && (parts.empty() || parts.back().to != to)) add_run({to.x, to.x, to.y});

  // Equal counts mean that no pixel was hidden, and the edge can keep its exact slope. For (0,0)
  // to (5,2), runs of 2 + 2 + 2 pixels match its 6 and it goes out whole; with one pixel hidden, 5
  // is not 6 and the parts go out.
  int64_t pixels = 0;
  for (const Segment& part : parts) pixels += PixelCount(part);
  return pixels == PixelCount({from, to}) ? visit(from, to) : VisitAll(parts, visit);
}

// With `closing`, an edge leads from the last point back to the first.
ClipResult CClipEngine::ClipLine(PointSpan points, bool closing, bool in_one_piece) {
  const auto merger = CSegmentMerger::Create(
      *this, {.kind = ClipOutputKind::Lines, .finish = FinishFor(!in_one_piece)});
  bool drawn = false;
  const SegmentVisitor add = [&](CPoint from, CPoint to) {
    drawn = true;
    return merger->AddSegment(from, to);
  };
  // Needs at least one point. When a single point is closed, the index below wraps around and
  // gives one edge from it to itself.
  const size_t edges = closing ? points.size() : points.size() - 1;
  for (size_t i = 0; i < edges; ++i) {
    // Unless the line is clipped in one piece, each edge is flushed as soon as it is done. Chains
    // then do not run across corners, and the Thin finish sees one edge at a time.
    if (!ForEachVisiblePart(points[i], points[(i + 1) % points.size()], add) ||
        !(in_one_piece || merger->FlushOutput())) {
      return ClipResult::Failed;
    }
  }
  return ResultOf(merger->FlushOutput(), drawn);
}

CRect CClipEngine::ScanLimit() const {
  CRect limit;
  IntersectRects(limit, Box(), visible_);
  return limit;
}

ScanAxis CClipEngine::AxisFor(const CRect& box) const {
  // Scanning along the longer side takes fewer lines: about 10 columns instead of 200 rows for an
  // object 10 wide and 200 high. A square keeps to rows.
  return vertical_scans_ && box.Width() < box.Height() ? ScanAxis::Columns : ScanAxis::Rows;
}

ChainFinish CClipEngine::FinishFor(bool single_edges) const {
  if (target_ == ClipTarget::Display) return ChainFinish::Extend;
  return target_ == ClipTarget::Plotter && single_edges ? ChainFinish::Thin : ChainFinish::None;
}

bool CClipEngine::ClipsOutlinesWhole() const {
  return mode_.Has(ClipMode::FillsAreas) && !mode_.Has(ClipMode::SpansOnly);
}

bool CClipEngine::Probes() const { return mode_.Has(kProbeModes); }
bool CClipEngine::PassesOutside() const { return (mode_ & kProbeModes) == ClipMode::PassOutside; }
Flags<ClipMode> CClipEngine::Keeping() const { return mode_ & kKeepingModes; }

bool CClipEngine::FinishOutside(const std::function<bool()>& output_unclipped) {
  not_drawn_ |= !PassesOutside();
  return Finish(kEmptyRect, false, !PassesOutside() || output_unclipped());
}

bool CClipEngine::Finish(const CRect& box, bool keep, bool succeeded) {
  // An object whose output failed is not remembered, even if part of it was drawn.
  if (keep && succeeded) kept_objects_.push_back(box);
  failed_ = !succeeded;
  return succeeded;
}

}  // namespace tvn
