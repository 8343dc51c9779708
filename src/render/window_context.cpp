/*
 * Borrows a window's device context for drawing and hands it back on a failed attachment, a new
 * one or destruction, calling ReleaseDevice first.
 */
#include "render/window_context.h"

namespace tvn {

bool CWindowRenderContext::AttachWindow(HWND window) {
  ReleaseWindow();
  window_ = window;
  window_dc_ = ::GetDC(window);
  ScopeExit release([this] { ReleaseWindow(); });
  if (!AttachDC(window_dc_)) return false;
  release.Dismiss();
  return true;
}

void CWindowRenderContext::ReleaseWindow() {
  if (!window_dc_) return;
  ReleaseDevice();
  ::ReleaseDC(std::exchange(window_, nullptr), std::exchange(window_dc_, nullptr));
}

}  // namespace tvn
