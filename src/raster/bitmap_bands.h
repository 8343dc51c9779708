// Banded output: rows of pixels, top first, go through a colour matcher to a device context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "base/handles.h"
#include "base/rect.h"
#include "raster/color_matcher.h"
#include "raster/pixel.h"

namespace tvn {

// How a finished band reaches the device.
enum class BandOutputMode {
  Direct,        // SetDIBitsToDevice.
  NewBitmap,     // Copied from a bitmap made of each band.
  ReusedBitmap,  // Copied from one bitmap that takes band after band.
};

// Changes a row before it is converted. Both rows have the same size and format.
using RowFilter = std::function<void(std::span<const uint8_t> row, std::span<uint8_t> filtered)>;

struct BandOptions {
  BandOutputMode mode = BandOutputMode::Direct;
  HBITMAP destination = nullptr;  // Receives the bands in place of the device context.
  int32_t row_limit = 0;          // Rows per band; 0 for as many as fit.
  CPoint dither_origin;           // Added to device positions to find the dither phase.
  bool correct = false;           // Applies the matcher's gammas, unless its palettes carry them.
  RowFilter filter;               // Ignored unless the matcher allows one.
};

// The widest rectangle that one output takes.
int32_t MaxBandWidth(const ColorMatcher& matcher);

// One output. While it lives, the matcher's palette is selected if the matcher asks for that, so
// outputs on one device context must end in the reverse order of their beginnings.
class BitmapBands : Pinned {
 public:
  // Null when the input is not grey, RGB or CMYK, the rectangle is empty or too wide, or GDI fails.
  static std::unique_ptr<BitmapBands> BeginBitmapBands(HDC dc, ColorMatcher& matcher,
                                                       const CRect& rect, PixelKind input,
                                                       BandOptions options = {});
  ~BitmapBands();

  // Converts the next row, which must have the rectangle's width. A full band is sent first.
  void PutBitmapBandRow(std::span<const uint8_t> row);
  // Sends the rows that are left. False when this band or an earlier one had to be dropped.
  bool Finish();

  size_t stride() const { return stride_; }
  int32_t rows_per_band() const { return rows_per_band_; }

  // Fills a rectangle with one band of 16 dithered rows, repeated; the gammas apply. False when the
  // rectangle is empty, or too wide for such a band.
  static bool FillRectDithered(HDC dc, ColorMatcher& matcher, const CRect& rect,
                               CPoint dither_origin, RgbColor color, RowFilter filter = {});

 private:
  BitmapBands(HDC dc, ColorMatcher& matcher, const CRect& rect, PixelKind input,
              BandOptions options);

  bool PrepareDevice();
  std::span<const uint8_t> Filtered(std::span<const uint8_t> row);
  std::span<const uint8_t> Corrected(std::span<const uint8_t> row);
  void ConvertRow(std::span<const uint8_t> row);
  // Bands are bottom-up, so their rows are written from the end of the buffer backward.
  uint8_t* FirstRows(int32_t count) { return buffer_.data() + buffer_.size() - count * stride_; }
  void SendFirstRows(int32_t count);
  bool CopyThroughBitmap(const uint8_t* bits, int32_t rows);
  UINT ColorUsage() const;

  HDC dc_;
  ColorMatcher& matcher_;
  PixelKind input_;
  BandOptions options_;
  DibInfo info_;
  CPoint position_;  // Of the next band.
  int32_t width_;
  size_t stride_;
  int32_t rows_per_band_;
  RowFunction* convert_;
  CPoint dither_phase_;  // Of the next row.
  int32_t rows_ = 0;     // In the current band.
  bool dropped_ = false;

  std::vector<uint8_t> buffer_;
  std::vector<uint8_t> filtered_row_;   // Empty without a filter.
  std::vector<uint8_t> corrected_row_;  // Empty without correction.
  std::vector<int32_t> errors_;

  UniqueBitmap reused_bitmap_;
  UniqueDc band_dc_;
  UniqueDc destination_dc_;
  HPALETTE previous_palette_ = nullptr;
};

}  // namespace tvn
