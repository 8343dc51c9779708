#pragma once

#include "base/handles.h"
#include "model/measuring_context.h"
#include "render/call_work.h"
#include "render/render_context.h"

namespace tvn {

// A render context, in drawing units, on a device context of the host's, which is put back as it
// was when the surface ends. What is measured meanwhile is paid from the drawing's allowance.
class [[nodiscard]] HostSurface : Pinned {
 public:
  explicit HostSurface(HDC dc) : saved_(dc) {
    if (!dc) return;
    if (::GetDeviceCaps(dc, TECHNOLOGY) != DT_METAFILE) SetTextMappingOnDC(dc);
    if (context_.AttachDC(dc)) context_.SetUnitsPerInch(kDrawingUnitsPerInch);
  }

  explicit operator bool() const { return context_.device() != nullptr; }
  CRenderContext& context() { return context_; }

 private:
  static void SetTextMappingOnDC(HDC dc) {
    ::SetMapMode(dc, MM_TEXT);
    ::SetWindowOrgEx(dc, 0, 0, nullptr);
    ::SetViewportOrgEx(dc, 0, 0, nullptr);
  }

  ScopedSaveDc saved_;
  CRenderContext context_;
  ScopedCallAllowance measuring_{context_.work_meter()};
  ScopedCallWork finish_{context_.work_meter()};
};

}  // namespace tvn
