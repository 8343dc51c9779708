#include "render/offscreen_context.h"

namespace tvn {

COffscreenRenderContext::COffscreenRenderContext(const CRenderContext& like, int32_t width,
                                                 int32_t height)
    : size_{width, height} {
  if (!like.dc()) return;
  memory_dc_.reset(::CreateCompatibleDC(like.dc()));
  if (!AttachDC(memory_dc_.get())) return;
  bitmap_ = device()->CreateCompatibleBitmap(like, size_);
  if (bitmap_ && selection_.emplace(memory_dc_.get(), bitmap_.get())) return;
  bitmap_.reset();
  ReleaseDevice();
}

// The device goes before the device context that it is bound to.
COffscreenRenderContext::~COffscreenRenderContext() { ReleaseDevice(); }

}  // namespace tvn
