// The one geometric primitive that flows from the object model to the output devices.
#pragma once

#include <cstdint>

#include "geometry/curves/curve_types.h"
#include "geometry/matrix.h"
#include "geometry/point_array.h"

namespace tvn {

struct CTransform;
class WorkMeter;

// The values are stored in files.
enum class ShapeKind : uint8_t {
  Arc = 0,          // box, arc_start, arc_end, pie, clockwise; equal ends mean the whole ellipse
  Bezier = 1,       // the first point, then `degree` points for each segment
  SmoothCurve = 2,  // the control polygon of a uniform cubic B-spline; curve_mode
  Ellipse = 3,      // box
  Polyline = 4,     // a polygon when closed
  BSpline = 5,      // a curve through every point; curve_mode
  Rectangle = 6,    // box
  RoundRect = 7,    // box, corner
};

// A list of points, or a box primitive that keeps its exact form until a general matrix or a warp
// forces it into points. Every builder reuses the storage of `points`, so its input must not lie
// there.
struct CShapeRecord {
  PointArray points;
  ShapeKind kind = ShapeKind::Polyline;
  // Nonzero: filled, and without line ends. Files may hold any nonzero word, which is kept.
  uint32_t closed = 0;
  // Nonzero: the arc has edges to the centre, rather than a chord. Kept as stored, like `closed`.
  uint32_t pie = 0;
  // The arc runs clockwise on the screen from start to end.
  bool clockwise = false;
  CurveMode curve_mode = CurveMode::ReachBothEnds;
  // Of a Bezier chain: 1 to 10; anything else counts as 3.
  uint16_t degree = kCubicDegree;
  // Stored, never used.
  uint16_t reserved = 0;
  // Not stored; survives every conversion. Text marks the first contour of each glyph with 1.
  uint32_t user_word = 0;
  CRect box;
  // The size of the ellipse that rounds each corner.
  CSize corner;
  // Only their directions from the centre of the box count.
  CPoint arc_start;
  CPoint arc_end;

  friend bool operator==(const CShapeRecord&, const CShapeRecord&) = default;

  // Whether the geometry is in `box` rather than in `points`.
  bool IsBoxKind() const {
    return kind == ShapeKind::Arc || kind == ShapeKind::Ellipse || kind == ShapeKind::Rectangle ||
           kind == ShapeKind::RoundRect;
  }
  // Whether it is a Bezier chain of whole cubics, as devices take them.
  bool IsCubicChain() const;
  // Becomes a new record: an empty open polyline.
  void Reset();

  // The Init builders zero the fields that they do not name.
  void InitArc(const CRect& new_box, CPoint start, CPoint end, uint32_t is_closed,
               bool is_clockwise, uint32_t is_pie);
  void InitPoints(ShapeKind new_kind, PointSpan new_points, uint32_t is_closed,
                  int new_degree = kCubicDegree, CurveMode mode = CurveMode::ReachBothEnds);
  // An Ellipse or a Rectangle.
  void InitRect(ShapeKind new_kind, const CRect& new_box);
  // A SmoothCurve or a BSpline.
  void InitCurve(ShapeKind new_kind, PointSpan new_points, uint32_t is_closed, CurveMode mode);
  // A corner without width or height gives a Rectangle.
  void InitRoundRect(const CRect& new_box, CSize new_corner);

  // The Set builders leave them as they are.
  void SetArc(const CRect& new_box, CPoint start, CPoint end, uint32_t is_closed, bool is_clockwise,
              uint32_t is_pie);
  void SetBezier(PointSpan new_points, uint32_t is_closed, int new_degree = kCubicDegree);
  void SetPolyline(PointSpan new_points, uint32_t is_closed);
  void SetEllipse(const CRect& new_box);
  void SetRectangle(const CRect& new_box);
  void SetRoundRect(const CRect& new_box, CSize new_corner);
  void SetRegularPolygon(CPoint center, CPoint vertex, uint32_t sides, bool edge_midpoint);
  void SetStar(CPoint center, CPoint vertex, uint32_t tips, int32_t inner_radius);

  // In place, to a chain of cubics. The curve mode is ignored.
  void ToBezier();
  // In place, to a polyline; `closed` is kept. For the arguments see Flattening.
  void ToPolygon(bool stepped = false, bool keep_all = false);
  // Box primitives become point lists: a rectangle a polygon, the others cubics.
  void MakeEditable();
  // Appends the outline as cubics; a Bezier chain appends its points as they are.
  void AppendBezierOutline(PointArray& out) const;
  // Appends the flattened outline. The curve mode is ignored.
  void AppendPolygonOutline(PointArray& out, int32_t tolerance = 1) const;
  // Appends the points that ToPolygon would leave, without changing the record.
  void AppendFlattened(PointArray& out, bool stepped = false, bool keep_all = false) const;
  // About how many points AppendFlattened appends by default, found without flattening.
  uint64_t EstimateFlattenedPoints() const;

  // Extends `bounds`, which usually starts as kEmptyRect.
  void GetBounds(CRect& bounds) const;
  // The matrix, then the warps. For `first` and `meter` see CEnvelopeWarp::ApplyToShape.
  void ApplyTransform(const CTransform& transform, bool first, WorkMeter* meter = nullptr);

  // RIFF form. It has no direction, so a clockwise arc is written with its ends swapped, and a
  // record read runs counter-clockwise.
  uint32_t GetStreamSize() const;
  bool Read(CDocArchive& in);
  bool Write(CDocArchive& out) const;
};

// Box primitives stay what they are unless the matrix rotates or skews.
void ShapeTransform(CShapeRecord& record, const CAffineMatrix& matrix);

// Flattens a Bezier chain in place; false, and no change, for any other kind.
bool BezierToPolygon(CShapeRecord& record, Flattening flattening = {});

}  // namespace tvn
