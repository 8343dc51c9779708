#include "geometry/path.h"

#include "geometry/curves/bezier_degree.h"

namespace tvn {
namespace {

// Appends the shape's outline as whole cubics, joined to the chain by a straight segment.
void AppendJoined(PointArray& chain, const CShapeRecord& shape, PointArray& outline) {
  outline.clear();
  if (shape.kind == ShapeKind::Bezier) {
    ReduceBezierDegree(outline, shape.points, shape.degree);
  } else {
    shape.AppendBezierOutline(outline);
  }
  if (outline.empty()) return;

  const CPoint start = outline.front();
  if (chain.empty()) {
    chain.push_back(start);
  } else if (const CPoint end = chain.back(); !shape.IsBoxKind() || end != start) {
    const bool controls_on_end = shape.IsBoxKind() || shape.kind == ShapeKind::Bezier;
    chain.insert(chain.end(), {end, controls_on_end ? end : start, start});
  }
  PointArrayAppend(chain, PointSpan(outline).subspan(1));
}

// Closes the polygon, or leaves a line or nothing of one that has too few points.
void FinishPolygon(CShapeRecord& figure) {
  PointArray& points = figure.points;
  if (figure.closed && points.size() >= 3) AppendPointMerged(points, points.front());
  if (points.size() >= 4) return;
  RemoveDuplicatePoints(points);
  if (points.size() < 2) points.clear();
  if (points.size() == 2) figure.closed = false;
}

}  // namespace

CPath::CPath(Flags<PathFlag> flags, uint32_t clip_mode) : flags_(flags), clip_mode_(clip_mode) {
  PushGroup(/*new_group=*/true);
}

size_t CPath::CurrentGroup() const { return open_levels_.empty() ? 0 : open_levels_.back(); }

void CPath::PushGroup(bool new_group) {
  if (new_group) groups_.emplace_back();
  open_levels_.push_back(new_group ? groups_.size() - 1 : CurrentGroup());
}

size_t CPath::PopGroup() {
  if (!open_levels_.empty()) open_levels_.pop_back();
  return depth();
}

void CPath::AddShapes(const CShapeList& shapes, const CAffineMatrix* matrix) {
  for (const CShapeRecord& record : shapes) {
    const bool separate = record.closed && flags_.Has(PathFlag::SeparateClosedShapes);
    PathGroup& group = separate ? groups_.emplace_back() : groups_[CurrentGroup()];
    group.push_back({record, matrix ? std::optional(*matrix) : std::nullopt});
  }
}

void CPath::ApplyTransforms() {
  for (PathGroup& group : groups_) {
    for (PathElement& element : group) {
      if (element.pending) ShapeTransform(element.record, *element.pending);
      element.pending.reset();
    }
  }
}

void CPath::ToShapeList(CShapeList& out, bool bezier_form, bool apply_transforms,
                        int32_t tolerance) const {
  CShapeRecord shape;
  PointArray outline;
  for (const PathGroup& group : groups_) {
    if (group.empty()) continue;
    CShapeRecord& figure = out.Add();
    figure.closed = &group != &groups_.front() || flags_.Has(PathFlag::CloseFirstGroup);
    for (const PathElement& element : group) {
      shape = element.record;
      if (apply_transforms && element.pending) ShapeTransform(shape, *element.pending);
      if (bezier_form) {
        AppendJoined(figure.points, shape, outline);
      } else {
        shape.AppendPolygonOutline(figure.points, tolerance);
      }
    }
    if (!bezier_form) {
      FinishPolygon(figure);
    } else if (!figure.points.empty()) {
      figure.kind = ShapeKind::Bezier;
    }
  }
}

}  // namespace tvn
