/*
 * Walks along flattened lines pixel by pixel while keeping its place in a repeating pattern of
 * dashes and gaps. For each edge, StepLineRuns reports the runs that meet the visible box; StepRun
 * first skips the pattern ahead to the run, then plots and advances one pixel at a time. The place
 * in the pattern, index_ and left_, outlasts edges and calls, whereas position_ and piece_ belong
 * to a single edge.
 */
#include "render/devices/dash_walker.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/scope_guard.h"
#include "geometry/dash_patterns.h"
#include "geometry/line_runs.h"
#include "geometry/shape_list.h"
#include "geometry/work_meter.h"
#include "render/attributes/color_pen.h"
#include "render/devices/output_device.h"
#include "render/devices/visible_box.h"

namespace tvn {
namespace {

// How many pixels StepLineRuns gives an edge: its end point may or may not be among them.
int64_t PixelsOfEdge(CPoint from, CPoint to) {
  bool covers_end = false;
  const auto note_end = [&](const LineRun& run) {
    covers_end |= run.to == (run.vertical ? to.y : to.x);
    return true;
  };
  // The box is the end pixel alone, so only runs that touch it are reported. From (0, 0) to (10,
  // 3) the answer is 10, or 11 if a run ends on x = 10.
  StepLineRuns(from, to, note_end, {to.x, to.y, to.x, to.y});
  return std::max(std::abs(int64_t{to.x} - from.x), std::abs(int64_t{to.y} - from.y)) + covers_end;
}

}  // namespace

CDashWalker::CDashWalker(COutputDevice& device, const ColorRecord& color, uint32_t dash_style)
    : device_(device),
      color_(color),
      visible_(VisibleBoxOf(device)),
      is_plotter_(device.caps().IsPlotter()) {
  int64_t resolution = device.caps().pixels_per_inch.cx;
  // Without a usable resolution the table's lengths are taken as pixels unchanged.
  if (resolution <= 0) resolution = kDashLengthsPerInch;
  for (const uint8_t length : DashLengthTable(dash_style)) {
    // At least one pixel each, which keeps period_ above zero for the remainder in Advance and
    // lets its loop end.
    lengths_.push_back(std::max<int64_t>(1, length * resolution / kDashLengthsPerInch));
    period_ += lengths_.back();
  }
  if (!lengths_.empty()) left_ = lengths_.front();
}

bool CDashWalker::Walk(const CShapeList& shapes) {
  PointArray points;
  for (const CShapeRecord& shape : shapes) {
    if (!Pay(device_.state().work_meter, StepsOfFlattening({&shape, 1}))) return false;
    points.clear();
    shape.AppendFlattened(points);
    // Repeating the first point makes the closing edge an ordinary one.
    if (shape.closed && !points.empty()) points.push_back(points.front());
    if (!Walk(points)) return false;
  }
  return true;
}

bool CDashWalker::Walk(PointSpan polyline) {
  for (size_t i = 1; i < polyline.size(); ++i) {
    if (!Pay(device_.state().work_meter, WorkMeter::kStepsPerPoint)) return false;
    if (polyline[i - 1] != polyline[i]) WalkEdge(polyline[i - 1], polyline[i]);
  }
  return true;
}

void CDashWalker::WalkEdge(CPoint from, CPoint to) {
  position_ = 0;
  const auto step = [&](const LineRun& run) {
    StepRun(run, from);
    return true;
  };
  StepLineRuns(from, to, step, visible_);
  // Counts the pixels beyond the last visible run, so that the next edge takes up the pattern
  // where this one really ends.
  AdvanceTo(PixelsOfEdge(from, to));
  // A piece is one straight line, so it must not continue around the corner into the next edge.
  DrawPiece();
}

// The run meets the visible box, but may reach far beyond it.
void CDashWalker::StepRun(const LineRun& run, CPoint edge_start) {
  const auto [low, high] = run.vertical ? std::pair(visible_.top, visible_.bottom)
                                        : std::pair(visible_.left, visible_.right);
  const int32_t first = std::clamp(run.from, low, high);
  const int32_t last = std::clamp(run.to, low, high);
  const int32_t step = first <= last ? 1 : -1;
  // The distance from the edge's start is the number of pixels before this one: an edge from x =
  // -1000 that enters the box at x = 0 skips 1000.
  AdvanceTo(std::abs(int64_t{first} - (run.vertical ? edge_start.y : edge_start.x)));
  for (int32_t along = first; along != last + step; along += step) {
    Plot(run.vertical ? CPoint{run.at, along} : CPoint{along, run.at});
    Advance(1);
  }
}

void CDashWalker::Plot(CPoint pixel) {
  // Even entries are dashes and odd ones gaps. A solid line stays at index 0, so all its pixels
  // are plotted.
  if (index_ % 2 != 0) return;
  if (is_plotter_ && !lengths_.empty()) {
    piece_ = {piece_ ? piece_->start : pixel, pixel};
  } else {
    device_.SetPixel(pixel, color_);
  }
}

void CDashWalker::AdvanceTo(int64_t position) {
  if (position > position_) Advance(position - position_);
}

void CDashWalker::Advance(int64_t pixels) {
  position_ += pixels;
  if (lengths_.empty()) return;
  left_ -= pixels;
  if (left_ > 0) return;
  // The current dash or gap is used up, so a collected dash is complete.
  DrawPiece();
  // Whole periods drop out first, so a long skip costs no more than a short one. With lengths 6
  // and 2 and left_ at 2 in the dash, advancing 21 gives -19, then -3; adding the gap gives -1 and
  // the next dash 5, the pixels still to go.
  for (left_ %= period_; left_ <= 0; left_ += lengths_[index_]) {
    index_ = (index_ + 1) % lengths_.size();
  }
}

void CDashWalker::DrawPiece() {
  if (!piece_) return;
  const CPoint ends[] = {piece_->start, piece_->end};
  piece_.reset();
  const CPenAttr*& current = device_.state().pen;
  // Each dash is drawn with a solid pen, in the current pen's colour if there is one.
  const CColorPen solid(kSolidLineStyle, current ? current->GetForeColor() : color_);
  const ScopedValue with_solid_pen(current, &solid);
  device_.DrawPolygon(ends, /*closed=*/false);
}

}  // namespace tvn
