#include "render/devices/metafile_player.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "base/handles.h"
#include "geometry/work_meter.h"
#include "support/canvas.h"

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
      PlayAffordableRecords(played.dc(), metafile.get(), kSurface, meter);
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
  PlayAffordableRecords(played.dc(), metafile.get(), {0, 0, 99, 99}, meter);
  EXPECT_EQ(played.InkCount(), 0);
  // Nothing was done that the meter could not pay for.
  EXPECT_LE(meter.spent(), meter.capacity());
  EXPECT_EQ(meter.overspent(), 0u);
}

}  // namespace
}  // namespace tvn::test
