// The context's matrices, what they map, and the clip rectangles that follow them.
#include <cmath>

#include "base/hot_code.h"
#include "geometry/rects.h"
#include "render/render_context.h"

namespace tvn {
namespace {

// Pixels a unit along one axis, such that the device measures a whole number of units.
std::optional<double> AxisScale(int32_t pixels, int32_t pixels_per_inch, int32_t units,
                                bool per_centimetre) {
  // These turn inches into centimetres: 254 / 100 is the 2.54 centimetres in an inch, so units
  // then counts to the centimetre.
  constexpr double kCentimetres = 254;
  constexpr double kInches = 100;
  if (pixels_per_inch <= 0) return std::nullopt;
  const double divisor = pixels_per_inch * (per_centimetre ? kInches : 1.0);
  const double dividend = pixels * (per_centimetre ? kCentimetres : 1.0) * units;
  // Adding half the divisor before truncating rounds to the nearest whole unit. With 800 pixels at
  // 96 to the inch and 100 units, (48 + 80000) / 96 gives 833, and the scale is 800 / 833 instead
  // of 0.96.
  const double extent = std::trunc((std::trunc(divisor / 2) + dividend) / divisor);
  // A device with no pixels, or too few for one unit, would otherwise lead to a division by zero.
  if (extent == 0) return std::nullopt;
  return pixels / extent;
}

template <class Matrix>
CRect Mapped(CRect rect, const Matrix& matrix) {
  matrix.TransformRect(rect);
  return rect;
}

}  // namespace

bool CRenderContext::SetUnitsPerInch(int32_t units, bool per_centimetre) {
  const DeviceCaps& device = caps();
  const auto x = AxisScale(device.size_pixels.cx, device.pixels_per_inch.cx, units, per_centimetre);
  const auto y = AxisScale(device.size_pixels.cy, device.pixels_per_inch.cy, units, per_centimetre);
  // Both axes are worked out before anything is stored, so a failure leaves the device matrix and
  // clip rectangles as they were.
  if (!x || !y) return false;
  const DoublePoint offset = PointToVector(CPoint{} - device.printing_offset);
  SetDeviceMatrix({*x, 0, 0, *y, offset.x, offset.y});
  return true;
}

// The order matters here and in SetDeviceMatrix: the clip rectangles are mapped through
// page_to_device_, which must be up to date first.
void CRenderContext::SetViewMatrix(const CAffineMatrix& matrix) {
  view_matrix_ = matrix;
  UpdatePageToDevice();
  UpdateClipRects();
}

void CRenderContext::SetDeviceMatrix(const CAffineMatrix& matrix) {
  device_matrix_ = matrix;
  UpdatePageToDevice();
  UpdateClipRects();
}

void CRenderContext::UpdatePageToDevice() {
  // In a.Multiply(b), a is applied first: page coordinates go through the view and then to the
  // device.
  page_to_device_ = view_matrix_.Multiply(device_matrix_);
  object_to_device_stale_ = true;
}

// The product is rebuilt on first use after a change, so a run of pushes and pops costs one
// multiplication pass at most.
const CAffineMatrix& CRenderContext::stack_matrix() const {
  if (stack_matrix_stale_) {
    stack_matrix_ = transforms_.GetMatrix();
    stack_matrix_stale_ = false;
  }
  return stack_matrix_;
}

const CAffineMatrix& CRenderContext::object_to_device() const {
  ValidateMatrix();
  return object_to_device_;
}

void CRenderContext::UpdateMatrix() const {
  // Calling stack_matrix() instead of reading stack_matrix_ brings a stale product up to date
  // first.
  object_to_device_ = stack_matrix().Multiply(page_to_device_);
  object_to_device_stale_ = false;
}

TVN_HOT void CRenderContext::PushTransform(const CTransform& transform) {
  // The product of the matrices, which begins with the identity, is the same with one more.
  if (!transform.IsIdentity()) InvalidateStackMatrix();
  transforms_.Push(transform);
}

TVN_HOT bool CRenderContext::PopTransform() {
  // The top has to be examined before Pop removes it. Dropping an identity leaves the cached
  // product valid.
  if (!transforms_.Top().IsIdentity()) InvalidateStackMatrix();
  return transforms_.Pop();
}

// Hands back the former stack, so that a second call with it restores the earlier state.
CTransformStack CRenderContext::ExchangeTransforms(CTransformStack transforms) {
  InvalidateStackMatrix();
  return std::exchange(transforms_, std::move(transforms));
}

bool CRenderContext::IsWarping() const { return transforms_.warp_count() > 0; }

// A warp cannot be expressed as a matrix, so while one is on the stack the points go through the
// transforms themselves.
TVN_HOT void CRenderContext::ObjectToPagePoints(std::span<CPoint> points) const {
  if (IsWarping()) {
    transforms_.TransformPoints(points);
  } else {
    stack_matrix().TransformPoints(points);
  }
}

CRect CRenderContext::ObjectToPageRect(const CRect& rect) const {
  return Mapped(rect, stack_matrix());
}

// Without the translation the result keeps the size of the mapped rectangle but not its place.
CRect CRenderContext::ObjectToPageRectLinear(const CRect& rect) const {
  return Mapped(rect, stack_matrix().Linear());
}

void CRenderContext::ObjectToDevicePoints(std::span<CPoint> points) const {
  if (IsWarping()) {
    transforms_.TransformPoints(points);
    // The stack has already taken the points to the page, so only the page's own matrix is left to
    // apply.
    page_to_device_.TransformPoints(points);
  } else {
    object_to_device().TransformPoints(points);
  }
}

CPoint CRenderContext::ObjectToDevicePoint(CPoint point) const {
  ObjectToDevicePoints({&point, 1});
  return point;
}

CRect CRenderContext::ObjectToDeviceRect(const CRect& rect) const {
  return Mapped(rect, object_to_device());
}

void CRenderContext::ObjectToDeviceVectors(std::span<CPoint> vectors) const {
  object_to_device().Linear().TransformPoints(vectors);
}

CPoint CRenderContext::ObjectToDeviceVector(CPoint vector) const {
  return object_to_device().Linear().TransformPoint(vector);
}

CRect CRenderContext::ObjectToDeviceRectLinear(const CRect& rect) const {
  return Mapped(rect, object_to_device().Linear());
}

void CRenderContext::PageToObjectPoints(std::span<CPoint> points) const {
  stack_matrix().InverseTransformPoints(points);
}

void CRenderContext::DeviceToObjectPoints(std::span<CPoint> points) const {
  object_to_device().InverseTransformPoints(points);
}

CRect CRenderContext::DeviceToObjectRect(const CRect& rect) const {
  return Mapped(rect, object_to_device().Inverse());
}

void CRenderContext::DeviceToObjectVectors(std::span<CPoint> vectors) const {
  object_to_device().Linear().InverseTransformPoints(vectors);
}

// With pending given, the last matrix is handed back instead of applied; AddShapesToPath uses this
// with force to keep a path in page coordinates.
TVN_HOT void CRenderContext::TransformShape(CShapeRecord& shape, CAffineMatrix* pending,
                                            bool force) {
  const bool stepwise = force || IsWarping();
  if (stepwise) {
    WorkMeter* const meter = in_metered_shape_ ? &work_meter_ : nullptr;
    bool unwarped = true;
    // The transform pushed last is applied first. Counting down this way also handles an empty
    // stack without wrapping below zero.
    for (size_t i = transforms_.size(); i-- > 0;) {
      shape.ApplyTransform(transforms_[i], unwarped, meter);
      // Updated after the call, so a warping transform still sees true and only those after it see
      // false.
      unwarped = unwarped && !transforms_[i].Warps();
    }
  }
  // Stepwise work has already used up the stack; applying object_to_device() here would apply it
  // twice.
  const CAffineMatrix& rest = stepwise ? page_to_device_ : object_to_device();
  if (pending) {
    *pending = rest;
  } else {
    ShapeTransform(shape, rest);
  }
}

TVN_HOT void CRenderContext::TransformShapes(CShapeList& shapes, CAffineMatrix* pending,
                                             bool force) {
  // Each shape writes the same matrix to pending. An empty list leaves pending untouched.
  for (CShapeRecord& shape : shapes) TransformShape(shape, pending, force);
}

void CRenderContext::SetPageClipRect(const CRect& rect) {
  clip_rects_ = {.device = Mapped(rect, page_to_device_), .page = rect, .page_set_last = true};
}

void CRenderContext::SetDeviceClipRect(const CRect& rect) {
  clip_rects_ = {.device = rect, .page = Mapped(rect, page_to_device_.Inverse())};
}

// The rectangle set last is kept exactly and the other is derived from it again, so repeated
// matrix changes do not pile up rounding in it.
void CRenderContext::UpdateClipRects() {
  if (clip_rects_.page_set_last) {
    // Passing a member of clip_rects_ by reference works because the setter builds the whole new
    // value before assigning it.
    SetPageClipRect(clip_rects_.page);
  } else {
    SetDeviceClipRect(clip_rects_.device);
  }
}

}  // namespace tvn
