#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/handles.h"
#include "base/rect.h"

namespace tvn::test {

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);

// A true-colour bitmap in a memory device context, to draw on and to look at.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF background = kWhite);

  HDC dc() const { return dc_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }

  void Clear();
  COLORREF At(int x, int y) const;
  int Count(COLORREF color) const;
  // Ink is whatever differs from the background. Its bounds are inclusive, kEmptyRect for none.
  int InkCount() const { return width_ * height_ - Count(background_); }
  CRect InkBounds() const;

  // The pixels that differ from those of a canvas of the same size. With `slack`, a pixel agrees
  // when each canvas has the other's colour within that distance of it.
  int Differences(const Canvas& other, int slack = 0) const;

  // `path` may be a Unix path, such as "/tmp/sheet.png".
  void SavePng(const std::string& path) const;

 private:
  std::span<const uint32_t> Pixels() const;
  bool HasNear(uint32_t pixel, int x, int y, int slack) const;

  int width_;
  int height_;
  COLORREF background_;
  uint32_t* pixels_ = nullptr;
  UniqueBitmap bitmap_;
  UniqueDc dc_;
};

// The GDI objects alive in this process.
int CountGdiObjects();

}  // namespace tvn::test
