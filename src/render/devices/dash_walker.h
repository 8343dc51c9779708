#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/rect.h"
#include "render/color_record.h"

namespace tvn {

class COutputDevice;
class CShapeList;
struct LineRun;

// Draws a thin line pixel by pixel, in a dash style that the device has no pen for. A plotter gets
// each dash as a line. Outside the device's clip box the pattern advances in constant time.
class CDashWalker {
 public:
  // See geometry/dash_patterns.h for the styles.
  CDashWalker(COutputDevice& device, const ColorRecord& color, uint32_t dash_style);

  // The pattern runs on from edge to edge, and from call to call. False when the device's meter
  // refused the work, which then stops.
  bool Walk(const CShapeList& shapes);
  bool Walk(std::span<const CPoint> polyline);

 private:
  // The part of a dash that lies on one edge.
  struct Piece {
    CPoint start;
    CPoint end;
  };

  void WalkEdge(CPoint from, CPoint to);
  void StepRun(const LineRun& run, CPoint edge_start);
  void Plot(CPoint pixel);
  void Advance(int64_t pixels);
  void AdvanceTo(int64_t position);
  void DrawPiece();

  COutputDevice& device_;
  ColorRecord color_;
  CRect visible_;
  bool is_plotter_;
  std::vector<int64_t> lengths_;  // in pixels: dash, gap, dash, ...; empty for a solid line
  int64_t period_ = 0;
  size_t index_ = 0;
  int64_t left_ = 0;      // of lengths_[index_]
  int64_t position_ = 0;  // pixels passed of the current edge
  std::optional<Piece> piece_;
};

}  // namespace tvn
