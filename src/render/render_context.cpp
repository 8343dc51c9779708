// The context's devices, matrices, clip rectangles and current attributes.
#include "render/render_context.h"

#include <algorithm>
#include <cmath>

#include "geometry/rects.h"
#include "render/devices/clip_device.h"
#include "render/devices/gdi_device.h"
#include "render/engine.h"

namespace tvn {
namespace {

constexpr DeviceCaps kNoDeviceCaps;

// Pixels a unit along one axis, such that the device measures a whole number of units.
std::optional<double> AxisScale(int32_t pixels, int32_t pixels_per_inch, int32_t units,
                                bool per_centimetre) {
  constexpr double kCentimetres = 254;
  constexpr double kInches = 100;
  if (pixels_per_inch <= 0) return std::nullopt;
  const double divisor = pixels_per_inch * (per_centimetre ? kInches : 1.0);
  const double dividend = pixels * (per_centimetre ? kCentimetres : 1.0) * units;
  const double extent = std::trunc((std::trunc(divisor / 2) + dividend) / divisor);
  if (extent == 0) return std::nullopt;
  return pixels / extent;
}

// A device without edges counts with its nominal size, and a metafile as a screen.
uint64_t CountSurfacePixels(COutputDevice& device) {
  constexpr uint64_t kScreenPixels = 1 << 20;
  if (device.caps().IsMetafile()) return kScreenPixels;
  const CRect box = device.GetClipBox();
  const CSize size = device.caps().size_pixels;
  return CountPixels(box == kOpenRect ? CRect{0, 0, size.cx, size.cy} : box);
}

template <class Matrix>
CRect Mapped(CRect rect, const Matrix& matrix) {
  matrix.TransformRect(rect);
  return rect;
}

template <class Attr>
void SetAttribute(HeldAttribute<Attr>& current, const Attr* attribute, Hold hold,
                  const Attr& standard) {
  current.Set(attribute ? *attribute : standard, attribute ? hold : Hold::Borrow);
}

template <class Attr>
HeldAttribute<Attr> ExchangeAttribute(HeldAttribute<Attr>& current, const Attr* attribute,
                                      const Attr& standard) {
  return std::exchange(current, HeldAttribute<Attr>(attribute ? *attribute : standard));
}

}  // namespace

CRenderContext::CRenderContext()
    : char_format_(EngineSystemFontSpec()),
      realized_format_(char_format_),
      base_format_(char_format_) {}

CRenderContext::~CRenderContext() { DetachDC(); }

std::unique_ptr<CRenderContext> CRenderContext::CreateForDC(HDC dc) {
  auto context = std::make_unique<CRenderContext>();
  context->AttachDC(dc);
  return context;
}

std::unique_ptr<CRenderContext> CRenderContext::CreateDC(const char* driver, const char* device,
                                                         const char* port, const DEVMODEA* mode) {
  UniqueDc dc(::CreateDCA(driver, device, port, mode));
  auto context = CreateForDC(dc.get());
  if (context->device()) context->own_dc_ = std::move(dc);
  return context;
}

bool CRenderContext::AttachDevice(CRefPtr<COutputDevice> device) {
  ReleaseDevice();
  device_ = std::move(device);
  if (device_) work_meter_ = WorkMeter(CountSurfacePixels(*device_));
  return static_cast<bool>(device_);
}

bool CRenderContext::ReleaseDevice() {
  if (!device_) return false;
  while (clip_depth() > 0) PopClip();
  // The device may live on in another context, and must not point into this one.
  DeviceState& state = device_->state();
  if (state.font == &base_format_) state.font = nullptr;
  if (state.render_context == this) state = {.font = state.font};
  device_.Release();
  // The next device may have other fonts.
  font_state_ = FontGroup::Device;
  font_realization_ = FontRealization::NotYet;
  return true;
}

bool CRenderContext::AttachDC(HDC dc) {
  if (!dc) return false;
  auto device = MakeRef<CGdiDevice>();
  return device->BindDC(dc) && AttachDevice(std::move(device));
}

void CRenderContext::DetachDC() {
  ReleaseDevice();
  own_dc_.reset();
}

const DeviceCaps& CRenderContext::caps() const { return device_ ? device_->caps() : kNoDeviceCaps; }

void CRenderContext::SetSymbolTag(uint32_t tag) {
  if (device_) device_->SetSymbolTag(tag);
}

bool CRenderContext::SetUnitsPerInch(int32_t units, bool per_centimetre) {
  const DeviceCaps& device = caps();
  const auto x = AxisScale(device.size_pixels.cx, device.pixels_per_inch.cx, units, per_centimetre);
  const auto y = AxisScale(device.size_pixels.cy, device.pixels_per_inch.cy, units, per_centimetre);
  if (!x || !y) return false;
  const DoublePoint offset = PointToVector(CPoint{} - device.printing_offset);
  SetDeviceMatrix({*x, 0, 0, *y, offset.x, offset.y});
  return true;
}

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
  page_to_device_ = view_matrix_.Multiply(device_matrix_);
  object_to_device_stale_ = true;
}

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
  object_to_device_ = stack_matrix().Multiply(page_to_device_);
  object_to_device_stale_ = false;
}

void CRenderContext::PushTransform(const CTransform& transform) {
  InvalidateStackMatrix();
  transforms_.Push(transform);
}

bool CRenderContext::PopTransform() {
  InvalidateStackMatrix();
  return transforms_.Pop();
}

CTransformStack CRenderContext::ExchangeTransforms(CTransformStack transforms) {
  InvalidateStackMatrix();
  return std::exchange(transforms_, std::move(transforms));
}

bool CRenderContext::IsWarping() const { return transforms_.warp_count() > 0; }

void CRenderContext::ObjectToPagePoints(std::span<CPoint> points) const {
  if (IsWarping()) {
    transforms_.TransformPoints(points);
  } else {
    stack_matrix().TransformPoints(points);
  }
}

CRect CRenderContext::ObjectToPageRect(const CRect& rect) const {
  return Mapped(rect, stack_matrix());
}

CRect CRenderContext::ObjectToPageRectLinear(const CRect& rect) const {
  return Mapped(rect, stack_matrix().Linear());
}

void CRenderContext::ObjectToDevicePoints(std::span<CPoint> points) const {
  if (IsWarping()) {
    transforms_.TransformPoints(points);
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

void CRenderContext::TransformShape(CShapeRecord& shape, CAffineMatrix* pending, bool force) const {
  const bool stepwise = force || IsWarping();
  if (stepwise) {
    bool unwarped = true;
    for (size_t i = transforms_.size(); i-- > 0;) {
      shape.ApplyTransform(transforms_[i], unwarped);
      unwarped = unwarped && !transforms_[i].Warps();
    }
  }
  const CAffineMatrix& rest = stepwise ? page_to_device_ : object_to_device();
  if (pending) {
    *pending = rest;
  } else {
    ShapeTransform(shape, rest);
  }
}

void CRenderContext::TransformShapes(CShapeList& shapes, CAffineMatrix* pending, bool force) const {
  for (CShapeRecord& shape : shapes) TransformShape(shape, pending, force);
}

void CRenderContext::SetPageClipRect(const CRect& rect) {
  clip_rects_ = {.device = Mapped(rect, page_to_device_), .page = rect, .page_set_last = true};
}

void CRenderContext::SetDeviceClipRect(const CRect& rect) {
  clip_rects_ = {.device = rect, .page = Mapped(rect, page_to_device_.Inverse())};
}

void CRenderContext::UpdateClipRects() {
  if (clip_rects_.page_set_last) {
    SetPageClipRect(clip_rects_.page);
  } else {
    SetDeviceClipRect(clip_rects_.device);
  }
}

void CRenderContext::UniteAccumulatedBounds(const CRect& bounds) {
  UnionRects(accumulated_bounds_, accumulated_bounds_, bounds);
}

void CRenderContext::AccumulateBounds(const CRect& rect) {
  accumulated_bounds_ = IsObjectSpace() ? ObjectToPageRect(rect) : rect;
}

CRect CRenderContext::GetEnclosingObjectBox() const {
  const auto box = std::find_if(bounds_stack_.rbegin(), bounds_stack_.rend(),
                                [](const CRect& bounds) { return bounds.IsValid(); });
  return box == bounds_stack_.rend() ? kEmptyRect : *box;
}

void CRenderContext::PopBounds() {
  if (!bounds_stack_.empty()) bounds_stack_.pop_back();
}

void CRenderContext::SetPen(const CPenAttr* pen, Hold hold) {
  SetAttribute(pen_, pen, hold, EngineBlackPen());
}

void CRenderContext::SetLineEnds(const CLineEndAttrBase* line_ends, Hold hold) {
  SetAttribute(line_ends_, line_ends, hold, EngineNoLineEnds());
}

void CRenderContext::SetFill(const CFillAttr* fill, Hold hold) {
  SetAttribute(fill_, fill, hold, EngineBlackFill());
}

void CRenderContext::SetShadow(const CShadowAttr* shadow, Hold hold) {
  SetAttribute(shadow_, shadow, hold, EngineNoShadow());
}

HeldAttribute<CPenAttr> CRenderContext::ExchangePen(const CPenAttr* pen) {
  return ExchangeAttribute(pen_, pen, EngineBlackPen());
}

HeldAttribute<CLineEndAttrBase> CRenderContext::ExchangeLineEnds(
    const CLineEndAttrBase* line_ends) {
  return ExchangeAttribute(line_ends_, line_ends, EngineNoLineEnds());
}

HeldAttribute<CFillAttr> CRenderContext::ExchangeFill(const CFillAttr* fill) {
  return ExchangeAttribute(fill_, fill, EngineBlackFill());
}

HeldAttribute<CShadowAttr> CRenderContext::ExchangeShadow(const CShadowAttr* shadow) {
  return ExchangeAttribute(shadow_, shadow, EngineNoShadow());
}

}  // namespace tvn
