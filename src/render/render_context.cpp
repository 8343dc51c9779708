// The context's devices, bounds and current attributes.
#include "render/render_context.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "base/hot_code.h"
#include "geometry/rects.h"
#include "render/devices/clip_device.h"
#include "render/devices/gdi_device.h"
#include "render/engine.h"
#include "render/engine_settings.h"

namespace tvn {
namespace {

constexpr DeviceCaps kNoDeviceCaps;

// A device without edges counts with its nominal size, and a metafile has no edges either; what a
// clip leaves of the surface does not count.
WorkMeter MeterFor(COutputDevice& device) {
  // For a memory device context the selected bitmap replaces the nominal size: one of 200 by 100
  // counts as 20000 pixels, whatever the caps say.
  const CSize size = SelectedBitmapSize(device.dc()).value_or(device.caps().size_pixels);
  // Widening before the multiplication keeps large surfaces from overflowing, and a negative side
  // counts as zero.
  const auto pixels = static_cast<uint64_t>(std::max(size.cx, 0)) * std::max(size.cy, 0);
  return DrawingAllowance(device.caps().IsMetafile() ? 0 : pixels);
}

template <class Attr>
void SetAttribute(HeldAttribute<Attr>& current, const Attr* attribute, Hold hold,
                  const Attr& standard) {
  // The standard attribute is borrowed even if the caller asked for another hold, since that wish
  // concerned only the attribute it passed.
  current.Set(attribute ? *attribute : standard, attribute ? hold : Hold::Borrow);
}

template <class Attr>
HeldAttribute<Attr> ExchangeAttribute(HeldAttribute<Attr>& current, const Attr* attribute,
                                      const Attr& standard) {
  // The result carries the old attribute together with its hold, so handing it to the matching
  // Restore method brings back both.
  return std::exchange(current, HeldAttribute<Attr>(attribute ? *attribute : standard));
}

}  // namespace

// None means that this is not a memory device context. An empty size means that it is one whose
// bitmap cannot be read, so MeterFor then counts no pixels and does not fall back on the nominal
// size.
std::optional<CSize> SelectedBitmapSize(HDC dc) {
  if (!dc || ::GetObjectType(dc) != OBJ_MEMDC) return std::nullopt;
  BITMAP bitmap{};
  const HGDIOBJ selected = ::GetCurrentObject(dc, OBJ_BITMAP);
  if (!selected || ::GetObjectA(selected, sizeof(bitmap), &bitmap) == 0) return CSize{};
  return CSize{bitmap.bmWidth, std::abs(bitmap.bmHeight)};
}

WorkMeter DrawingAllowance(uint64_t device_pixels) {
  // A setting other than zero overrides the surface's size altogether.
  if (const uint64_t steps = GetEngineSettings().work_allowance) return WorkMeter(steps);
  return WorkMeter::ForSurface(device_pixels);
}

// The other two formats copy char_format_, which must therefore stay declared ahead of them in the
// class.
CRenderContext::CRenderContext()
    : char_format_(EngineSystemFontSpec()),
      realized_format_(char_format_),
      base_format_(char_format_) {}

// Needed in the body, while the clip stack and the other members that ReleaseDevice works on still
// exist.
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
  // The context takes ownership only once a device is bound. Otherwise `dc` deletes the device
  // context on return, and the caller gets a context without a device.
  if (context->device()) context->own_dc_ = std::move(dc);
  return context;
}

// The old device goes first, even when the new one is null. The parameter holds its own reference,
// so attaching the current device again does not destroy it halfway. A new device starts a new
// allowance, and the glyphs noted against the old one are forgotten with it.
bool CRenderContext::AttachDevice(CRefPtr<COutputDevice> device) {
  ReleaseDevice();
  device_ = std::move(device);
  if (device_) work_meter_ = MeterFor(*device_);
  rasterised_glyphs_.clear();
  return static_cast<bool>(device_);
}

bool CRenderContext::ReleaseDevice() {
  if (!device_) return false;
  while (clip_depth() > 0) PopClip();
  // The device may live on in another context, and must not point into this one.
  DeviceState& state = device_->state();
  // This comes before the reset below, which carries the font pointer over. A font that belongs to
  // another context survives both lines.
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
  // If binding fails, AttachDevice is not reached and the present device stays attached.
  return device->BindDC(dc) && AttachDevice(std::move(device));
}

// The device is released before the device context that it may be bound to. A device context of
// the caller's is not in own_dc_ and stays open.
void CRenderContext::DetachDC() {
  ReleaseDevice();
  own_dc_.reset();
}

const DeviceCaps& CRenderContext::caps() const { return device_ ? device_->caps() : kNoDeviceCaps; }

TVN_HOT void CRenderContext::SetSymbolTag(uint32_t tag) {
  if (device_) device_->SetSymbolTag(tag);
}

void CRenderContext::UniteAccumulatedBounds(const CRect& bounds) {
  UnionRects(accumulated_bounds_, accumulated_bounds_, bounds);
}

void CRenderContext::AccumulateBounds(const CRect& rect) {
  accumulated_bounds_ = IsObjectSpace() ? ObjectToPageRect(rect) : rect;
}

// The search runs from the innermost box outward. With a valid box below an invalid one it returns
// the lower box, where GetReferenceBox would return the top one.
CRect CRenderContext::GetEnclosingObjectBox() const {
  const auto box = std::find_if(bounds_stack_.rbegin(), bounds_stack_.rend(),
                                [](const CRect& bounds) { return bounds.IsValid(); });
  return box == bounds_stack_.rend() ? kEmptyRect : *box;
}

TVN_HOT void CRenderContext::PopBounds() {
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

// The given pen is only borrowed, so it must stay alive until the saved one is restored.
TVN_HOT HeldAttribute<CPenAttr> CRenderContext::ExchangePen(const CPenAttr* pen) {
  return ExchangeAttribute(pen_, pen, EngineBlackPen());
}

TVN_HOT HeldAttribute<CLineEndAttrBase> CRenderContext::ExchangeLineEnds(
    const CLineEndAttrBase* line_ends) {
  return ExchangeAttribute(line_ends_, line_ends, EngineNoLineEnds());
}

// The result may hold the invisible fill of a new context, which passing null to SetFill would not
// bring back; RestoreFill does.
TVN_HOT HeldAttribute<CFillAttr> CRenderContext::ExchangeFill(const CFillAttr* fill) {
  return ExchangeAttribute(fill_, fill, EngineBlackFill());
}

TVN_HOT HeldAttribute<CShadowAttr> CRenderContext::ExchangeShadow(const CShadowAttr* shadow) {
  return ExchangeAttribute(shadow_, shadow, EngineNoShadow());
}

}  // namespace tvn
