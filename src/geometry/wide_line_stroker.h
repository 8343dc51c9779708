// The outline of a line drawn with an elliptical nib: joins, caps and dashes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "base/rect.h"
#include "geometry/dash_cutter.h"
#include "geometry/outline_buffer.h"
#include "geometry/work_meter.h"

namespace tvn {

// Stored values; any other is taken as Round.
enum class JoinKind : uint8_t { Round = 0, Bevel = 1, Miter = 2 };
enum class CapKind : uint8_t { Round = 0, Flat = 1, Square = 2 };

struct StrokeStyle {
  CSize nib{};            // a height below 1 stands for the width
  int32_t nib_angle = 0;  // tenths of a degree
  JoinKind join = JoinKind::Round;
  CapKind cap = CapKind::Round;
  // The sharpest corner that still gets a miter, in tenths of a degree: 100 to 600, or 0 for 110.
  uint32_t miter = 0;
  uint32_t dash_style = 0;  // see dash_patterns.h
};

// A derived class supplies Output.
class CWideLineStroker : public COutlineBuffer {
 public:
  // The stroker's own work, in the meter's steps, as measured on its loops: a corner measured (or
  // a segment that dashes are cut along), an outline point made and passed on, and a dash cut and
  // tried against the view.
  static constexpr uint64_t kStepsPerCorner = 12;
  static constexpr uint64_t kStepsPerOutlinePoint = 6;
  static constexpr uint64_t kStepsPerDash = 20;

  // Without `output` only the bounds are computed.
  CWideLineStroker(const StrokeStyle& style, bool output);

  // Pieces that miss `box` are not output, and dashes far from it are passed over in constant
  // time. What is drawn inside it stays the same.
  void SetVisibleBox(const CRect& box);

  // The stroker pays for its own work from `meter` before it does it, and stops where it cannot.
  // Each outline piece that it outputs is the Output's to pay for.
  void SetWorkMeter(WorkMeter* meter) { meter_ = meter; }

  // With `curve`, three or more points are a chain of cubic Bezier segments. False when an Output
  // asked to stop, or the meter refused the work.
  bool Stroke(std::span<const CPoint> points, bool closed, bool curve);

  // Of the last stroke's whole outline, visible or not. Where dashes were passed over, it may be
  // short by a unit.
  const CRect& bounds() const { return bounds_; }

  // With `measures`, each stroke also measures its reach.
  void SetMeasuresReach(bool measures) { measures_reach_ = measures; }
  // Holds what a device could paint of the last stroke beyond its bounds: a device rounds the nib
  // and the points to its own units, and so lays the dashes out a little longer or shorter than
  // the page does, and turns a corner by a slightly different angle, where a miter may be longer
  // or a bevel a miter. kEmptyRect when not measured or when nothing could lie beyond the bounds.
  const CRect& reach() const { return reach_; }

 private:
  struct Corner;

  bool IsWanted(std::span<const CPoint> piece) const final;
  // Whether the meter paid for the work, which may then be done.
  bool PayFor(uint64_t steps);

  // Lines. Their points hold no two equal neighbours.
  void StrokeOpen(std::span<const CPoint> points, CapKind start_cap, CapKind end_cap);
  void StrokeClosed(std::span<const CPoint> points);
  void StrokeDashed(std::span<const CPoint> points, bool closed);
  void StrokeDash(const CDashCutter::Dash& dash, CapKind start_cap, CapKind end_cap);
  CRect MeasureReach(std::span<const CPoint> points, bool closed);
  CRect CornerReach(std::span<const CPoint> corners) const;
  void StrokeRibbons(std::span<const std::vector<CPoint>> ribbons, bool closed);
  std::vector<int64_t> DashRuns() const;
  void AddRibbon(std::span<const CPoint> points);
  void EndOutline(bool closing);

  // Corners and ends.
  Corner MeasureCorner(CPoint previous, CPoint vertex, CPoint next) const;
  void AddJoin(CPoint previous, CPoint vertex, CPoint next);
  void AddCorner(const Corner& corner, JoinKind kind);
  bool AddMiter(const Corner& corner);
  void AddBend(CPoint previous, CPoint vertex, CPoint next);
  void AddCap(CPoint end, CPoint neighbour, CapKind kind, bool at_start);
  void AddCapAlong(CPoint end, CPoint inward, CapKind kind, bool at_start);
  void AddArc(OutlineSide side, CPoint center, int32_t from_angle, int32_t to_angle);

  // The nib's frame, in which its axes are level and upright.
  bool IsNibRound() const { return half_.cx == half_.cy; }
  int32_t HalfLength() const { return std::max(half_.cx, half_.cy); }
  CPoint VectorInNibFrame(CPoint from, CPoint to) const;
  int32_t NibAngleToward(CPoint direction) const;
  CPoint NibOffset(int32_t angle) const;
  void AddOffsetPoint(OutlineSide side, CPoint vertex, CPoint offset);

  CSize half_;
  int32_t nib_angle_;
  JoinKind join_;
  CapKind cap_;
  int32_t miter_limit_;  // the sharpest turn with a miter, in tenths of a degree
  uint32_t dash_style_;
  bool output_;
  CRect visible_;
  CRect bounds_ = kEmptyRect;
  bool measures_reach_ = false;
  CRect reach_ = kEmptyRect;
  // Lines, vertices and offsets are in units of 1 / scale_.
  int32_t scale_ = 1;
  bool stopped_ = false;
  WorkMeter* meter_ = nullptr;
};

}  // namespace tvn
