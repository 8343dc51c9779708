/*
 * Converts between frames, stored top first without padding, and packed bitmaps, with padded rows
 * that usually run bottom first and blue before red. FrameToDIB clips the area, has PackDib lay
 * out header, colours and zeroed pixels, then fills in the rows. DIBToFrame leaves the checks of
 * the bytes to ParsePackedDib and decodes into a fresh frame, either row by row or from run-length
 * codes. Types need not survive a round trip: line art and grey frames come back indexed.
 */
#include "raster/frame_dib.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace tvn {
namespace {

constexpr double kInchesPerMetre = 1e6 / kDrawingUnitsPerInch;

DibInfo InfoForFrame(const Frame& frame, int32_t width, int32_t height) {
  DibInfo info;
  const PixelKind kind = FrameDepth(frame);
  if (kind == PixelKind::Bit) {
    info.header = MakeDibHeader(width, height, 1);
    info.colors[1] = ToRgbQuad(GreyColor(kChannelMax));
  } else if (kind == PixelKind::Grey) {
    info.header = MakeDibHeader(width, height, 8);
    // A plain grey frame may carry a map too; it is ignored in favour of the grey ramp.
    const bool indexed = frame.type == FRMDATATYPE::Indexed;
    std::ranges::transform(CompleteColorMap(indexed ? frame.color_map : FrameColorMap()),
                           info.colors.begin(), ToRgbQuad);
  } else {
    info.header = MakeDibHeader(width, height, 24);
  }
  // Bitmaps count pixels per metre: 300 per inch become about 11811, and an unknown 0 stays 0.
  info.header.biXPelsPerMeter = RoundToInt(frame.resolution * kInchesPerMetre);
  info.header.biYPelsPerMeter = info.header.biXPelsPerMeter;
  return info;
}

void CopyToDibRow(PixelKind kind, const uint8_t* row, size_t left, size_t width, uint8_t* out) {
  if (kind == PixelKind::Rgb) return SwapRedAndBlue(row + left * BytesPerPixel(kind), out, width);
  for (size_t x = 0; x < width; ++x) {
    const RgbColor color = LoadPixel(kind, row, left + x);
    if (kind == PixelKind::Bit || kind == PixelKind::Grey) {
      StorePixel(kind, out, x, color);
    } else {
      StorePixel(PixelKind::Rgb, out, x, {color.blue, color.green, color.red});
    }
  }
}

// Index `x` of a row of 1, 4 or 8 bits per pixel.
uint8_t PackedIndex(const uint8_t* row, size_t x, uint32_t bit_count) {
  const size_t per_byte = 8 / bit_count;
  // The leftmost pixel sits in the highest bits: at 1 bit, x = 10 is bit 5 of byte 1.
  const size_t shift = (per_byte - 1 - x % per_byte) * bit_count;
  return static_cast<uint8_t>(row[x / per_byte] >> shift & ((1 << bit_count) - 1));
}

uint8_t MaskedChannel(uint32_t pixel, uint32_t mask) {
  // Value and mask share their position, so the quotient needs no shift: with mask 0x03e0, a
  // masked value of 0x0200 gives 512 * 255 / 992 = 131. The product needs 64 bits for masks in the
  // top byte.
  return mask == 0 ? 0 : static_cast<uint8_t>(uint64_t{pixel & mask} * kChannelMax / mask);
}

void CopyFromDibRow(const PackedDib& dib, const uint8_t* row, uint8_t* out) {
  const uint32_t bit_count = dib.info.header.biBitCount;
  const size_t width = dib.info.header.biWidth;
  if (bit_count == 24) return SwapRedAndBlue(row, out, width);
  for (size_t x = 0; x < width; ++x) {
    if (bit_count <= 8) {
      *out++ = PackedIndex(row, x, bit_count);
      continue;
    }
    uint32_t pixel = 0;
    std::memcpy(&pixel, row + x * (bit_count / 8), bit_count / 8);
    for (uint32_t mask : dib.masks) *out++ = MaskedChannel(pixel, mask);
  }
}

// Pixels that the codes skip keep index 0; those outside the frame are dropped.
void DecodeRuns(std::span<const uint8_t> codes, uint32_t bit_count, Frame& frame) {
  // The second byte after a first byte of 0; from 3 on it is a count of literal pixels.
  enum Escape { kEndOfRow, kEndOfBitmap, kSkip };
  uint64_t x = 0;
  int32_t y = frame.height - 1;
  const auto put = [&](uint8_t index) {
    // Frames decoded here are indexed, so byte_width is the width in pixels. The row exists, since
    // y starts at the bottom row, only decreases and is tested by the loop.
    if (x < frame.byte_width) FramePointerRaw(frame, y)[x] = index;
    ++x;
  };
  while (codes.size() >= 2 && y >= 0) {
    const uint8_t run = codes[0];
    const uint8_t value = codes[1];
    codes = codes.subspan(2);
    if (run != 0) {
      // At 4 bits a run alternates between both halves of its byte: 5 times 0xAB gives A, B, A, B,
      // A.
      for (size_t i = 0; i < run; ++i) put(PackedIndex(&value, i % (8 / bit_count), bit_count));
    } else if (value == kEndOfRow) {
      x = 0;
      --y;
    } else if (value == kEndOfBitmap) {
      return;
    } else {
      // Literal pixels are padded to 16 bits.
      const size_t length = value == kSkip ? 2 : (value * bit_count + 15) / 16 * 2;
      // Three literal pixels of 8 bits take 4 bytes. Data cut short ends the decoding and keeps
      // what is drawn so far.
      if (codes.size() < length) return;
      if (value == kSkip) {
        x += codes[0];
        y -= codes[1];
      } else {
        for (size_t i = 0; i < value; ++i) put(PackedIndex(codes.data(), i, bit_count));
      }
      codes = codes.subspan(length);
    }
  }
}

}  // namespace

std::vector<uint8_t> FrameToDIB(const Frame& frame, const std::optional<CRect>& source) {
  const CRect asked = source.value_or(kOpenRect);
  const CRect area{std::max(asked.left, 0), std::max(asked.top, 0),
                   std::min(asked.right, frame.width - 1),
                   std::min(asked.bottom, frame.height - 1)};
  if (!area.IsValid()) return {};
  const int32_t width = area.Width() + 1;
  const DibInfo info = InfoForFrame(frame, width, area.Height() + 1);
  const uint64_t row_size = DibRowSize(width, info.header.biBitCount);
  const std::optional<size_t> bytes = ImageBytes(row_size, info.header.biHeight);
  if (!bytes) return {};

  std::vector<uint8_t> packed = PackDib(info, *bytes);
  // Filling from the end backwards puts the top row last, as a bottom-up bitmap needs.
  uint8_t* out = packed.data() + packed.size();
  for (int32_t y = area.top; y <= area.bottom; ++y) {
    out -= row_size;
    CopyToDibRow(FrameDepth(frame), FramePointerRaw(frame, y).data(), area.left, width, out);
  }
  return packed;
}

std::unique_ptr<Frame> DIBToFrame(std::span<const uint8_t> packed_bitmap) {
  const std::optional<PackedDib> dib = ParsePackedDib(packed_bitmap);
  if (!dib) return nullptr;
  const BITMAPINFOHEADER& header = dib->info.header;
  const size_t colors = DibPaletteSize(header.biBitCount);
  std::unique_ptr<Frame> frame =
      FrameOpen(colors != 0 ? FRMDATATYPE::Indexed : FRMDATATYPE::Rgb, header.biWidth,
                Saturate(std::abs(int64_t{header.biHeight})),
                RoundToInt(header.biXPelsPerMeter / kInchesPerMetre));
  if (!frame) return nullptr;
  // Takes the whole table, not just the colours stored, so that any index has an entry.
  for (size_t i = 0; i < colors; ++i) frame->color_map.push_back(FromRgbQuad(dib->info.colors[i]));

  if (IsRunLengthCoded(header.biCompression, header.biBitCount)) {
    DecodeRuns(dib->pixels, header.biBitCount, *frame);
    return frame;
  }
  const size_t row_size = DibRowSize(header.biWidth, header.biBitCount);
  for (int32_t row = 0; row < frame->height; ++row) {
    const int32_t y = header.biHeight < 0 ? row : frame->height - 1 - row;
    // ParsePackedDib has cut the pixels to exactly this many rows, so the offset stays inside.
    CopyFromDibRow(*dib, &dib->pixels[row * row_size], FramePointerRaw(*frame, y).data());
  }
  return frame;
}

}  // namespace tvn
