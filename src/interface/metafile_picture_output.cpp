#include "interface/metafile_picture_output.h"

#include "render/metafile_context.h"

namespace tvn {
namespace {

constexpr int32_t kMargin = 2;  // Added to the extents in pixels, and again in the picture's units.
constexpr double kPictureUnitsPerDrawingUnit = 0.1;  // Hundredths of a millimetre.

// Gives both axes the horizontal scale, with the bounds' corner at (1, 1). Returns the extent of
// the metafile's window.
CSize SetupMetafileMapping(CRenderContext& context, const CRect& bounds) {
  const double aspect = context.device_matrix().a / context.device_matrix().d;
  context.SetViewMatrix({1, 0, 0, aspect, 1.0 - bounds.left, (1.0 - bounds.top) * aspect});
  const CRect pixels = context.ObjectToDeviceRect(bounds);
  return {SaturatingAdd(pixels.Width(), kMargin), SaturatingAdd(pixels.Height(), kMargin)};
}

}  // namespace

UniqueGlobal RecordMetafilePicture(const CRect& bounds,
                                   const std::function<bool(CRenderContext&)>& draw) {
  CMetafileRenderContext context;
  if (!context.SetUnitsPerInch(kDrawingUnitsPerInch)) return nullptr;
  const double pixels_per_unit = context.device_matrix().a;
  const CSize window = SetupMetafileMapping(context, bounds);
  ::SetWindowExtEx(context.dc(), window.cx, window.cy, nullptr);
  if (!draw(context)) return nullptr;

  UniqueMetafile metafile = context.Detach();
  UniqueGlobal block(::GlobalAlloc(GMEM_DDESHARE, sizeof(METAFILEPICT)));
  const ScopedGlobalLock lock(block.get());
  if (!metafile || !lock) return nullptr;
  const auto extent = [&](int32_t pixels) {
    return SaturatingAdd(TruncToInt(pixels / pixels_per_unit * kPictureUnitsPerDrawingUnit),
                         kMargin);
  };
  const METAFILEPICT picture{MM_ANISOTROPIC, extent(window.cx), extent(window.cy),
                             metafile.release()};
  std::memcpy(lock.bytes().data(), &picture, sizeof picture);
  return block;
}

}  // namespace tvn
