#include "interface/metafile_picture_output.h"

#include <algorithm>
#include <cstring>

#include "model/measuring_context.h"
#include "render/call_work.h"
#include "render/metafile_context.h"

namespace tvn {
namespace {

constexpr int32_t kMargin = 2;  // Added to the extents in pixels, and again in the picture's units.
constexpr double kPictureUnitsPerDrawingUnit = 0.1;  // Hundredths of a millimetre.

// A metafile's coordinates have 16 bits. This leaves room for the margin and for rounding.
constexpr double kLongestSide = 32760;

// Below 1 for bounds that are too large to be recorded at the context's resolution.
double ReductionFor(const CRenderContext& context, const CRect& bounds) {
  const auto longest = static_cast<double>(
      std::max(int64_t{bounds.right} - bounds.left, int64_t{bounds.bottom} - bounds.top));
  return kLongestSide / std::max(longest * context.device_matrix().a, kLongestSide);
}

// Gives both axes the horizontal scale, with the bounds' corner at (1, 1). Returns the extent of
// the metafile's window.
CSize SetupMetafileMapping(CRenderContext& context, const CRect& bounds) {
  const double sx = ReductionFor(context, bounds);
  const double sy = sx * context.device_matrix().a / context.device_matrix().d;
  context.SetViewMatrix({sx, 0, 0, sy, (1.0 - bounds.left) * sx, (1.0 - bounds.top) * sy});
  const CRect pixels = context.ObjectToDeviceRect(bounds);
  return {SaturatingAdd(pixels.Width(), kMargin), SaturatingAdd(pixels.Height(), kMargin)};
}

}  // namespace

UniqueGlobal RecordMetafilePicture(const CRect& bounds,
                                   const std::function<bool(CRenderContext&)>& draw) {
  CMetafileRenderContext context;
  // What is measured meanwhile is paid from the drawing's allowance, whose figures are kept.
  const ScopedCallAllowance measuring(context.work_meter());
  const ScopedCallWork finish(context.work_meter());
  if (!context.SetUnitsPerInch(kDrawingUnitsPerInch)) return nullptr;
  const CSize window = SetupMetafileMapping(context, bounds);
  const double pixels_per_unit = context.page_to_device().a;
  ::SetWindowExtEx(context.dc(), window.cx, window.cy, nullptr);
  // A metafile has no edges of its own to bound the work of patterns.
  context.SetDeviceClipRect({0, 0, window.cx, window.cy});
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
