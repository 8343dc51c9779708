/*
 * Takes rows through an optional filter, an optional tone correction and the matcher's row
 * function into a band buffer, and sends each band to GDI. After the last row the caller must call
 * Finish, because a full band waits for the next row and a partial one for the end. The buffer is
 * borrowed from the matcher and handed back on destruction, so the matcher must outlive the
 * output. Dithered fills use the same steps, but convert one band and send it repeatedly.
 */
#include "raster/bitmap_bands.h"

#include <algorithm>
#include <utility>

namespace tvn {
namespace {

// A band and one spare row fit in this.
constexpr size_t kBandBytes = 65500;

RowFunction* RowFunctionFor(const ColorMatcher& matcher, PixelKind input) {
  // Both the palette and a row function for it are needed. Grey input has no optimized variant.
  const bool optimized = matcher.dither.optimized_palette && matcher.optimized_rgb_row;
  switch (input) {
    case PixelKind::Grey:
      return matcher.grey_row;
    case PixelKind::Rgb:
      return optimized ? matcher.optimized_rgb_row : matcher.rgb_row;
    case PixelKind::Cmyk:
      return optimized ? matcher.optimized_cmyk_row : matcher.cmyk_row;
    default:
      return nullptr;
  }
}

// Gammas go either into the palettes or into the pixels; doing both would apply them twice. With
// unit gammas throughout, the step is left out.
bool CorrectsPixels(const ColorMatcher& matcher) {
  return !CorrectsPalettes(matcher) &&
         std::ranges::any_of(matcher.gammas, [](double gamma) { return gamma != kUnitGamma; });
}

}  // namespace

int32_t MaxBandWidth(const ColorMatcher& matcher) {
  // Half the buffer, rounded down to whole 32-bit words, is 32748 bytes, so one row and the spare
  // always fit. At 24 bits per pixel that makes 32748 * 8 / 24 = 10916 pixels.
  constexpr int32_t kMaxStride = kBandBytes / 2 / 4 * 4;
  return kMaxStride * 8 / matcher.info.header.biBitCount;
}

std::unique_ptr<BitmapBands> BitmapBands::BeginBitmapBands(HDC dc, ColorMatcher& matcher,
                                                           const CRect& rect, PixelKind input,
                                                           BandOptions options) {
  // Both edges belong to the rectangle, so the pixel count is Width() + 1 and a Width() equal to
  // the limit is already one too many.
  if (!rect.IsValid() || rect.Width() >= MaxBandWidth(matcher) || !RowFunctionFor(matcher, input)) {
    return nullptr;
  }
  std::unique_ptr<BitmapBands> bands(new BitmapBands(dc, matcher, rect, input, std::move(options)));
  // On failure the destructor still runs, giving the buffer back to the matcher.
  return bands->PrepareDevice() ? std::move(bands) : nullptr;
}

// Members are initialized in the order of their declaration, and width_, stride_ and
// rows_per_band_ build on one another, so keep that order. For 1000 pixels at 24 bits the stride
// is 3000 and a band holds (65500 - 3000) / 3000 = 20 rows.
BitmapBands::BitmapBands(HDC dc, ColorMatcher& matcher, const CRect& rect, PixelKind input,
                         BandOptions options)
    : dc_(dc),
      matcher_(matcher),
      input_(input),
      options_(std::move(options)),
      info_(matcher.info),
      position_(rect.TopLeft()),
      width_(rect.Width() + 1),
      stride_(DibRowSize(width_, info_.header.biBitCount)),
      rows_per_band_((kBandBytes - stride_) / stride_),
      convert_(RowFunctionFor(matcher, input)),
      dither_phase_(position_ + options_.dither_origin),
      buffer_(std::exchange(matcher.band_buffer, {})) {
  if (options_.row_limit > 0) rows_per_band_ = std::min(rows_per_band_, options_.row_limit);
  info_.header.biWidth = width_;
  // FirstRows counts back from the end of the buffer, so the size must not change after this.
  buffer_.resize(kBandBytes);
  const size_t row_bytes = width_ * BytesPerPixel(input);
  // One error for each channel of each pixel, all starting at zero.
  if (matcher.diffuses_errors) errors_.resize(row_bytes);
  if (matcher.options.allow_row_filter && options_.filter) filtered_row_.resize(row_bytes);
  if (options_.correct && CorrectsPixels(matcher)) corrected_row_.resize(row_bytes);
}

BitmapBands::~BitmapBands() {
  if (previous_palette_) ::SelectPalette(dc_, previous_palette_, FALSE);
  matcher_.band_buffer = std::move(buffer_);
}

bool BitmapBands::PrepareDevice() {
  // A destination bitmap is always reached through a memory context, even in Direct mode, where
  // each band then gets a new bitmap.
  if (options_.mode != BandOutputMode::Direct || options_.destination) {
    band_dc_.reset(::CreateCompatibleDC(dc_));
    if (!band_dc_) return false;
  }
  if (options_.mode == BandOutputMode::ReusedBitmap) {
    // Made compatible with dc_, since a new memory context holds a monochrome bitmap and would
    // yield another such.
    reused_bitmap_.reset(::CreateCompatibleBitmap(dc_, width_, rows_per_band_));
    if (!reused_bitmap_) return false;
  }
  if (options_.destination) {
    destination_dc_.reset(::CreateCompatibleDC(dc_));
    if (!destination_dc_ || !::SelectObject(destination_dc_.get(), options_.destination)) {
      return false;
    }
  }
  // Comes last, so that the failures above leave the device context's palette alone.
  if (matcher_.options.select_palette && matcher_.output_palette.handle) {
    previous_palette_ = ::SelectPalette(dc_, matcher_.output_palette.handle.get(), FALSE);
    ::RealizePalette(dc_);
  }
  return true;
}

void BitmapBands::PutBitmapBandRow(std::span<const uint8_t> row) {
  // The count is reset as it is passed on, so the row that follows starts a new band.
  if (rows_ == rows_per_band_) SendFirstRows(std::exchange(rows_, 0));
  ConvertRow(Corrected(Filtered(row.first(width_ * BytesPerPixel(input_)))));
}

bool BitmapBands::Finish() {
  if (rows_ > 0) SendFirstRows(std::exchange(rows_, 0));
  return !dropped_;
}

std::span<const uint8_t> BitmapBands::Filtered(std::span<const uint8_t> row) {
  if (filtered_row_.empty()) return row;
  options_.filter(row, filtered_row_);
  return filtered_row_;
}

std::span<const uint8_t> BitmapBands::Corrected(std::span<const uint8_t> row) {
  if (corrected_row_.empty()) return row;
  // Black ink goes through the green table.
  constexpr std::array<size_t, 4> kTableOfChannel = {0, 1, 2, 1};
  // The tables are made for light; an ink is its complement.
  const uint8_t complement = input_ == PixelKind::Cmyk ? kChannelMax : 0;
  for (size_t i = 0; i < row.size(); ++i) {
    const ToneTable& table = matcher_.tone_tables[kTableOfChannel[i % BytesPerPixel(input_)]];
    corrected_row_[i] = table[row[i] ^ complement] ^ complement;
  }
  return corrected_row_;
}

void BitmapBands::ConvertRow(std::span<const uint8_t> row) {
  // The row is counted before FirstRows is called, so the first row of a band lands in the last
  // stride of the buffer and the second just before it.
  convert_({.source = row.data(),
            .count = static_cast<size_t>(width_),
            .destination = FirstRows(++rows_),
            .x = static_cast<uint32_t>(dither_phase_.x),
            .y = static_cast<uint32_t>(dither_phase_.y),
            .errors = errors_,
            .dc = dc_},
           matcher_.dither);
  // Runs on from band to band, so the dither pattern shows no seam between them.
  dither_phase_.y = SaturatingAdd(dither_phase_.y, 1);
}

UINT BitmapBands::ColorUsage() const {
  // With DIB_PAL_COLORS the colour table holds 16-bit indices into the palette selected in the
  // device context, not colours.
  return matcher_.kind == MatcherKind::TrueColor ? DIB_RGB_COLORS : DIB_PAL_COLORS;
}

void BitmapBands::SendFirstRows(int32_t count) {
  info_.header.biHeight = count;
  if (band_dc_) {
    if (!CopyThroughBitmap(FirstRows(count), count)) dropped_ = true;
  } else {
    ::SetDIBitsToDevice(dc_, position_.x, position_.y, width_, count, 0, 0, 0, count,
                        FirstRows(count), info_.get(), ColorUsage());
  }
  // Advances even past a dropped band, so that later ones keep their places.
  position_.y = SaturatingAdd(position_.y, count);
}

bool BitmapBands::CopyThroughBitmap(const uint8_t* bits, int32_t rows) {
  UniqueBitmap new_bitmap;
  if (reused_bitmap_) {
    // SetDIBits requires a bitmap that is not selected into a device context; the selection below
    // ends with each call.
    if (!::SetDIBits(dc_, reused_bitmap_.get(), 0, rows, bits, info_.get(), ColorUsage())) {
      return false;
    }
  } else {
    new_bitmap.reset(
        ::CreateDIBitmap(dc_, &info_.header, CBM_INIT, bits, info_.get(), ColorUsage()));
    if (!new_bitmap) return false;
  }
  // Declared after new_bitmap and so destroyed before it: the bitmap is deselected before it is
  // deleted.
  const ScopedSelect selected(band_dc_.get(), new_bitmap ? new_bitmap.get() : reused_bitmap_.get());
  if (!selected) return false;
  ::BitBlt(destination_dc_ ? destination_dc_.get() : dc_, position_.x, position_.y, width_, rows,
           band_dc_.get(), 0, 0, SRCCOPY);
  return true;
}

bool BitmapBands::FillRectDithered(HDC dc, ColorMatcher& matcher, const CRect& rect,
                                   CPoint dither_origin, RgbColor color, RowFilter filter) {
  constexpr int32_t kRows = kDither16Side;
  const auto bands = BeginBitmapBands(dc, matcher, rect, PixelKind::Rgb,
                                      {.row_limit = kRows,
                                       .dither_origin = dither_origin,
                                       .correct = true,
                                       .filter = std::move(filter)});
  // The pattern repeats every 16 rows, so a shorter band could not be repeated without a break. At
  // 24 bits, 1300 pixels have a stride of 3900 and leave only 61600 / 3900 = 15 rows.
  if (!bands || bands->rows_per_band_ < kRows) return false;

  std::vector<uint8_t> plain(RowBytes(PixelKind::Rgb, bands->width_));
  for (int32_t x = 0; x < bands->width_; ++x) StorePixel(PixelKind::Rgb, plain.data(), x, color);
  const std::span<const uint8_t> row = bands->Filtered(bands->Corrected(plain));
  // Calls ConvertRow directly, because the row is already filtered and corrected.
  for (int32_t y = 0; y < kRows; ++y) bands->ConvertRow(row);
  // Counted in 64 bits, since the difference of two extreme edges can overflow 32. A height of 40
  // is sent as 16, 16 and 8 rows; the short band takes the top of the pattern.
  for (int64_t left = int64_t{rect.bottom} - rect.top + 1; left > 0; left -= kRows) {
    bands->SendFirstRows(static_cast<int32_t>(std::min<int64_t>(left, kRows)));
  }
  return true;
}

}  // namespace tvn
