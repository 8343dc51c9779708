/*
 * Reads packed bitmaps into a header, colours, masks and pixels, and builds new ones.
 * ParsePackedDib works from front to back: the two table readers shorten the span by what they
 * take, so whatever remains afterwards is pixel data. Both leave a plain BITMAPINFOHEADER, which
 * lets the checks of format and size ignore the stored variant. The pixels handed out are a view
 * into the caller's bytes, which must outlive the result.
 */
#include "raster/dib_layout.h"

#include <algorithm>
#include <cstring>

#include "base/numeric.h"

namespace tvn {
namespace {

// The platform defines these structures by their stored bytes.
template <class T>
bool Take(std::span<const uint8_t>& bytes, T& value) {
  if (bytes.size() < sizeof value) return false;
  std::memcpy(&value, bytes.data(), sizeof value);
  bytes = bytes.subspan(sizeof value);
  return true;
}

bool IsKnownFormat(const BITMAPINFOHEADER& header) {
  const uint32_t bits = header.biBitCount;
  const bool masked = bits == 16 || bits == 32;
  if (header.biCompression == BI_RGB) return DibPaletteSize(bits) != 0 || bits == 24 || masked;
  return header.biCompression == BI_BITFIELDS ? masked
                                              : IsRunLengthCoded(header.biCompression, bits);
}

bool TakeCoreHeaderAndTable(std::span<const uint8_t>& bytes, DibInfo& info) {
  BITMAPCOREHEADER core;
  if (!Take(bytes, core)) return false;
  info.header = MakeDibHeader(core.bcWidth, core.bcHeight, core.bcBitCount);
  for (size_t i = 0; i < DibPaletteSize(core.bcBitCount); ++i) {
    RGBTRIPLE color;
    if (!Take(bytes, color)) return false;
    info.colors[i] = {color.rgbtBlue, color.rgbtGreen, color.rgbtRed, 0};
  }
  return true;
}

bool TakeHeaderAndTable(std::span<const uint8_t>& bytes, PackedDib& dib) {
  // biSize counts from the start of the header, so the full span is kept.
  const std::span<const uint8_t> whole = bytes;
  BITMAPINFOHEADER& header = dib.info.header;
  if (!Take(bytes, header) || header.biSize < sizeof header) return false;
  constexpr std::array<uint32_t, 3> kMasks16 = {0x7c00, 0x03e0, 0x001f};
  constexpr std::array<uint32_t, 3> kMasks32 = {0xff0000, 0x00ff00, 0x0000ff};
  dib.masks = header.biBitCount == 16 ? kMasks16 : kMasks32;
  // The masks follow the plain header, and stand at the same place inside the longer ones.
  if (header.biCompression == BI_BITFIELDS && !Take(bytes, dib.masks)) return false;
  if (header.biSize > whole.size()) return false;
  // The colour table starts behind the header or the masks, whichever ends later: a 40-byte header
  // with masks gives 52, while a 124-byte header already contains them and gives 124.
  bytes = whole.subspan(std::max<size_t>(header.biSize, whole.size() - bytes.size()));
  header.biSize = sizeof header;

  const size_t count = header.biClrUsed != 0 ? header.biClrUsed : DibPaletteSize(header.biBitCount);
  // Dividing the space avoids a product that could wrap where size_t has 32 bits.
  if (count > bytes.size() / sizeof(RGBQUAD)) return false;
  // A longer table is copied in part but skipped whole: of 300 entries 256 are kept, and the
  // pixels still start behind all 300.
  std::memcpy(dib.info.colors.data(), bytes.data(),
              std::min(count, kMaxPaletteSize) * sizeof(RGBQUAD));
  bytes = bytes.subspan(count * sizeof(RGBQUAD));
  return true;
}

}  // namespace

BITMAPINFOHEADER MakeDibHeader(int32_t width, int32_t height, uint32_t bit_count) {
  return {.biSize = sizeof(BITMAPINFOHEADER),
          .biWidth = width,
          .biHeight = height,
          .biPlanes = 1,
          .biBitCount = static_cast<WORD>(bit_count)};
}

std::vector<uint8_t> PackDib(const DibInfo& info, size_t pixel_bytes) {
  const size_t info_bytes =
      sizeof info.header + DibPaletteSize(info.header.biBitCount) * sizeof(RGBQUAD);
  std::vector<uint8_t> packed(info_bytes + pixel_bytes);
  // Relies on the colours following the header in DibInfo without a gap; at 8 bits it copies 40 +
  // 1024 bytes.
  std::memcpy(packed.data(), &info, info_bytes);
  return packed;
}

bool DibDataSuffices(const BITMAPINFOHEADER& header, uint64_t stored) {
  if (header.biWidth < 0 || stored > kMaxImageBytes) return false;
  // A bit count of 0 makes rows of 0 bytes, which any amount of data would satisfy.
  if (header.biBitCount == 0 && stored != 0) return false;
  const auto needed = ImageBytes(DibRowSize(header.biWidth, header.biBitCount), header.biHeight);
  if (!needed) return false;
  if (!IsRunLengthCoded(header.biCompression, header.biBitCount)) return stored >= *needed;

  // Run-length codes can skip any area in a few bytes; only a small image may rely on that.
  constexpr uint64_t kSmallImage = uint64_t{1} << 18;
  constexpr uint64_t kLargestImage = uint64_t{1} << 25;
  constexpr uint64_t kPixelsPerByte = 256;
  // ImageBytes has refused negative heights by now, so the product cannot wrap.
  const uint64_t pixels = uint64_t{static_cast<uint32_t>(header.biWidth)} * header.biHeight;
  // With 100 bytes stored the limit is 2^18 pixels, enough for 512 x 512; from 2^17 bytes on it
  // stays at 2^25.
  return pixels <= std::clamp(stored * kPixelsPerByte, kSmallImage, kLargestImage);
}

std::optional<PackedDib> ParsePackedDib(std::span<const uint8_t> bytes) {
  uint32_t header_size = 0;
  if (std::span<const uint8_t> ahead = bytes; !Take(ahead, header_size)) return std::nullopt;
  PackedDib dib;
  const bool whole = header_size == sizeof(BITMAPCOREHEADER)
                         ? TakeCoreHeaderAndTable(bytes, dib.info)
                         : TakeHeaderAndTable(bytes, dib);
  // A copy, because the result keeps the sign of the height, which tells the order of the rows.
  BITMAPINFOHEADER upright = dib.info.header;
  if (!whole || !IsKnownFormat(upright)) return std::nullopt;

  if (IsRunLengthCoded(upright.biCompression, upright.biBitCount)) {
    if (upright.biSizeImage != 0 && upright.biSizeImage < bytes.size()) {
      bytes = bytes.first(upright.biSizeImage);
    }
    if (!DibDataSuffices(upright, bytes.size())) return std::nullopt;
    dib.pixels = bytes;
    return dib;
  }
  if (upright.biHeight < 0) upright.biHeight = SaturatingSub(0, upright.biHeight);
  if (!DibDataSuffices(upright, bytes.size())) return std::nullopt;
  dib.pixels = bytes.first(DibRowSize(upright.biWidth, upright.biBitCount) * upright.biHeight);
  return dib;
}

void SwapRedAndBlue(const uint8_t* source, uint8_t* destination, size_t count) {
  // Two pixels at a time in a word of eight bytes, whose last two the next round overwrites.
  constexpr uint64_t kFirstChannels = 0x0000'0000'ff00'00ff;
  // Each round touches eight bytes but advances six, so a third pixel must remain for the last two
  // to fall within the rows.
  for (; count > 2; count -= 2, source += 6, destination += 6) {
    uint64_t word;
    std::memcpy(&word, source, sizeof word);
    word = (word & kFirstChannels) << 16 | (word & kFirstChannels << 8) |
           (word >> 16 & kFirstChannels);
    std::memcpy(destination, &word, sizeof word);
  }
  for (; count > 0; --count, source += 3, destination += 3) {
    std::reverse_copy(source, source + 3, destination);
  }
}

}  // namespace tvn
