// The figures of the built-in markers, and how a marker is placed on the end of a path.
#pragma once

#include <memory>
#include <span>

#include "attributes/line_marker.h"
#include "base/rect.h"
#include "geometry/angles.h"
#include "geometry/matrix.h"
#include "render/attributes/fill_attr.h"
#include "render/attributes/pen_attr.h"

namespace tvn {

// Markers are given in a frame with the line's end at the origin and x pointing away from the line,
// and are sized as if they filled this box.
inline constexpr CRect kMarkerUnitBox{-100, -100, 100, 100};

// One end of a path.
struct PathEnd {
  CPoint point;
  int angle;
  // The start's frame is mirrored, so that both markers lean to the same side of the path.
  bool is_start;
};

struct MarkerFit {
  CRect box = kMarkerUnitBox;  // What the marker fills of its frame.
  double scale = 1;            // Of the frame, at 100 percent.
  double outward_shift = 0;
  bool turned = true;  // With the line, and by the marker's own angle.
  double radians_per_tenth = kSymbolRadiansPerTenth;
};

// Maps the marker frame onto a path's end.
CAffineMatrix PlaceMarker(const LineMarker& marker, const PathEnd& end, const MarkerFit& fit);

struct MarkerFigure {
  enum class Form { OpenLine, ClosedLine, CircleOnDiameter };

  std::span<const CPoint> points{};  // None for a bare bar and for unknown kinds.
  Form form = Form::OpenLine;
  bool has_bar = false;  // A line across the unit box, drawn after the figure.
  bool hollow = false;
};

MarkerFigure GetMarkerFigure(MarkerKind kind);

// The fill of a marker that is drawn with `pen`: the pen's colour or stroke fill.
std::unique_ptr<CFillAttr> MakeMarkerFill(const MarkerFigure& figure, const CPenAttr& pen);

}  // namespace tvn
