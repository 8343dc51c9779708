#include "import/metafile/metafile_blit.h"

#include "raster/dib_layout.h"

namespace tvn {
namespace {

constexpr size_t kBitmapHeadWords = 5;
// The raster operation leads every blit but META_SETDIBTODEV, which leads with three words of its
// own.
constexpr size_t kRopWords = 2;
constexpr size_t kDibToDeviceHeadWords = 3;
// What a device bitmap becomes.
constexpr uint32_t kMonochromeBits = 1;
constexpr uint32_t kTrueColorBits = 24;
// In a pattern brush, reserved words lie between the head and the rows.
constexpr size_t kPatternHeadWords = 16;

// The head is a kind, the width, the height, the bytes of a row, and a word with the planes in the
// low byte and the bits of a pixel in the high one.
std::optional<StoredBitmap> ReadStoredBitmap(const MetafileRecord& record, size_t index,
                                             size_t head_words) {
  const uint16_t format = record.Word(index + 4);
  StoredBitmap bitmap{{record.Int(index + 1), record.Int(index + 2)},
                      LOBYTE(format),
                      HIBYTE(format),
                      record.From(index + head_words)};
  if (bitmap.size.cx <= 0 || bitmap.size.cy <= 0 || bitmap.planes == 0 ||
      bitmap.bits_per_pixel == 0)
    return std::nullopt;
  // GDI rounds the depth up to one that it has, and takes rows of that depth.
  const int depth = bitmap.bits_per_pixel;
  const uint64_t bits = depth == 1 ? 1 : depth <= 4 ? 4 : CeilDiv(depth, 8) * 8;
  const uint64_t row_size = (bits * bitmap.size.cx + 15) / 16 * 2;
  if (row_size * bitmap.planes * bitmap.size.cy > bitmap.rows.size()) return std::nullopt;
  return bitmap;
}

// Takes parameters in their stored order.
struct Cursor {
  CPoint Point() { return record.ReversedPoint(std::exchange(index, index + 2)); }
  CSize Size() {
    const CPoint size = Point();
    return {size.x, size.y};
  }

  const MetafileRecord& record;
  size_t index;
};

// Whether the bytes hold all that GDI reads of a packed DIB. With `rows`, that is a band of so many
// rows, whatever height the header gives.
bool HoldsDib(std::span<const uint8_t> stored, uint16_t usage, std::optional<uint16_t> rows = {}) {
  std::vector<uint8_t> dib(stored.begin(), stored.end());
  const bool core = ByteReader(stored).Get<uint32_t>() == sizeof(BITMAPCOREHEADER);
  if (dib.size() < (core ? sizeof(BITMAPCOREHEADER) : sizeof(BITMAPINFOHEADER))) return false;
  if (rows && core) StoreLittle(&dib[offsetof(BITMAPCOREHEADER, bcHeight)], *rows);
  if (rows && !core) StoreLittle(&dib[offsetof(BITMAPINFOHEADER, biHeight)], int32_t{*rows});
  if (usage == DIB_PAL_COLORS && !core) {
    // The table holds palette indexes, which take less room than the colours that are counted.
    size_t colors = LoadLittle<uint32_t>(&dib[offsetof(BITMAPINFOHEADER, biClrUsed)]);
    if (colors == 0) {
      colors = DibPaletteSize(LoadLittle<uint16_t>(&dib[offsetof(BITMAPINFOHEADER, biBitCount)]));
    }
    if (colors > kMaxPaletteSize) return false;
    dib.resize(dib.size() + colors * (sizeof(RGBQUAD) - sizeof(WORD)));
  }
  const auto parsed = ParsePackedDib(dib);
  if (!parsed) return false;
  const BITMAPINFOHEADER& format = parsed->info.header;
  return !IsRunLengthCoded(format.biCompression, format.biBitCount) ||
         format.biSizeImage <= parsed->pixels.size();
}

// The colour usage, the band's row count and first row; then the source, size and destination.
std::optional<MetafileBlit> ParseDibToDevice(const MetafileRecord& record) {
  Cursor in{record, kDibToDeviceHeadWords};
  MetafileBlit blit;
  blit.source = in.Point();
  blit.source_size = blit.destination_size = in.Size();
  blit.destination = in.Point();
  blit.dib = record.From(in.index);
  return HoldsDib(blit.dib, record.Word(0), record.Word(1)) ? std::optional(blit) : std::nullopt;
}

}  // namespace

UniqueBitmap StoredBitmap::Create() const {
  return UniqueBitmap(CreateBitmap(size.cx, size.cy, planes, bits_per_pixel, rows.data()));
}

std::optional<StoredBitmap> PatternBitmapOf(const MetafileRecord& record) {
  return ReadStoredBitmap(record, 0, kPatternHeadWords);
}

// The brush's style, the colour usage and the DIB.
bool HoldsPatternDib(const MetafileRecord& record) {
  return HoldsDib(record.From(2), record.Word(0) == BS_PATTERN ? DIB_RGB_COLORS : record.Word(1));
}

std::optional<MetafileBlit> ParseBlit(const MetafileRecord& record) {
  const uint16_t function = record.function;
  if (function == META_SETDIBTODEV) return ParseDibToDevice(record);
  const bool has_usage = function == META_STRETCHDIB;
  const bool stretches = has_usage || function == META_STRETCHBLT || function == META_DIBSTRETCHBLT;
  const bool of_device = function == META_BITBLT || function == META_STRETCHBLT;
  if (!stretches && !of_device && function != META_DIBBITBLT) return std::nullopt;
  // The form without a bitmap has the length that its number gives, and a reserved word.
  const bool bare = !has_usage && record.WordCount() == HIBYTE(function);

  MetafileBlit blit{.rop = record.Long(0)};
  Cursor in{record, has_usage ? kRopWords + 1 : kRopWords};  // The usage follows it.
  if (stretches) blit.source_size = in.Size();
  blit.source = in.Point();
  if (bare) ++in.index;
  blit.destination_size = in.Size();
  blit.destination = in.Point();
  if (!stretches) blit.source_size = blit.destination_size;
  if (bare) return blit;

  if (of_device) {
    blit.bitmap = ReadStoredBitmap(record, in.index, kBitmapHeadWords);
    return blit.bitmap ? std::optional(blit) : std::nullopt;
  }
  blit.dib = record.From(in.index);
  const uint16_t usage = has_usage ? record.Word(2) : DIB_RGB_COLORS;
  return HoldsDib(blit.dib, usage) ? std::optional(blit) : std::nullopt;
}

std::vector<uint8_t> PackedDibOf(HBITMAP bitmap) {
  BITMAP format;
  if (!bitmap || !GetObjectA(bitmap, sizeof format, &format)) return {};
  const uint32_t bit_count =
      format.bmBitsPixel * format.bmPlanes == kMonochromeBits ? kMonochromeBits : kTrueColorBits;
  const auto size = ImageBytes(DibRowSize(format.bmWidth, bit_count), format.bmHeight);
  if (!size) return {};

  DibInfo info{MakeDibHeader(format.bmWidth, format.bmHeight, bit_count)};
  std::vector<uint8_t> pixels(*size);
  const UniqueDc dc(CreateCompatibleDC(nullptr));
  if (!GetDIBits(dc.get(), bitmap, 0, format.bmHeight, pixels.data(),
                 reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS))
    return {};
  std::vector<uint8_t> packed = PackDib(info, 0);
  packed.insert(packed.end(), pixels.begin(), pixels.end());
  return packed;
}

std::optional<CDibImage> RenderBitmapBlit(const MetafileBlit& blit) {
  const int32_t width = std::min(std::abs(blit.destination_size.cx), blit.bitmap->size.cx);
  const int32_t height = std::min(std::abs(blit.destination_size.cy), blit.bitmap->size.cy);
  const bool monochrome = blit.bitmap->planes * blit.bitmap->bits_per_pixel == kMonochromeBits;
  const DibInfo true_color{MakeDibHeader(width, height, kTrueColorBits)};
  void* pixels = nullptr;
  const UniqueBitmap from = blit.bitmap->Create();
  const UniqueBitmap to(monochrome ? CreateBitmap(width, height, 1, kMonochromeBits, nullptr)
                                   : CreateDIBSection(nullptr, true_color.get(), DIB_RGB_COLORS,
                                                      &pixels, nullptr, 0));
  {
    const UniqueDc from_dc(CreateCompatibleDC(nullptr)), to_dc(CreateCompatibleDC(nullptr));
    const ScopedSelect select_from(from_dc.get(), from.get()), select_to(to_dc.get(), to.get());
    if (!select_from || !select_to) return std::nullopt;
    PatBlt(to_dc.get(), 0, 0, width, height, WHITENESS);
    SetStretchBltMode(to_dc.get(), COLORONCOLOR);
    StretchBlt(to_dc.get(), 0, 0, width, height, from_dc.get(), blit.source.x, blit.source.y,
               blit.source_size.cx, blit.source_size.cy, blit.rop);
  }
  std::optional<CDibImage> image = CDibImage::FromPackedDib(PackedDibOf(to.get()));
  if (image) image->SetTransparent(monochrome);
  return image;
}

}  // namespace tvn
