#include "render/images/image_output.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "geometry/rects.h"
#include "raster/bitmap_bands.h"
#include "raster/frame_type_convert.h"
#include "render/engine.h"
#include "render/engine_settings.h"
#include "render/render_context.h"

namespace tvn {
namespace {

constexpr int32_t kMaxExtent = 16384;  // Device pixels, each way.
constexpr int32_t kRowsPerBand = 10;
constexpr int32_t kRowsPerPoll = 81;

// One direction of a stretch: the first and last pixel of the destination and of the source.
struct Stretch {
  int32_t first, last;
  int32_t source_first, source_last;

  bool IsValid() const { return first <= last && source_first <= source_last; }
  int32_t Count() const { return last - first + 1; }
  double Step() const { return (double(source_last) - source_first + 1) / Count(); }

  // Cuts the destination to the clip's `low` .. `high`, which it must meet, and moves each source
  // edge by its share of the source, truncated. The far edge's share is taken of what the near
  // edge left.
  void Clip(int32_t low, int32_t high) {
    const auto share = [this](int64_t cut) {
      const double fraction = double(cut) / (double(last) - first);
      return static_cast<int64_t>(fraction * (double(source_last) - source_first));
    };
    if (last > first && first < low) {
      source_first = Saturate(source_first + share(int64_t{low} - first));
      first = low;
    }
    if (last > first && high < last) {
      source_last = Saturate(source_last - share(int64_t{last} - high));
      last = high;
    }
  }

  // Cuts the destination to `low` .. `high`, which it must meet, and the source in proportion.
  void Crop(int32_t low, int32_t high) {
    const int64_t extent = int64_t{last} - first;
    if (extent == 0) return;
    // In whole numbers, so that an image at its own size keeps every pixel in its place.
    const int64_t source_extent = SaturatingSub(source_last, source_first);
    low = std::max(low, first);
    high = std::min(high, last);
    source_first = Saturate(source_first + (int64_t{low} - first) * source_extent / extent);
    source_last = Saturate(source_last - (int64_t{last} - high) * source_extent / extent);
    first = low;
    last = high;
  }

  // Keeps the end that is nearer to the device's origin.
  void LimitExtent() {
    if (int64_t{last} - first < kMaxExtent) return;
    if (std::abs(int64_t{first}) <= std::abs(int64_t{last})) {
      Crop(first, first + kMaxExtent - 1);
    } else {
      Crop(last - kMaxExtent + 1, last);
    }
  }
};

// The rows of a frame at the destination's width, in a format that banded output takes.
class RowSource {
 public:
  RowSource(const Frame& frame, const Stretch& across)
      : frame_(frame), across_(across), sampled_(RowBytes(FrameSampleKind(frame), across.Count())) {
    const FRMDATATYPE type = FrameType(frame);
    if (type != FRMDATATYPE::Indexed && type != FRMDATATYPE::Rgb555) return;
    converter_.Init(FrameSetTypeInfo(type, FrameGetColorMap(frame)),
                    FrameSetTypeInfo(FRMDATATYPE::Rgb));
    converted_.resize(RowBytes(PixelKind::Rgb, across.Count()));
  }

  PixelKind kind() const { return converted_.empty() ? FrameSampleKind(frame_) : PixelKind::Rgb; }

  // A row outside the frame repeats the one given before.
  std::span<const uint8_t> Row(int32_t y) {
    if (y != current_ && FrameSample(frame_, across_.source_first, y, sampled_, across_.Step())) {
      if (!converted_.empty()) converter_.ConvertData(sampled_, converted_, across_.Count());
      current_ = y;
    }
    return converted_.empty() ? sampled_ : converted_;
  }

 private:
  const Frame& frame_;
  Stretch across_;
  CFrameTypeConvert converter_;
  std::vector<uint8_t> sampled_;
  std::vector<uint8_t> converted_;  // Empty when sampled rows can go out as they are.
  int32_t current_ = -1;
};

bool IsDisplay(HDC dc) { return ::GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY; }

// Banded outputs side by side, for rows that are too wide for one.
class Strips {
 public:
  bool Begin(HDC dc, ColorMatcher& matcher, const CRect& rect, PixelKind input) {
    const BandOptions options{.mode = ImageBandOutputMode(dc), .row_limit = kRowsPerBand};
    const int32_t width = MaxBandWidth(matcher);
    strip_bytes_ = width * BytesPerPixel(input);
    for (int64_t left = rect.left; left <= rect.right; left += width) {
      const CRect strip{Saturate(left), rect.top, std::min(Saturate(left + width - 1), rect.right),
                        rect.bottom};
      strips_.push_back(BitmapBands::BeginBitmapBands(dc, matcher, strip, input, options));
      if (!strips_.back()) return false;
    }
    return true;
  }

  void PutRow(std::span<const uint8_t> row) {
    for (size_t i = 0; i < strips_.size(); ++i) {
      strips_[i]->PutBitmapBandRow(row.subspan(i * strip_bytes_));
    }
  }

  bool Finish() {
    bool complete = true;
    for (const auto& strip : strips_) complete &= strip->Finish();
    return complete;
  }

 private:
  std::vector<std::unique_ptr<BitmapBands>> strips_;
  size_t strip_bytes_ = 0;
};

}  // namespace

void BeginImageBands(ImageBandState& state, HDC dc) {
  const int colors = ::GetDeviceCaps(dc, NUMCOLORS);
  const bool display = IsDisplay(dc);
  const bool true_color = !display && GetEngineSettings().use_gdi_for_blt_printing;
  state.matcher = CreateColorMatcher(
      dc, true_color ? MatchingMode::TrueColor : MatchingMode::Ordered,
      {.correct_palettes = true,
       .select_palette = colors == 16 || (colors == 256 && EnginePalette()) || !display});
}

void EndImageBands(ImageBandState& state) { state.matcher.reset(); }

bool IsMemoryDC(HDC dc) { return ::GetObjectType(dc) == OBJ_MEMDC; }

BandOutputMode ImageBandOutputMode(HDC dc) {
  // A new bitmap for each band would give the same pixels in three times the time.
  if (IsDisplay(dc)) return IsMemoryDC(dc) ? BandOutputMode::ReusedBitmap : BandOutputMode::Direct;
  return GetEngineSettings().use_alternate_blt ? BandOutputMode::NewBitmap : BandOutputMode::Direct;
}

bool DrawFrameImage(ImageBandState& state, const Frame& frame, const CRect& destination,
                    const CRect& source, HDC dc, CRenderContext& context, HRGN clip_region,
                    const CRect& painted) {
  // Rows and columns beyond what GDI paints would be converted for nothing.
  CRect clip = context.GetDeviceClipRect();
  if (painted.IsValid() && !IntersectRects(clip, clip, painted)) return true;
  if (!RectsOverlap(clip, destination)) return true;
  Stretch across{destination.left, destination.right, source.left, source.right};
  Stretch down{destination.top, destination.bottom, source.top, source.bottom};
  across.Clip(clip.left, clip.right);
  down.Clip(clip.top, clip.bottom);
  if (!across.IsValid() || !down.IsValid()) return true;
  across.LimitExtent();
  down.LimitExtent();

  if (!state.matcher) BeginImageBands(state, dc);
  RowSource rows(frame, across);
  Strips strips;
  if (!strips.Begin(dc, *state.matcher, {across.first, down.first, across.last, down.last},
                    rows.kind())) {
    return false;
  }
  const double step = down.Step();
  double offset = step / 2;
  bool go_on = true;
  for (int32_t done = 1; go_on && done <= down.Count(); ++done, offset += step) {
    strips.PutRow(rows.Row(SaturatingAdd(down.source_first, TruncToInt(offset))));
    if (done % kRowsPerPoll != 0) continue;
    go_on = context.CheckContinue();
    // The hook may have drawn on the device. Selecting no region would drop the host's own clip.
    if (clip_region) ::SelectClipRgn(dc, clip_region);
  }
  return strips.Finish() && go_on;
}

}  // namespace tvn
