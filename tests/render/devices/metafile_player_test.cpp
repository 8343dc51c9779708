#include "render/devices/metafile_player.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "base/handles.h"
#include "geometry/work_meter.h"
#include "support/canvas.h"
#include "support/tangle.h"

namespace tvn::test {
namespace {

using Figure = std::function<void(HDC, const CRect&)>;

UniqueMetafile RecordFigure(const Figure& figure, const CRect& box) {
  const HDC recorder = ::CreateMetaFileA(nullptr);
  figure(recorder, box);
  return UniqueMetafile(::CloseMetaFile(recorder));
}

// Only the left half of the canvas counts as the surface, so that a figure on the right misses it
// although GDI would still draw it there. Each figure lies across the surface's rows, so that
// taking x for y, or a corner for the other, puts it on the wrong side.
TEST(MetafilePlayer, FiguresThatMissTheSurfaceAreLeftOutAndTheOthersPlayAsGdiPlaysThem) {
  constexpr CRect kSurface{0, 0, 49, 99};
  constexpr CRect kInside{10, 60, 40, 90};
  constexpr CRect kOutside{60, 10, 90, 40};
  const std::pair<const char*, Figure> figures[] = {
      {"rectangle", [](HDC dc, CRect b) { ::Rectangle(dc, b.left, b.top, b.right, b.bottom); }},
      {"round rectangle",
       [](HDC dc, CRect b) { ::RoundRect(dc, b.left, b.top, b.right, b.bottom, 8, 6); }},
      {"ellipse", [](HDC dc, CRect b) { ::Ellipse(dc, b.left, b.top, b.right, b.bottom); }},
      {"arc",
       [](HDC dc, CRect b) {
         ::Arc(dc, b.left, b.top, b.right, b.bottom, b.right, b.top, b.left, b.bottom);
       }},
      {"pie",
       [](HDC dc, CRect b) {
         ::Pie(dc, b.left, b.top, b.right, b.bottom, b.right, b.top, b.left, b.bottom);
       }},
      {"chord",
       [](HDC dc, CRect b) {
         ::Chord(dc, b.left, b.top, b.right, b.bottom, b.right, b.top, b.left, b.bottom);
       }},
      {"polygon",
       [](HDC dc, CRect b) {
         const std::array<POINT, 3> points{
             {{b.left, b.bottom}, {b.right, b.bottom}, {b.left, b.top}}};
         ::Polygon(dc, points.data(), points.size());
       }},
      {"polyline",
       [](HDC dc, CRect b) {
         const std::array<POINT, 3> points{
             {{b.left, b.top}, {b.right, b.bottom}, {b.left, b.bottom}}};
         ::Polyline(dc, points.data(), points.size());
       }},
      {"poly-polygon",
       [](HDC dc, CRect b) {
         const std::array<POINT, 7> points{{{b.left, b.top},
                                            {b.right, b.top},
                                            {b.left, b.bottom},
                                            {b.left, b.bottom},
                                            {b.right, b.bottom},
                                            {b.right, b.top + 5},
                                            {b.left + 5, b.bottom - 5}}};
         const std::array<INT, 2> counts{3, 4};
         ::PolyPolygon(dc, points.data(), counts.data(), counts.size());
       }},
      {"line",
       [](HDC dc, CRect b) {
         ::MoveToEx(dc, b.left, b.top, nullptr);
         ::LineTo(dc, b.right, b.bottom);
       }},
  };
  for (const auto& [name, figure] : figures) {
    SCOPED_TRACE(name);
    Canvas played(100, 100);
    Canvas expected(100, 100);
    for (const CRect& box : {kInside, kOutside}) {
      const UniqueMetafile metafile = RecordFigure(figure, box);
      WorkMeter meter = WorkMeter::ForSurface(CountPixels(kSurface));
      PlayAffordableRecords(played.dc(), metafile.get(), kSurface, kSurface, meter);
      if (box == kInside) {
        ::PlayMetaFile(expected.dc(), metafile.get());
        EXPECT_GT(meter.spent(), 0u);
      }
    }
    EXPECT_GT(expected.InkCount(), 0);
    EXPECT_EQ(played.Differences(expected), 0);
  }
}

// A line of a pen some millions of pixels wide would take GDI minutes, and is left out.
TEST(MetafilePlayer, ALineOfAPenWiderThanAnySurfaceIsLeftOut) {
  const UniqueMetafile metafile = RecordFigure(
      [](HDC dc, CRect b) {
        ::SelectObject(dc, ::CreatePen(PS_SOLID, 32000, RGB(200, 0, 0)));
        ::MoveToEx(dc, b.left, b.top, nullptr);
        ::LineTo(dc, b.right, b.bottom);
      },
      {10, 10, 40, 40});
  Canvas played(100, 100);
  ::SetMapMode(played.dc(), MM_ANISOTROPIC);
  ::SetWindowExtEx(played.dc(), 1, 1, nullptr);
  ::SetViewportExtEx(played.dc(), 64, 64, nullptr);
  WorkMeter meter = WorkMeter::ForSurface(CountPixels({0, 0, 99, 99}));
  PlayAffordableRecords(played.dc(), metafile.get(), {0, 0, 99, 99}, {0, 0, 99, 99}, meter);
  EXPECT_EQ(played.InkCount(), 0);
  // Nothing was done that the meter could not pay for.
  EXPECT_LE(meter.spent(), meter.capacity());
  EXPECT_EQ(meter.overspent(), 0u);
}

// Teeth one pixel wide on every other column below the top row, in black.
void DrawComb(HDC dc, int width, int height) {
  for (int x = 1; x < width; x += 2) {
    ::MoveToEx(dc, x, 1, nullptr);
    ::LineTo(dc, x, height);
  }
}

// Each record is priced at what GDI does for it, cut to what the surface shows where GDI's work
// is; a record that only sets a colour still takes a call.
TEST(MetafilePlayer, EveryRecordIsPricedAtWhatGdiDoesForIt) {
  constexpr CRect kSurface{0, 0, 99, 99};
  const PointArray tangle = Tangle(600, 100);
  const auto checkerboard = [] {
    UniqueRegion board(::CreateRectRgn(0, 0, 0, 0));
    for (int row = 0; row < 10; ++row) {
      for (int column = row % 2; column < 10; column += 2) {
        const UniqueRegion square(
            ::CreateRectRgn(column * 10, row * 10, column * 10 + 10, row * 10 + 10));
        ::CombineRgn(board.get(), board.get(), square.get(), RGN_OR);
      }
    }
    return board;
  };
  const auto rectangles = [](HRGN region) {
    return (::GetRegionData(region, 0, nullptr) - sizeof(RGNDATAHEADER)) / sizeof(RECT);
  };
  const double board = static_cast<double>(rectangles(checkerboard().get()));
  ASSERT_GT(board, 40);
  const struct {
    const char* name;
    Figure figure;
    double least;  // Steps.
  } records[] = {
      {"a tangle",
       [&](HDC dc, CRect) {
         ::Polygon(dc, reinterpret_cast<const POINT*>(tangle.data()),
                   static_cast<int>(tangle.size()));
       },
       SortingStepsOf(tangle, 100)},
      // A raster operation that reads the surface, some 8 pixels a step.
      {"a pattern over the surface", [](HDC dc, CRect) { ::PatBlt(dc, 0, 0, 100, 100, PATINVERT); },
       100 * 100 / 8.0},
      // Between the teeth of a comb, each run of a row is compared with those before it.
      {"a flood fill between the teeth of a comb",
       [](HDC dc, CRect) {
         DrawComb(dc, 100, 100);
         ::FloodFill(dc, 50, 0, RGB(0, 0, 0));
       },
       99 * 50 * 50},
      {"a fill of the surface's colour between the teeth",
       [](HDC dc, CRect) {
         DrawComb(dc, 100, 100);
         ::ExtFloodFill(dc, 50, 0, kWhite, FLOODFILLSURFACE);
       },
       99 * 50 * 50},
      // Only the mapping puts the start between two teeth rather than on one.
      {"a flood fill from a point that the mapping moves",
       [](HDC dc, CRect) {
         DrawComb(dc, 100, 100);
         ::SetWindowOrgEx(dc, -1, 0, nullptr);
         ::FloodFill(dc, 49, 50, RGB(0, 0, 0));
       },
       99 * 50 * 50},
      {"a colour", [](HDC dc, CRect) { ::SetTextColor(dc, RGB(1, 2, 3)); },
       WorkMeter::kStepsPerDeviceCall},
      // Made rectangle by rectangle, and painted so.
      {"a region painted", [&](HDC dc, CRect) { ::PaintRgn(dc, checkerboard().get()); },
       board * board / 2},
      {"a clip of many rectangles",
       [](HDC dc, CRect) {
         for (int hole = 0; hole < 40; ++hole) {
           ::ExcludeClipRect(dc, hole % 8 * 12, hole / 8 * 12, hole % 8 * 12 + 5,
                             hole / 8 * 12 + 5);
         }
       },
       40 * WorkMeter::kStepsPerDeviceCall + 40 * 39 / 2.0},
  };
  for (const auto& record : records) {
    SCOPED_TRACE(record.name);
    const UniqueMetafile metafile = RecordFigure(record.figure, kSurface);
    Canvas played(100, 100);
    WorkMeter unlimited;
    PlayAffordableRecords(played.dc(), metafile.get(), kSurface, kSurface, unlimited);
    EXPECT_GE(static_cast<double>(unlimited.spent()), record.least);
  }
}

// A flood fill is priced by what it reaches: one of a plain area takes GDI milliseconds, however
// large the surface, and every one of a picture of many draws under the host's allowance. Each
// fill takes over the colour of the one before it, so that the last colour shows only if all drew.
TEST(MetafilePlayer, FloodFillsOfAPlainAreaDrawUnderTheAllowance) {
  constexpr int kWidth = 1920, kHeight = 1080;
  constexpr CRect kSurface{0, 0, kWidth - 1, kHeight - 1};
  constexpr COLORREF kColours[] = {RGB(200, 0, 0),   RGB(0, 200, 0),   RGB(0, 0, 200),
                                   RGB(200, 200, 0), RGB(0, 200, 200), RGB(200, 0, 200)};
  const UniqueMetafile metafile = RecordFigure(
      [&](HDC dc, CRect) {
        COLORREF before = kWhite;
        for (size_t i = 0; i < std::size(kColours); ++i) {
          const UniqueBrush brush(::CreateSolidBrush(kColours[i]));
          const ScopedSelect selected(dc, brush.get());
          if (i % 2 == 0) {
            ::FloodFill(dc, kWidth / 2, kHeight / 2, RGB(0, 0, 0));
          } else {
            ::ExtFloodFill(dc, kWidth / 3, kHeight / 3, before, FLOODFILLSURFACE);
          }
          before = kColours[i];
        }
      },
      kSurface);
  Canvas played(kWidth, kHeight);
  WorkMeter meter = WorkMeter::ForSurface(CountPixels(kSurface));
  PlayAffordableRecords(played.dc(), metafile.get(), kSurface, kSurface, meter);
  EXPECT_EQ(played.Count(kColours[std::size(kColours) - 1]), kWidth * kHeight);
  EXPECT_LT(meter.spent(), meter.capacity() / 8);
}

// Once the allowance is spent, a picture of many patterns over the surface paints no more.
TEST(MetafilePlayer, PatternsOverTheSurfaceStopWithTheAllowance) {
  constexpr CRect kSurface{0, 0, 99, 99};
  const UniqueMetafile metafile = RecordFigure(
      [](HDC dc, CRect) {
        ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
        for (int i = 0; i < 20; ++i) ::PatBlt(dc, 0, 0, 100, 100, PATCOPY);
      },
      kSurface);
  for (const auto& [allowance, painted] : {std::pair{256u, false}, {1u << 20, true}}) {
    Canvas played(100, 100);
    WorkMeter meter(allowance);
    PlayAffordableRecords(played.dc(), metafile.get(), kSurface, kSurface, meter);
    EXPECT_EQ(played.InkCount(), painted ? 100 * 100 : 0) << allowance;
    EXPECT_LE(meter.spent(), allowance);
  }
}

}  // namespace
}  // namespace tvn::test
