/*
 * Draws into a 32-bit bitmap and inspects its memory directly, through one pointer that lives as
 * long as the bitmap. Colours come in and go out as COLORREF, while the stored pixels have red and
 * blue swapped, so comparisons convert one side first. Reads go through Pixels(), which flushes
 * pending GDI work. The PNG helpers write the container by hand, without compression.
 */
#include "support/canvas.h"

#include <algorithm>
#include <cstdio>

#include "support/bytes.h"

namespace tvn::test {
namespace {

constexpr uint32_t kColorBits = 0xffffff;

// Between a COLORREF and a pixel of the bitmap, either way.
uint32_t SwapRedAndBlue(uint32_t value) {
  return (value & 0xff) << 16 | (value & 0xff00) | (value >> 16 & 0xff);
}

// The length covers only the data, but the checksum covers the type as well. Both are big-endian.
Bytes PngChunk(std::string_view type, const Bytes& data) {
  const Bytes body = Bytes().Text(type).Add(data);
  uint32_t crc = ~0u;
  for (uint8_t byte : body) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xedb88320 : 0);
  }
  return Bytes().BigU32(data.size()).Add(body).BigU32(~crc);
}

// A zlib stream of stored blocks.
Bytes Deflated(std::span<const uint8_t> data) {
  Bytes out{0x78, 0x01};
  for (size_t at = 0; at < data.size(); at += 0xffff) {
    const auto block = data.subspan(at, std::min<size_t>(0xffff, data.size() - at));
    // The first byte is 1 only for the last block. The length and its complement follow, so 5
    // bytes give 05 00 fa ff.
    out.U8(at + block.size() == data.size()).U16(block.size()).U16(~block.size()).Add(block);
  }
  uint32_t low = 1, high = 0;
  for (uint8_t byte : data) {
    low = (low + byte) % 65521;
    high = (high + low) % 65521;
  }
  return out.BigU32(high << 16 | low);
}

}  // namespace

Canvas::Canvas(int width, int height, COLORREF background)
    : width_(width), height_(height), background_(background), dc_(CreateCompatibleDC(nullptr)) {
  BITMAPINFO info{};
  // The negative height puts the top row first, which is what makes y * width + x the index of a
  // pixel.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
  void* bits = nullptr;
  bitmap_.reset(CreateDIBSection(dc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  pixels_ = static_cast<uint32_t*>(bits);
  // Members are destroyed in reverse order, so the context goes before the bitmap that is selected
  // into it.
  SelectObject(dc(), bitmap_.get());
  Clear();
}

std::span<const uint32_t> Canvas::Pixels() const {
  GdiFlush();
  return {pixels_, static_cast<size_t>(width_) * height_};
}

void Canvas::Clear() { std::fill_n(pixels_, Pixels().size(), SwapRedAndBlue(background_)); }

COLORREF Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  return SwapRedAndBlue(Pixels()[y * width_ + x]);
}

int Canvas::Count(COLORREF color) const {
  const uint32_t wanted = SwapRedAndBlue(color);
  return std::ranges::count_if(Pixels(), [=](uint32_t p) { return (p & kColorBits) == wanted; });
}

CRect Canvas::InkBounds() const {
  const auto pixels = Pixels();
  CRect ink = kEmptyRect;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (SwapRedAndBlue(pixels[y * width_ + x]) == background_) continue;
      // Rows are scanned downwards, so the current y is already the largest one and needs no max.
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), y};
    }
  }
  return ink;
}

// Reads pixels_ without a flush; Differences() has called Pixels() on both canvases before it gets
// here. The window is clipped at the edges.
bool Canvas::HasNear(uint32_t pixel, int x, int y, int slack) const {
  for (int row = std::max(0, y - slack); row <= std::min(height_ - 1, y + slack); ++row) {
    for (int col = std::max(0, x - slack); col <= std::min(width_ - 1, x + slack); ++col) {
      if (((pixels_[row * width_ + col] ^ pixel) & kColorBits) == 0) return true;
    }
  }
  return false;
}

int Canvas::Differences(const Canvas& other, int slack) const {
  if (width_ != other.width_ || height_ != other.height_) return width_ * height_;
  const auto ours = Pixels(), theirs = other.Pixels();
  int count = 0;
  for (int y = 0, i = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x, ++i) {
      // Both directions are needed: a dot that only one canvas has would otherwise pass, since its
      // surroundings still match the other's background.
      count += !HasNear(theirs[i], x, y, slack) || !other.HasNear(ours[i], x, y, slack);
    }
  }
  return count;
}

void Canvas::SavePng(const std::string& path) const {
  const auto pixels = Pixels();
  Bytes rows;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (i % width_ == 0) rows.U8(0);  // No filter.
    rows.U8(pixels[i] >> 16).U8(pixels[i] >> 8).U8(pixels[i]);
  }
  const Bytes png =
      Bytes()
          .Text("\x89PNG\r\n\x1a\n")
          .Add(PngChunk("IHDR", Bytes().BigU32(width_).BigU32(height_).Add({8, 2, 0, 0, 0})))
          .Add(PngChunk("IDAT", Deflated(rows)))
          .Add(PngChunk("IEND", {}));
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
  }
}

// Wine keeps no such count, but tells the type of every live handle.
int CountGdiObjects() {
  int count = 0;
  for (uintptr_t handle = 1; handle <= 0xffff; ++handle) {
    count += GetObjectType(reinterpret_cast<HGDIOBJ>(handle)) != 0;
  }
  return count;
}

}  // namespace tvn::test
