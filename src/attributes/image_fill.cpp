/*
 * Paints a shape by clipping to it and laying copies of an image over its bounding box. Render
 * sets up the clip in device space, GetTileStep works out the size of one tile in pixels, and
 * PaintTiles walks the visible part of the box within the work that the context still allows. The
 * colour accessors read and write the palette of a monochrome image directly. The two readers fill
 * the same fields from two stored layouts, which disagree about the meaning of one option bit.
 */
#include "attributes/image_fill.h"

#include "archive/doc_archive.h"
#include "geometry/angles.h"
#include "geometry/rects.h"
#include "render/context_guards.h"
#include "render/devices/gdi_device.h"
#include "render/devices/visible_box.h"
#include "render/engine_settings.h"

namespace tvn {
namespace {

constexpr uint16_t kPatternBrushBit = 1;
// Set for scaling with the object in the stream form, and for the opposite in the RIFF form.
constexpr uint16_t kScalingBit = 2;

constexpr uint32_t kForeEntry = 0;
constexpr uint32_t kBackEntry = 1;

constexpr int32_t kDefaultResolution = 96;

// About as many as what remains can pay for, each a stretch of the whole image.
int64_t CountAffordableTiles(CRenderContext& context, const CImageHolder& image) {
  const uint64_t steps_per_tile =
      3 * WorkMeter::kStepsPerShape + StepsOfStretchingWhole(image, context.caps().IsMetafile());
  // The added 1 keeps the result positive with the meter used up, so the doubling loop in
  // PaintTiles can end at a single tile.
  return 1 + static_cast<int64_t>(context.work_meter().remaining() / steps_per_tile);
}

// A frame's tile reaches from the middle of its first pixel to the middle of its last, which it
// shares with the next tile.
int32_t GetOverlap(const CImageHolder& image) { return image.GetFrame() ? 1 : 0; }

// The start of the tile that holds `visible`, in a sequence of tiles from `origin`.
int64_t FirstTileStart(int64_t origin, int64_t visible, int64_t step) {
  // FloorMod keeps the remainder non-negative on both sides of the origin. With origin 10 and step
  // 20, `visible` 35 gives 30, and `visible` 5 gives -10.
  return visible - FloorMod(visible - origin, step);
}

}  // namespace

CImageFill::CImageFill(bool allows_pattern_brush, uint32_t scale_percent, bool scales_with_object)
    : CFillAttr(FillType::Image, FillMode::Alternate),
      allows_pattern_brush_(allows_pattern_brush),
      scales_with_object_(scales_with_object),
      scale_percent_(scale_percent) {}

std::unique_ptr<CFillAttr> CImageFill::Clone() const { return std::make_unique<CImageFill>(*this); }

// The static_cast depends on the base comparison having turned away fills of another type, so that
// comparison has to come first.
bool CImageFill::IsEqual(const CFillAttr& other) const {
  if (!CFillAttr::IsEqual(other)) return false;
  const auto& fill = static_cast<const CImageFill&>(other);
  return allows_pattern_brush_ == fill.allows_pattern_brush_ &&
         scales_with_object_ == fill.scales_with_object_ && scale_percent_ == fill.scale_percent_ &&
         image_.IsEqual(fill.image_);
}

bool CImageFill::Render(CRenderContext& context, const CShapeList& shapes) const {
  const ScopedAttributes own_rule(context, *this);
  const ScopedDeviceSpace device_space(context);
  const ScopedClip clip(context, shapes);
  if (!clip) return false;
  // With image fills switched off for metafiles, a grey rectangle drawn through the same clip
  // stands in for the tiles, and the call still counts as a success.
  if (context.caps().IsMetafile() && !GetEngineSettings().wmf_image_fill) {
    const ScopedFill grey(context, EngineGreyFill());
    context.DrawRectangle(shapes.Bounds());
    return true;
  }
  return PaintTiles(context, shapes.Bounds());
}

// In device pixels.
CSize CImageFill::GetTileStep(const CRenderContext& context) const {
  const CFrameImage* frame = image_.GetFrame();
  const int32_t resolution =
      frame && frame->GetResolution() > 0 ? frame->GetResolution() : kDefaultResolution;
  const CLinearMatrix page_to_pixels = context.device_matrix().Linear();
  // Mapping an inch of device pixels back through the page's matrix tells how many page units make
  // an inch, which turns image pixels into page lengths.
  CRect inch{0, 0, context.caps().pixels_per_inch.cx, context.caps().pixels_per_inch.cy};
  page_to_pixels.InverseTransformRect(inch);
  // If an inch is 25400 page units, a frame 97 pixels wide at resolution 96 counts as 96 pixels
  // and is 25400 long, or 12700 at 50 percent. A scale of 0 percent gives a length of 0.
  const auto page_length = [&](int32_t pixels) {
    const int32_t natural =
        MulDivRound(std::max(0, pixels - GetOverlap(image_)), inch.Width(), resolution);
    return MulDivRound(natural, Saturate(scale_percent_), 100);
  };
  CRect tile{0, 0, page_length(image_.GetWidth()), page_length(image_.GetHeight())};
  (scales_with_object_ ? context.object_to_device().Linear() : page_to_pixels).TransformRect(tile);
  return {tile.Width(), tile.Height()};
}

bool CImageFill::PaintTiles(CRenderContext& context, const CRect& box) const {
  CSize step = GetTileStep(context);
  CRect area;
  // A step of zero would divide by zero below and never advance the loops. That and an empty
  // visible area leave nothing to paint, which is not a failure.
  if (step.cx <= 0 || step.cy <= 0 || !IntersectRects(area, box, context.GetDeviceClipRect()) ||
      !IntersectRects(area, area, GetVisibleBox(context))) {
    return true;
  }
  // Larger tiles are better than a part left bare.
  const int64_t most_tiles = CountAffordableTiles(context, image_);
  // An area of 1000 by 500 with 10 by 10 tiles needs 5000 of them. If 400 are affordable, the step
  // grows to 20 (1250 tiles) and then to 40 (25 * 13 = 325), where it stops.
  while (CeilDiv(area.Width(), step.cx) * CeilDiv(area.Height(), step.cy) > most_tiles) {
    step = {SaturatingMul(step.cx, 2), SaturatingMul(step.cy, 2)};
  }
  // This is 0 for a frame and -1 otherwise. With a step of 20, a tile from 30 reaches to 50 for a
  // frame, where the next one starts, and to 49 for other images.
  const int64_t beyond = GetOverlap(image_) - 1;
  // Tiles are counted from the corner of the shape's box and not of the visible area, so the
  // pattern stays in place when only the clip changes.
  const int64_t left = FirstTileStart(box.left, area.left, step.cx);
  // The 64-bit coordinates let the last addition pass the 32-bit range without wrapping. Saturate
  // brings them back for the rectangle.
  for (int64_t y = FirstTileStart(box.top, area.top, step.cy); y <= area.bottom; y += step.cy) {
    for (int64_t x = left; x <= area.right; x += step.cx) {
      const CRect tile{Saturate(x), Saturate(y), Saturate(x + step.cx + beyond),
                       Saturate(y + step.cy + beyond)};
      context.DrawImage(tile, SRCCOPY, image_);
      if (!context.CheckContinue()) return false;
    }
  }
  return true;
}

ColorRecord CImageFill::GetMonochromeColor(uint32_t index, const ColorRecord& fallback) const {
  const CDibImage* dib = image_.IsMonochrome() ? image_.GetDib() : nullptr;
  return dib && index < dib->palette().size() ? dib->palette()[index] : fallback;
}

// Changes one palette entry of the image itself, so this object needs no colour fields. Fails for
// an image that is not monochrome.
bool CImageFill::SetMonochromeColor(uint32_t index, const ColorRecord& color) {
  CDibImage* dib = image_.IsMonochrome() ? image_.GetDib() : nullptr;
  return dib && dib->SetPaletteEntries({&color, 1}, index);
}

ColorRecord CImageFill::GetForeColor() const {
  return GetMonochromeColor(kForeEntry, EngineColorBlack);
}

ColorRecord CImageFill::GetBackColor() const {
  return GetMonochromeColor(kBackEntry, EngineColorWhite);
}

bool CImageFill::SetForeColor(const ColorRecord& color) {
  return SetMonochromeColor(kForeEntry, color);
}

bool CImageFill::SetBackColor(const ColorRecord& color) {
  return SetMonochromeColor(kBackEntry, color);
}

uint32_t CImageFill::GetRiffSize() const {
  return CFillAttr::GetRiffSize() + kStoredSize<uint16_t, uint16_t> + image_.GetRiffSize();
}

bool CImageFill::ReadRiff(CDocArchive& in) {
  uint16_t options;
  if (!CFillAttr::ReadRiff(in) || !in.Read(options)) return false;
  allows_pattern_brush_ = (options & kPatternBrushBit) != 0;
  // The bit is inverted here and not in ReadStream: options of 3 mean a tile that does not scale
  // with the object here, and one that does there.
  scales_with_object_ = (options & kScalingBit) == 0;
  return in.ReadAs<uint16_t>(scale_percent_) && image_.ReadRiff(in);
}

bool CImageFill::ReadStream(CDocArchive& in) {
  uint8_t options;
  if (!CFillAttr::ReadStream(in) || !in.Read(options)) return false;
  allows_pattern_brush_ = (options & kPatternBrushBit) != 0;
  scales_with_object_ = (options & kScalingBit) != 0;
  return in.ReadAs<uint16_t>(scale_percent_) && image_.ReadStream(in);
}

}  // namespace tvn
