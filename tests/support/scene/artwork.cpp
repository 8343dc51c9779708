/*
 * Computes ready-made artwork from formulas and short point lists, with nothing loaded from disk.
 * Images are filled row by row from the top, one entry a pixel, which is a colour or an index into
 * the palette. The boat is drawn through GDI into a metafile in memory, whose bits are then copied
 * out.
 */
#include "support/scene/artwork.h"

#include <cmath>

#include "base/handles.h"

namespace tvn::test::scene {
namespace {

// A part of 0 gives `from` and 1 gives `to`. Fractions are cut off: halfway from 70 to 255 is 162.
COLORREF Blend(COLORREF from, COLORREF to, double part) {
  const auto mix = [&](int a, int b) { return static_cast<int>(a + (b - a) * part); };
  return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
             mix(GetBValue(from), GetBValue(to)));
}

// Both coordinates are in heights of the picture.
COLORREF LandscapeAt(double x, double y) {
  constexpr double kShore = 0.72;
  // Water mirrors what is above the shore: 0.8 looks up 1.44 - 0.8 = 0.64. The mirrored height is
  // always above the shore, so the recursion goes one level deep.
  if (y > kShore) return Blend(LandscapeAt(x, 2 * kShore - y), RGB(20, 70, 110), 0.5);
  // Tested from front to back: the near hills hide the far ones, and both hide the sun.
  if (y > 0.64 + 0.05 * std::sin(9 * x + 1)) return RGB(38, 70, 83);
  if (y > 0.54 + 0.07 * std::sin(6 * x + 4)) return RGB(112, 88, 130);
  if (std::hypot(x - 0.62, y - 0.4) < 0.13) return RGB(255, 240, 190);
  return Blend(RGB(70, 110, 180), RGB(255, 170, 110), y / kShore);
}

void FillPolygon(HDC dc, COLORREF color, std::initializer_list<POINT> points) {
  const UniqueBrush brush(CreateSolidBrush(color));
  // The previous brush goes back before this one is deleted, as GDI objects must not be deleted
  // while selected.
  const HGDIOBJ previous = SelectObject(dc, brush.get());
  ::Polygon(dc, points.begin(), points.size());
  SelectObject(dc, previous);
}

}  // namespace

Image Landscape(int width, int height, Image::Form form) {
  Image image{.width = width, .height = height, .form = form};
  for (int y = 0; y < height; ++y) {
    // Both coordinates are divided by the height, so the sun stays round in a wide picture.
    for (int x = 0; x < width; ++x)
      image.pixels.push_back(LandscapeAt(1.0 * x / height, 1.0 * y / height));
  }
  return image;
}

Image Diamonds(int side, std::vector<COLORREF> palette, Image::Form form) {
  Image image{side, side, {}, std::move(palette), form};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // The distance is at most `side`, so dividing by side + 1 keeps the index inside the
      // palette: with side 8 and 4 colours, the corner gives 8 * 4 / 9 = 3.
      const int distance = std::abs(x - side / 2) + std::abs(y - side / 2);
      image.pixels.push_back(distance * image.palette.size() / (side + 1));
    }
  }
  return image;
}

PictureBody Sailboat(const CRect& bounds, int share) {
  const HDC dc = CreateMetaFileA(nullptr);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetWindowExtEx(dc, 100, 100, nullptr);
  SelectObject(dc, GetStockObject(NULL_PEN));
  FillPolygon(dc, RGB(231, 111, 81), {{54, 2}, {92, 68}, {54, 68}});
  FillPolygon(dc, RGB(233, 196, 106), {{49, 14}, {49, 68}, {14, 68}});
  FillPolygon(dc, RGB(38, 70, 83), {{6, 73}, {96, 73}, {80, 90}, {20, 90}});
  FillPolygon(dc, RGB(42, 157, 143), {{0, 92}, {100, 92}, {94, 98}, {6, 98}});
  const UniqueMetafile metafile(CloseMetaFile(dc));
  Bytes bits;
  // The first call has no buffer and just returns the size.
  bits.resize(GetMetaFileBitsEx(metafile.get(), 0, nullptr));
  GetMetaFileBitsEx(metafile.get(), bits.size(), bits.data());
  return {std::move(bits), bounds, share};
}

Warp Wave(const CRect& box, int32_t swing) {
  Warp warp{.box = box, .curved = true};
  // One lift for each column. The outer columns stay on the box, so only the middle of the curve
  // moves.
  const int32_t lifts[] = {0, -swing, swing, 0};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      warp.grid.push_back(
          {box.left + box.Width() * column / 3, box.top + box.Height() * row / 3 + lifts[column]});
    }
  }
  return warp;
}

Symbols TiledSquares(const CRect& area, int32_t side, int shapes) {
  constexpr int kSquares = 50;
  // The gap is as wide as the square, so a cell is 200 percent of it, and an eighth is 25. Shape 5
  // moves 125 across and 25 down.
  constexpr int kEighthOfACell = 25;  // Percent of a square.
  const Symbols squares(
      kSquares,
      Box({-side / 2, -side / 2, side / 2, side / 2}).Filled(RGB(255, 0, 0)).Stroked(NoPen{}));
  Symbols tiled;
  for (int shape = 0; shape < shapes; ++shape) {
    tiled.push_back(Box(area).Stroked(NoPen{}).Filled(
        TileFill{.tile = Group(squares),
                 .gap_percent = {100, 100},
                 .offset_percent = {kEighthOfACell * shape, kEighthOfACell * (shape / 4)},
                 .opaque = false}));
  }
  return tiled;
}

}  // namespace tvn::test::scene
