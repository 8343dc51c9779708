#include "render/metafile_context.h"

#include "render/devices/gdi_context.h"

namespace tvn {
namespace {

// The first record of every metafile, with its terminator.
constexpr char kSignature[] = "TVNI: created by Torvanique, Inc. Tvngre v1.00";

}  // namespace

bool CMetafileRenderContext::Open(const char* file_name) {
  if (recording_dc_) return false;
  const HDC dc = ::CreateMetaFileA(file_name);
  if (!dc) return false;
  ScopeExit discard([dc] { ::DeleteMetaFile(::CloseMetaFile(dc)); });
  if (!AttachDC(dc)) return false;
  discard.Dismiss();
  recording_dc_ = dc;

  ::Escape(dc, MFCOMMENT, sizeof(kSignature), kSignature, nullptr);
  ::SetMapMode(dc, MM_ANISOTROPIC);
  ::SetWindowOrgEx(dc, 0, 0, nullptr);
  ::SetWindowExtEx(dc, 1, 1, nullptr);
  return true;
}

bool CMetafileRenderContext::Close() {
  if (!recording_dc_) return false;
  // The recording must not end with a cached pen, brush or font selected.
  if (CGdiContext* gdi = FindGdiContext(recording_dc_)) gdi->ReleaseObjects();
  ReleaseDevice();
  metafile_.reset(::CloseMetaFile(std::exchange(recording_dc_, nullptr)));
  return metafile_ != nullptr;
}

UniqueMetafile CMetafileRenderContext::Detach() {
  Close();
  return std::move(metafile_);
}

}  // namespace tvn
