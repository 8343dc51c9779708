// Recording paths, drawing them, and clipping to them.
#include "geometry/rects.h"
#include "render/context_guards.h"
#include "render/devices/clip_device.h"
#include "render/shape_draw_job.h"

namespace tvn {
namespace {

bool IsFilled(const CPath& path) { return path.flags().Has(PathFlag::CloseFirstGroup); }

// Flattening is paid for before it is done, as for any shapes; a path that cannot be paid for
// leaves none.
CShapeList FlattenOnDevice(const CPath& path, WorkMeter& meter) {
  uint64_t steps = 0;
  for (const CPath::PathGroup& group : path.groups()) {
    for (const CPath::PathElement& element : group) {
      steps += StepsOfFlattening({&element.record, 1});
    }
  }
  CShapeList shapes;
  if (meter.Pay(steps)) path.ToShapeList(shapes, /*bezier_form=*/false, /*apply_transforms=*/true);
  return shapes;
}

}  // namespace

size_t CRenderContext::BeginPath(Flags<PathFlag> flags, bool clip) {
  if (path_) {
    path_->PushGroup(flags.Has(PathFlag::CloseFirstGroup));
  } else {
    auto path = std::make_unique<CPath>(flags, clip);
    PushBounds(kEmptyRect);
    path_base_depth_ = transforms_.size();
    path_ = std::move(path);
  }
  return path_->depth();
}

// The path keeps page coordinates, which measuring needs, until it is drawn.
bool CRenderContext::AddShapesToPath(CShapeList& shapes) {
  if (!IsObjectSpace()) {
    path_->AddShapes(shapes, nullptr);
    return true;
  }
  UpdatePathBounds(shapes);
  CAffineMatrix pending;
  TransformShapes(shapes, &pending, /*force=*/true);
  path_->AddShapes(shapes, &pending);
  return true;
}

// The path's box is in the object space in which the path began.
void CRenderContext::UpdatePathBounds(const CShapeList& shapes) {
  if (bounds_stack_.empty()) return;
  CAffineMatrix to_path;
  for (size_t i = transforms_.size(); i-- > path_base_depth_;) {
    to_path.MultiplyInPlace(transforms_[i].matrix);
  }
  CRect bounds = shapes.Bounds();
  to_path.TransformRect(bounds);
  UnionRects(bounds_stack_.back(), bounds_stack_.back(), bounds);
}

bool CRenderContext::EndPath(bool abandon) {
  if (!path_) return false;
  if (!abandon && path_->PopGroup() > 0) return true;
  const std::unique_ptr<CPath> path = std::move(path_);
  const ScopeExit pop_bounds([this] { PopBounds(); });
  if (abandon) return true;
  if (path->clip_mode() != 0 && device_) return SetClipPath(*path);

  Metered(0, [&] {
    if (HasFlag(DrawFlag::CollectBounds)) CollectPathBounds(*path);
    const ScopedDrawFlags collected(*this, {}, DrawFlag::CollectBounds);
    const ScopedValue bounds(accumulated_bounds_);  // Text in a tile would start them afresh.
    if (IsOutputOn()) FillAndStrokePath(*path);
    return true;
  });
  return true;
}

bool CRenderContext::GetPathShapes(CShapeList& shapes, bool bezier_form, int32_t tolerance) const {
  if (!path_) return false;
  path_->ToShapeList(shapes, bezier_form, /*apply_transforms=*/true, tolerance);
  return true;
}

void CRenderContext::CollectPathBounds(const CPath& path) {
  if (shape_depth_ == 0) accumulated_bounds_ = kEmptyRect;
  // So that the pieces of a wide stroke add up.
  const ScopedValue depth(shape_depth_, shape_depth_ + 1);
  const ScopedPageSpace page_space(*this);
  CShapeList shapes;
  path.ToShapeList(shapes, /*bezier_form=*/true, /*apply_transforms=*/false);

  ShapeDrawJob job;
  job.pen = &GetPen();
  if (job.pen->IsWide()) ConvertWidePen(job);
  if (job.pen->IsWide()) {
    const ScopedDeviceSpace device_space(*this);
    job.pen->Render(*this, shapes);
  } else {
    shapes.GetBounds(accumulated_bounds_);
  }
}

void CRenderContext::FillAndStrokePath(CPath& path) {
  ShapeDrawJob job;
  PrepareDrawJob(job, nullptr);
  path.ApplyTransforms();
  if (!clip_device_ && job.realized.Both()) {
    DrawPathOnDevice(path, *job.fill, *job.pen);
    return;
  }

  CShapeList shapes = FlattenOnDevice(path, work_meter_);
  job.shapes = &shapes;
  if (!clip_device_ && job.realized.Any()) {
    job.Paint(
        HasFlag(DrawFlag::Reversed), [&] { return FillPathJob(job, path); },
        [&] { return StrokePathJob(job, path); });
    return;
  }

  const ScopedDeviceSpace device_space(*this);
  const ScopedPen pen(*this, job.pen);
  const ScopedFill fill(*this, IsFilled(path) ? *job.fill : EngineInvisibleFill());
  DrawShape(shapes);
}

bool CRenderContext::FillPathJob(const ShapeDrawJob& job, const CPath& path) {
  if (!job.fill->IsVisible() || !IsFilled(path)) return true;
  if (job.realized.fill) return DrawPathOnDevice(path, *job.fill, EngineInvisiblePen());
  PrepareDevice(*job.fill, EngineInvisiblePen());
  return job.fill->Render(*this, *job.shapes);
}

bool CRenderContext::StrokePathJob(const ShapeDrawJob& job, const CPath& path) {
  if (!job.realized.pen) return StrokeJob(job);
  return !job.pen->IsVisible() || DrawPathOnDevice(path, EngineInvisibleFill(), *job.pen);
}

bool CRenderContext::DrawPathOnDevice(const CPath& path, const CFillAttr& fill,
                                      const CPenAttr& pen) {
  PrepareDevice(IsFilled(path) ? fill : EngineInvisibleFill(), pen);
  device_->FillPath(path);
  return true;
}

bool CRenderContext::SetClipPath(CPath& path) {
  if (!device_) return false;
  PrepareDevice(EngineInvisibleFill(), EngineBlackPen());
  path.ApplyTransforms();
  if (!clip_device_ && device_->SetClipPath(path)) {
    ++device_clips_;
    return true;
  }
  return !path.flags().Has(PathFlag::NoClip) && SetSoftwareClip(path);
}

// A path without points leaves no polygons, and so hides everything.
bool CRenderContext::SetSoftwareClip(const CPath& path) {
  PolygonList polygons;
  for (const CShapeRecord& shape : FlattenOnDevice(path, work_meter_)) {
    AddPolygonCopy(polygons, shape.points);
  }
  uint64_t points = 0;
  for (const PointArray& polygon : polygons) points += polygon.size();
  // A clip that cannot be paid for hides everything.
  if (!work_meter_.Pay(points * WorkMeter::kStepsPerPoint)) polygons.clear();

  // A first clip device is kept only once it holds its clip.
  std::unique_ptr<CClipDevice> first;
  if (!clip_device_) {
    first = std::make_unique<CClipDevice>(*device_);
    first->SetWorkMeter(&work_meter_);
    // Rectangles that are one row high vanish when a metafile is played at a smaller scale.
    auto mode = first->GetMode() & ClipMode::SpansOnly;
    if (caps().Has(DeviceCap::SpanOutlines)) mode = {};
    first->SetMode(mode | ClipMode::FillsAreas | ClipMode::Immediate);
  }
  // Unlike an area, a clip takes an unknown fill mode for the nonzero rule.
  const bool winding = GetFill().fill_mode() != FillMode::Alternate;
  (first ? first : clip_device_)->PushClip(polygons, winding);
  if (first) clip_device_ = std::move(first);
  return true;
}

bool CRenderContext::PopClip() {
  if (clip_device_) {
    clip_device_->PopClip();
    if (clip_device_->depth() == 0) clip_device_.reset();
    return true;
  }
  // A printer would answer a reset without a clip by dropping a state that is not ours.
  if (device_clips_ == 0) return false;
  --device_clips_;
  return device_->ResetClip();
}

size_t CRenderContext::clip_depth() const {
  return device_clips_ + (clip_device_ ? clip_device_->depth() : 0);
}

}  // namespace tvn
