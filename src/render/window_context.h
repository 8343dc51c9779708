#pragma once

#include "render/render_context.h"

namespace tvn {

// A context on a window's device context; a null window stands for the screen.
class CWindowRenderContext : public CRenderContext {
 public:
  explicit CWindowRenderContext(HWND window) { AttachWindow(window); }
  ~CWindowRenderContext() override { ReleaseWindow(); }

  bool AttachWindow(HWND window);
  void ReleaseWindow();

 private:
  HWND window_ = nullptr;
  HDC window_dc_ = nullptr;
};

}  // namespace tvn
