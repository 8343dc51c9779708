/*
 * Writes the common pieces of an encoded scene and works out values that the scene leaves
 * implicit. The Encoder methods append to one buffer, so the order of the calls is the order of
 * the bytes, and the object numbers in `ids_` must last as long as references to them are written.
 * The free functions keep no state: they derive styles and labels, and turn pixels into the row
 * layouts of a DIB or a frame.
 */
#include "support/scene/encoder.h"

namespace tvn::test::scene {
namespace {

void AddRgb(Bytes& out, COLORREF color) {
  out.U8(GetRValue(color)).U8(GetGValue(color)).U8(GetBValue(color));
}

}  // namespace

// True tells the caller that the object is new. Numbers start at 1 and run on across all kinds; a
// repeat writes the negative number, so the keys A, B, A give 1, 2, -1. A key of 0 writes 0, takes
// no number and counts as new each time.
bool Encoder::PutId(Object kind, intptr_t key) {
  if (key == 0) {
    out_.I32(0);
    return true;
  }
  const auto [entry, is_new] = ids_.try_emplace({kind, key}, ids_.size() + 1);
  out_.I32(is_new ? entry->second : -entry->second);
  return is_new;
}

void Encoder::PutMatrix(const Matrix& m) {
  const double values[] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
  const double identity[] = {1, 0, 0, 1, 0, 0};
  // An index and not a pointer, since the buffer may move as values are added. The byte is filled
  // in afterwards, with a bit for each value that differs from the identity: a shift by (5, 0)
  // writes 16 and one double.
  const size_t flags = out_.size();
  out_.U8(0);
  for (size_t i = 0; i < std::size(values); ++i) {
    if (values[i] == identity[i]) continue;
    out_.F64(values[i]);
    out_[flags] |= 1 << i;
  }
}

void Encoder::PutPoints(const std::vector<CPoint>& points) {
  for (CPoint point : points) out_.Point(point);
}

void Encoder::PutPaper(const Page& page) {
  constexpr int32_t kMargin = 12700;
  out_.I32(page.paper.cx).I32(page.paper.cy);
  // These are the edges of the inner area, not margin widths: a paper 100000 wide has its right
  // edge at 87300.
  out_.Rect({kMargin, kMargin, page.paper.cx - kMargin, page.paper.cy - kMargin});
}

void Encoder::PutMarkerSizes(const Marker& marker) {
  out_.U16(marker.length_percent).U16(marker.width_percent);
  out_.I16(marker.offset_percent.x).I16(marker.offset_percent.y).I16(marker.angle);
}

void Encoder::PutTileSizes(const TileFill& fill) {
  out_.U16(fill.scale_percent.x).U16(fill.scale_percent.y);
  out_.I16(fill.gap_percent.x).I16(fill.gap_percent.y).I16(fill.shift_percent);
  out_.I16(fill.offset_percent.x).I16(fill.offset_percent.y).I16(fill.angle);
}

void Encoder::PutPictureHeader(const PictureBody& picture) {
  const CSize extents =
      picture.extents.value_or(CSize{picture.bounds.Width() / 10, picture.bounds.Height() / 10});
  out_.I16(MM_ANISOTROPIC).I16(extents.cx).I16(extents.cy);
}

// Null unless the pen is wide and filled with a tile. The result points into `pen` and must not
// outlive it.
const TileFill* StrokeTile(const Pen& pen) {
  const auto* wide = std::get_if<WidePen>(&pen);
  return wide ? std::get_if<TileFill>(&wide->fill) : nullptr;
}

// Position must be 0 to 3 and alignment 0 to 2, as both index tables unchecked. Alignments 0, 1
// and 2 shift the label by -0.7, 0 and 0.7 mm.
Symbol DimensionLabel(const Style& style, const DimensionBody& dimension) {
  constexpr Align kAligns[] = {Align::Center, Align::Left, Align::Center, Align::Right};
  constexpr VerticalAlign kVerticals[] = {VerticalAlign::Bottom, VerticalAlign::Middle,
                                          VerticalAlign::Top};
  const CPoint clearance{0, (dimension.label_alignment - 1) * Mm(0.7)};
  return {PlainTextBody{"?", clearance, kAligns[dimension.label_position],
                        kVerticals[dimension.label_alignment]},
          {.pen = NoPen{}, .fill = style.fill, .font = style.font}};
}

Style RunStyle(const TextRun& run) {
  return {.pen = run.pen ? *run.pen : NoPen{},
          .fill = run.fill,
          .shadow = run.shadow,
          .font = run.font};
}

int DibBitCount(const Image& image) {
  const size_t colors = image.palette.size();
  // No palette means true colour. Three colours already take 4 bits, as 2 is not used.
  return colors == 0 ? 24 : colors <= 2 ? 1 : colors <= 16 ? 4 : 8;
}

std::vector<COLORREF> FullPalette(const Image& image, int bit_count) {
  std::vector<COLORREF> palette = image.palette;
  // Fills up with zeros, which are black: 5 colours at 4 bits become 16 entries. True colour gets
  // none.
  palette.resize(bit_count > 8 ? 0 : 1 << bit_count);
  return palette;
}

Bytes DibRows(const Image& image, int bit_count) {
  // Rows are rounded up to 4 bytes: 3 pixels of 24 bits are 72 bits, so 12 bytes.
  const size_t row_size = (bit_count * image.width + 31) / 32 * 4;
  Bytes rows;
  rows.resize(row_size * image.height);
  for (int y = 0; y < image.height; ++y) {
    // The bottom row is stored first.
    uint8_t* row = &rows[(image.height - 1 - y) * row_size];
    for (int x = 0; x < image.width; ++x) {
      const uint32_t pixel = image.pixels[y * image.width + x];
      if (bit_count == 24) {
        // A COLORREF has red in its low byte, while a DIB stores blue first.
        for (int i = 0; i < 3; ++i) row[3 * x + i] = static_cast<uint8_t>(pixel >> (16 - 8 * i));
      } else {
        // The leftmost pixel takes the highest bits: at 4 bits, pixel 0 shifts by 4 and pixel 1 by
        // 0. This needs rows that start as zeros.
        row[x * bit_count / 8] |= pixel << (8 - bit_count - x * bit_count % 8);
      }
    }
  }
  return rows;
}

Bytes DibRunLengths(const Image& image) {
  constexpr uint8_t kEscape = 0;
  constexpr uint8_t kEndOfRow = 0;
  constexpr uint8_t kEndOfImage = 1;
  constexpr int kLongestRun = 255;
  Bytes runs;
  for (int y = image.height - 1; y >= 0; --y) {
    const uint32_t* row = &image.pixels[static_cast<size_t>(y) * image.width];
    for (int x = 0; x < image.width;) {
      int length = 1;
      // Runs stop at the end of the row and at 255, the most a byte holds: 300 equal pixels become
      // runs of 255 and 45.
      while (x + length < image.width && length < kLongestRun && row[x + length] == row[x]) {
        ++length;
      }
      runs.push_back(static_cast<uint8_t>(length));
      runs.push_back(static_cast<uint8_t>(row[x]));
      x += length;
    }
    runs.push_back(kEscape);
    // The last row stored, y = 0, ends with the image mark alone, in place of a row mark.
    runs.push_back(y == 0 ? kEndOfImage : kEndOfRow);
  }
  return runs;
}

Bytes FrameRows(const Image& image, bool top_first) {
  Bytes rows;
  for (int i = 0; i < image.height; ++i) {
    const int y = top_first ? i : image.height - 1 - i;
    // Unlike DIB rows, these have no padding: a pixel is one index byte, or three bytes with red
    // first.
    for (uint32_t pixel : std::span(image.pixels).subspan(y * image.width, image.width)) {
      if (image.palette.empty()) {
        AddRgb(rows, pixel);
      } else {
        rows.U8(pixel);
      }
    }
  }
  return rows;
}

Bytes FrameColorMap(const Image& image) {
  Bytes map;
  // Holds just the colours given, three bytes each, so 5 colours make 15 bytes.
  for (COLORREF color : image.palette) AddRgb(map, color);
  return map;
}

}  // namespace tvn::test::scene
