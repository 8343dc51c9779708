// Bitmaps, device-independent images and frames.
#include <algorithm>

#include "geometry/clip/line_coverage.h"
#include "geometry/rects.h"
#include "geometry/work_meter.h"
#include "raster/dib_layout.h"
#include "render/devices/gdi_device.h"
#include "render/devices/gdi_points.h"
#include "render/images/image_holder.h"
#include "render/render_context.h"

namespace tvn {
namespace {

// What stretches cost; see CGdiDevice::StepsOfStretch.
constexpr uint64_t kSourcePixelsPerStep = 2;
constexpr uint64_t kUnpackedPixelsPerStep = 32;
constexpr uint64_t kPaintedPixelsPerStep = 8;
constexpr uint64_t kHalftoneStepsPerPixel = 2;
constexpr uint64_t kRecordedBytesPerStep = 4;

// Some drivers take no more than this in one call.
constexpr size_t kBandBytes = 32768;

constexpr RGBQUAD kBlackQuad{0, 0, 0, 0};
constexpr RGBQUAD kWhiteQuad{255, 255, 255, 0};

// Every rectangle below includes all four edges.
CRect RectAt(CPoint corner, CSize size) {
  const CPoint last = corner + CPoint{SaturatingSub(size.cx, 1), SaturatingSub(size.cy, 1)};
  return {corner.x, corner.y, last.x, last.y};
}

CRect WholeOf(const CDibImage& image) { return RectAt({}, {image.GetWidth(), image.GetHeight()}); }

// A zero means "all of them" in both counts, but Wine's metafiles then record none.
DibInfo MakeExplicitInfo(const CDibImage& image) {
  DibInfo info = image.MakeBitmapInfo();
  info.header.biClrUsed = static_cast<DWORD>(image.GetPaletteSize());
  info.header.biSizeImage = static_cast<DWORD>(image.pixels().size());
  return info;
}

// GDI may step through every row of a stretch, seen or not. Cuts one direction of a huge
// destination down to the source pixels that a device can show; false when there are none.
bool CutHugeStretch(int32_t& first, int32_t& last, int32_t& source_first, int32_t& source_last) {
  constexpr int64_t kReach = 32768;  // To either side of the origin.
  constexpr int64_t kWindow = 2 * kReach + 1;
  const int64_t origin = first;
  const int64_t extent = last - origin + 1;
  const int64_t count = Saturate(int64_t{source_last} - source_first + 1);
  if (extent <= 2 * kWindow || count <= 0) return true;
  const int64_t low = std::max(origin, -kReach);
  const int64_t high = std::min<int64_t>(last, kReach);
  if (low > high) return false;

  const int64_t first_seen = (low - origin) * count / extent;
  const int64_t last_seen = (high - origin) * count / extent;
  const auto start_of = [&](int64_t pixel) { return origin + pixel * extent / count; };
  source_last = Saturate(source_first + last_seen);
  source_first = Saturate(source_first + first_seen);
  if (first_seen == last_seen) {
    first = Saturate(low);
    last = Saturate(high);
  } else if (extent / count > kWindow) {
    // Two pixels: only the edge between them matters.
    first = Saturate(start_of(last_seen) - kWindow);
    last = Saturate(start_of(last_seen) + kWindow - 1);
  } else {
    first = Saturate(start_of(first_seen));
    last = Saturate(start_of(last_seen + 1) - 1);
  }
  return true;
}

// Wine stretches all that is visible of an image into buffers of that size, and converts it to the
// device's format in another, before it copies anything. At a few megabytes those cost more than
// the stretch itself, since every page of them is new. A stretch clipped to a band of rows finds
// the pixels of each row as the whole stretch does, and its buffers stay in the cache.
constexpr int64_t kStretchBandPixels = 65536;

// Whether a stretch clipped to bands of rows leaves the pixels of one whole stretch. It does where
// each row of the destination is found from its own source rows: not in halftone, which weighs
// its neighbours and follows the clip, and not in an enhanced metafile, which calls itself a
// display and would record the whole image once for every band.
bool BandsMatchOneStretch(HDC dc, const DeviceCaps& caps) {
  if (!caps.IsDisplay() || ::GetObjectType(dc) == OBJ_ENHMETADC) return false;
  const int mode = ::GetStretchBltMode(dc);
  return mode == COLORONCOLOR || mode == BLACKONWHITE || mode == WHITEONBLACK;
}

// Calls `stretch` once for each band of the visible rows of `destination`, with the clip narrowed
// to the band, or once when they make one band. False when a call fails.
template <class Stretch>
bool StretchInBands(HDC dc, const CRect& destination, Stretch stretch) {
  RECT box;
  if (::GetClipBox(dc, &box) <= NULLREGION) return stretch();
  const CRect shown = NormalizedRect(destination);
  const int64_t left = std::max<int64_t>(box.left, shown.left);
  const int64_t right = std::min<int64_t>(box.right, int64_t{shown.right} + 1);
  const int64_t top = std::max<int64_t>(box.top, shown.top);
  const int64_t bottom = std::min<int64_t>(box.bottom, int64_t{shown.bottom} + 1);
  if (left >= right || top >= bottom) return stretch();
  const int64_t rows = std::max<int64_t>(1, kStretchBandPixels / (right - left));
  if (bottom - top <= rows) return stretch();
  bool drawn = true;
  for (int64_t band = top; band < bottom; band += rows) {
    const ScopedSaveDc saved(dc);
    // A narrowed clip could not be put back. Before the first band the image goes out whole;
    // after it, drawing the whole would cover the bands drawn already once more.
    if (!saved) return band == top && stretch();
    const int kind = ::IntersectClipRect(dc, box.left, static_cast<int>(band), box.right,
                                         static_cast<int>(std::min(band + rows, bottom)));
    if (kind == NULLREGION) continue;
    drawn &= kind != ERROR && stretch();
  }
  return drawn;
}

bool StretchPixels(HDC dc, const CDibImage& image, const DibInfo& info, CRect destination,
                   CRect source, uint32_t rop, bool banded) {
  if (!CutHugeStretch(destination.left, destination.right, source.left, source.right) ||
      !CutHugeStretch(destination.top, destination.bottom, source.top, source.bottom)) {
    return true;
  }
  const int32_t height = image.GetHeight();
  const bool bottom_inside = source.bottom >= 0 && source.bottom < height;
  const int32_t rows_below = bottom_inside ? height - 1 - source.bottom : 0;
  const CSize to = InclusiveSize(destination);
  const CSize from = InclusiveSize(source);
  const auto stretch = [&] {
    const int lines = ::StretchDIBits(dc, destination.left, destination.top, to.cx, to.cy,
                                      source.left, rows_below, from.cx, from.cy,
                                      image.pixels().data(), info.get(), DIB_RGB_COLORS, rop);
    return lines != 0 && lines != static_cast<int>(GDI_ERROR);
  };
  // A copy at the image's own size needs no buffer.
  return banded && to != from ? StretchInBands(dc, destination, stretch) : stretch();
}

bool StretchImage(HDC dc, const CDibImage& image, const CRect& destination, const CRect& source,
                  uint32_t rop, bool banded) {
  if (image.pixels().empty()) return false;
  DibInfo info = MakeExplicitInfo(image);
  if (image.GetBitCount() != 1 || !image.IsTransparent()) {
    return StretchPixels(dc, image, info, destination, source, rop, banded);
  }
  // Pixels of index 0 are cleared and then painted; both passes leave the others alone.
  const RGBQUAD ink = std::exchange(info.colors[0], kBlackQuad);
  info.colors[1] = kWhiteQuad;
  if (!StretchPixels(dc, image, info, destination, source, SRCAND, banded)) return false;
  info.colors[0] = ink;
  info.colors[1] = kBlackQuad;
  return StretchPixels(dc, image, info, destination, source, SRCPAINT, banded);
}

// Each band goes out as a bitmap of its own, from the bottom of the image up.
bool CopyImageInBands(HDC dc, const CDibImage& image, CPoint corner, const CRect& source) {
  if (image.pixels().empty()) return false;
  if (image.fields().compression != BI_RGB) {
    return StretchImage(dc, image, RectAt(corner, InclusiveSize(source)), source, SRCCOPY,
                        /*banded=*/false);
  }
  CRect part;
  if (!IntersectRects(part, source, WholeOf(image))) return true;
  const size_t row_size = image.GetRowSize();
  const auto band_rows = static_cast<int32_t>(std::max<size_t>(1, kBandBytes / row_size));
  DibInfo info = MakeExplicitInfo(image);
  for (int32_t bottom = part.bottom; bottom >= part.top; bottom -= band_rows) {
    const int32_t rows = std::min(band_rows, bottom - part.top + 1);
    const auto band = image.pixels().subspan((image.GetHeight() - 1 - bottom) * row_size);
    const CPoint at = corner + (CPoint{part.left, bottom - rows + 1} - source.TopLeft());
    info.header.biHeight = rows;
    info.header.biSizeImage = static_cast<DWORD>(rows * row_size);
    if (::SetDIBitsToDevice(dc, at.x, at.y, InclusiveSize(part).cx, rows, part.left, 0, 0, rows,
                            band.data(), info.get(), DIB_RGB_COLORS) == 0) {
      return false;
    }
  }
  return true;
}

// The columns or rows of `source` that a stretch onto `destination` reads for the `shown` ones.
LineInterval SourceOfShown(LineInterval shown, LineInterval destination, LineInterval source,
                           int32_t size) {
  const int64_t to = int64_t{destination.last} - destination.first + 1;
  const int64_t from = int64_t{source.last} - source.first + 1;
  if (to <= 0 || from <= 0 || size <= 0) return {0, -1};
  const int64_t first = source.first + (int64_t{shown.first} - destination.first) * from / to;
  const int64_t last =
      source.first + CeilDiv((int64_t{shown.last} - destination.first + 1) * from, to) - 1;
  return {Saturate(std::clamp<int64_t>(first, 0, size - 1)),
          Saturate(std::clamp<int64_t>(last, 0, size - 1))};
}

// The bytes that a metafile's record of the image takes: its header, its colours and its pixels.
uint64_t RecordedBytes(const CDibImage& image) {
  constexpr uint64_t kRecordHeader = 26;
  return kRecordHeader + sizeof(BITMAPINFOHEADER) + image.GetPaletteSize() * sizeof(RGBQUAD) +
         image.pixels().size();
}

// An image of the rows and columns of `image` under `source`, with `source` moved onto it, so
// that a stretch of it paints the same pixels. None when the source is the whole image, or not
// within it, or when the pixels are packed.
struct ImagePart {
  CDibImage image;
  CRect source;
};

std::optional<ImagePart> PartOfImage(const CDibImage& image, const CRect& source) {
  const CRect whole = WholeOf(image);
  const CRect read = NormalizedRect(source);
  if (image.pixels().empty() || image.fields().compression != BI_RGB || read == whole ||
      read.left < 0 || read.top < 0 || read.right > whole.right || read.bottom > whole.bottom ||
      image.pixels().size() < image.GetRowSize() * static_cast<size_t>(image.GetHeight())) {
    return std::nullopt;
  }
  const uint32_t bits = image.GetBitCount();
  // The part starts on a whole byte.
  const int32_t per_byte = bits < 8 ? static_cast<int32_t>(8 / bits) : 1;
  const int32_t left = read.left - read.left % per_byte;
  DibFields fields = image.fields();
  fields.width = read.right - left + 1;
  fields.height = read.bottom - read.top + 1;
  fields.image_size = 0;
  ImagePart part{CDibImage(fields, {}, image.palette()), source};
  part.image.SetTransparent(image.IsTransparent());
  if (!part.image.SetPixels()) return std::nullopt;
  const size_t from_row = image.GetRowSize();
  const size_t to_row = part.image.GetRowSize();
  const size_t offset = static_cast<size_t>(left) * bits / 8;
  const size_t count = std::min(to_row, from_row - offset);
  const std::span<const uint8_t> from = image.pixels();
  const std::span<uint8_t> to = part.image.MutablePixels();
  for (int32_t row = 0; row < fields.height; ++row) {
    // Bottom-up in both.
    const size_t from_index = static_cast<size_t>(image.GetHeight() - 1 - (read.top + row));
    const size_t to_index = static_cast<size_t>(fields.height - 1 - row);
    std::copy_n(from.begin() + from_index * from_row + offset, count,
                to.begin() + to_index * to_row);
  }
  part.source = {source.left - left, source.top - read.top, source.right - left,
                 source.bottom - read.top};
  return part;
}

// Of a metafile's record of a transfer from a device context, which copies the source's pixels,
// at most four bytes each, or of one without a source.
uint64_t BytesOfTransfer(const COutputDevice* source, CSize size) {
  constexpr uint64_t kParameterWords = 11;
  constexpr uint64_t kBytesPerPixel = 4;
  const uint64_t pixels = source ? CountPixels(RectAt({}, size)) : 0;
  return BytesOfRecord(kParameterWords) + (source ? sizeof(BITMAPINFOHEADER) : 0) +
         pixels * kBytesPerPixel;
}

}  // namespace

bool CGdiDevice::BitBlt(const CRect& destination, uint32_t rop, COutputDevice* source,
                        std::optional<CPoint> source_point) {
  if (!PayForCall(destination, Saturate<uint16_t>(destination.Height())) ||
      !PayForRecord(BytesOfTransfer(source, {destination.Width(), destination.Height()}))) {
    return false;
  }
  PrepareDC();
  const CPoint from = source_point.value_or(destination.TopLeft());
  return ::BitBlt(dc_, destination.left, destination.top, destination.Width(), destination.Height(),
                  source ? source->dc() : nullptr, from.x, from.y, rop);
}

bool CGdiDevice::StretchBlt(const CRect& destination, uint32_t rop, COutputDevice* source,
                            const CRect& source_rect) {
  if (!PayForCall(destination, Saturate<uint16_t>(destination.Height())) ||
      !PayForRecord(BytesOfTransfer(source, {source_rect.Width(), source_rect.Height()}))) {
    return false;
  }
  PrepareDC();
  return ::StretchBlt(dc_, destination.left, destination.top, destination.Width(),
                      destination.Height(), source ? source->dc() : nullptr, source_rect.left,
                      source_rect.top, source_rect.Width(), source_rect.Height(), rop);
}

bool CGdiDevice::DrawDib(const CRect& destination, uint32_t rop, const CImageHolder& image,
                         CPoint source_point) {
  const CSize size{destination.Width(), destination.Height()};
  if (size.cx <= 0 || size.cy <= 0) return true;
  const CRect source = RectAt(source_point, size);
  if (!image.GetDib()) return StretchDib(RectAt(destination.TopLeft(), size), rop, image, source);
  if (!PayForCall(destination, WorkMeter::kStepsPerShape + Saturate<uint16_t>(size.cy)) ||
      !PayForRecord(RecordedBytes(*image.GetDib()))) {
    return false;
  }
  PrepareDC();
  return CopyImageInBands(dc_, *image.GetDib(), destination.TopLeft(), source);
}

bool CGdiDevice::StretchDib(const CRect& destination, uint32_t rop, const CImageHolder& image,
                            const CRect& source_rect) {
  const CSize size = InclusiveSize(destination);
  const CDibImage* const dib = image.GetDib();
  // A metafile records what it is handed, so it gets only the rows and columns of the source.
  std::optional<ImagePart> part;
  if (dib && caps().IsMetafile()) part = PartOfImage(*dib, source_rect);
  const CDibImage* const handed = part ? &part->image : dib;
  const CRect source = part ? part->source : source_rect;
  PrepareDC();  // Which selects the clip that GDI will paint through, and that the price reads.
  if (!PayForCall(destination, WorkMeter::kStepsPerShape + Saturate<uint16_t>(size.cy) +
                                   StepsOfStretch(destination, image, handed, source))) {
    return false;
  }
  if (!PayForRecord(handed ? RecordedBytes(*handed) : CountPixels(source) * 4)) return false;
  if (const CDeviceBitmap* bitmap = image.GetDeviceBitmap()) {
    return DrawDeviceBitmap(*bitmap, destination, source_rect, rop);
  }
  if (handed) {
    // GDI unpacks a packed image whole for each call, so one call is the cheapest.
    const bool packed = IsRunLengthCoded(handed->fields().compression, handed->GetBitCount());
    return StretchImage(dc_, *handed, destination, source, rop,
                        !packed && BandsMatchOneStretch(dc_, caps()));
  }
  return image.GetFrame() && DrawFrame(*image.GetFrame(), destination, source_rect, rop);
}

// GDI reads the part of the source that lands on visible pixels, each pixel at some 1.5 ns, and
// more for the larger images, whose rows it converts into buffers of new pages. It unpacks the
// whole of a run-length coded image into a buffer of its full size, however little of it is
// shown, at some 10 ns for each coded byte. In halftone it weighs some source pixels for each
// pixel that it paints, at some 17 ns; otherwise a painted pixel costs about 1 ns. A metafile
// copies what it records, and a frame recorded is first made a bitmap.
uint64_t CGdiDevice::StepsOfStretch(const CRect& destination, const CImageHolder& image,
                                    const CDibImage* handed, const CRect& source) const {
  if (caps().IsMetafile()) {
    if (handed) return RecordedBytes(*handed) / kRecordedBytesPerStep;
    CRect read;
    IntersectRects(read, source, RectAt({}, {image.GetWidth(), image.GetHeight()}));
    return CountPixels(read) * 4 * 2 / kRecordedBytesPerStep;
  }
  uint64_t steps = 0;
  if (handed && IsRunLengthCoded(handed->fields().compression, handed->GetBitCount())) {
    steps += handed->pixels().size() + CountPixels(WholeOf(*handed)) / kUnpackedPixelsPerStep;
  }
  CRect shown;
  RECT box;
  if (!IntersectRects(shown, NormalizedRect(destination), surface_)) return steps;
  if (::GetClipBox(dc_, &box) > NULLREGION &&
      !IntersectRects(shown, shown, {box.left, box.top, box.right - 1, box.bottom - 1})) {
    return steps;
  }
  const CRect to = NormalizedRect(destination);
  const CRect from = NormalizedRect(source);
  const LineInterval columns = SourceOfShown({shown.left, shown.right}, {to.left, to.right},
                                             {from.left, from.right}, image.GetWidth());
  const LineInterval rows = SourceOfShown({shown.top, shown.bottom}, {to.top, to.bottom},
                                          {from.top, from.bottom}, image.GetHeight());
  const CRect read{columns.first, rows.first, columns.last, rows.last};
  // A transparent image goes out in two passes.
  const uint64_t passes = handed && handed->GetBitCount() == 1 && handed->IsTransparent() ? 2 : 1;
  steps += passes * CountPixels(read) / kSourcePixelsPerStep;
  steps += ::GetStretchBltMode(dc_) == HALFTONE ? CountPixels(shown) * kHalftoneStepsPerPixel
                                                : CountPixels(shown) / kPaintedPixelsPerStep;
  // A frame's rows are sampled, matched to the device's colours and sent in bands by our own
  // loop, at some few nanoseconds a pixel that it shows.
  if (!handed && image.GetFrame()) steps += CountPixels(shown);
  return steps;
}

uint64_t StepsOfStretchingWhole(const CImageHolder& image, bool recorded) {
  const uint64_t pixels = CountPixels(RectAt({}, {image.GetWidth(), image.GetHeight()}));
  const CDibImage* const dib = image.GetDib();
  // What the bound on a recording's bytes lets through, rather than the work.
  if (recorded) return (dib ? RecordedBytes(*dib) : pixels * 4) * kAllowedStepsPerRecordedByte;
  uint64_t steps = pixels / kSourcePixelsPerStep;
  if (dib && IsRunLengthCoded(dib->fields().compression, dib->GetBitCount())) {
    steps += dib->pixels().size() + pixels / kUnpackedPixelsPerStep;
  }
  return steps;
}

bool CGdiDevice::DrawDeviceBitmap(const CDeviceBitmap& bitmap, const CRect& destination,
                                  const CRect& source, uint32_t rop) {
  const UniqueDc memory(::CreateCompatibleDC(caps().IsMetafile() ? nullptr : dc_));
  const ScopedSelect selected(memory.get(), bitmap.handle());
  if (!selected) return false;
  SetMonochromeColors(bitmap);
  const CSize to = InclusiveSize(destination);
  const CSize from = InclusiveSize(source);
  if (to == from) {
    return ::BitBlt(dc_, destination.left, destination.top, to.cx, to.cy, memory.get(), source.left,
                    source.top, rop);
  }
  return ::StretchBlt(dc_, destination.left, destination.top, to.cx, to.cy, memory.get(),
                      source.left, source.top, from.cx, from.cy, rop);
}

bool CGdiDevice::DrawFrame(const CFrameImage& image, const CRect& destination, const CRect& source,
                           uint32_t rop) {
  if (!image.frame()) return true;
  if (caps().IsMetafile()) {
    const std::optional<CDibImage> part = image.ToDib(source);
    if (!part) return false;
    ::SetStretchBltMode(dc_, COLORONCOLOR);
    return StretchImage(dc_, *part, destination, WholeOf(*part), rop, /*banded=*/false);
  }
  std::optional<CRenderContext> unclipped;
  CRenderContext& context = state().render_context ? *state().render_context : unclipped.emplace();
  return DrawFrameImage(image_state_, *image.frame(), destination, source, dc_, context,
                        clip_region(), surface_);
}

}  // namespace tvn
