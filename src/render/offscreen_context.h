#pragma once

#include "render/render_context.h"

namespace tvn {

// A context on a bitmap of its own that is compatible with another context's device.
class COffscreenRenderContext : public CRenderContext {
 public:
  COffscreenRenderContext(const CRenderContext& like, int32_t width, int32_t height);
  ~COffscreenRenderContext() override;

  // False when the bitmap could not be made; the context then has no device.
  bool IsReady() const { return bitmap_ != nullptr; }
  CSize size() const { return size_; }

 private:
  CSize size_;
  UniqueDc memory_dc_;
  UniqueBitmap bitmap_;
  std::optional<ScopedSelect> selection_;
};

}  // namespace tvn
