#include "render/offscreen_context.h"

#include "render/devices/gdi_device.h"

namespace tvn {

COffscreenRenderContext::COffscreenRenderContext(const CRenderContext& like, int32_t width,
                                                 int32_t height)
    : size_{width, height} {
  if (!like.dc()) return;
  memory_dc_.reset(::CreateCompatibleDC(like.dc()));
  const auto device = MakeRef<CGdiDevice>();
  if (!device->BindDC(memory_dc_.get()) || !AttachDevice(device)) return;
  bitmap_ = device->CreateCompatibleBitmap(like, size_);
  if (bitmap_ && selection_.emplace(memory_dc_.get(), bitmap_.get())) {
    // It was bound to the memory device context's first bitmap, of one pixel, and would price
    // the work on this one's pixels as if most of them were not there.
    device->MeasureSurface();
    return;
  }
  bitmap_.reset();
  ReleaseDevice();
}

// The device goes before the device context that it is bound to.
COffscreenRenderContext::~COffscreenRenderContext() { ReleaseDevice(); }

}  // namespace tvn
