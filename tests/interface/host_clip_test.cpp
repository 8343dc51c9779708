// The clip region of the host's device context bounds all that a draw paints, also where the
// library clips by itself, and within it the picture is the one that a draw without it gives.
#include <gtest/gtest.h>

#include <functional>

#include "base/scope_guard.h"
#include "interface/fitted_view.h"
#include "render/engine_settings.h"
#include "support/canvas.h"
#include "support/metafile_bytes.h"
#include "support/scene/artwork.h"
#include "support/scene/drawing_file.h"
#include "support/scene/scene.h"
#include "tvnkelp.h"

namespace tvn::test {
namespace {

using namespace scene;

// A picture that takes away any clip region, and then paints beyond its window on every side.
Bytes UnclippingPicture() {
  return MetafileBytes()
      .Add(META_SETWINDOWORG, {0, 0})
      .Add(META_SETWINDOWEXT, {100, 100})
      .Add(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0xc0, 0, 0})
      .Add(META_SELECTOBJECT, {0})
      .Add(META_SELECTCLIPREGION, {0})
      .Add(META_RECTANGLE, {150, 150, -50, -50})
      .Finish(1);
}

Symbols Contents() {
  return {
      Box({Mm(2), Mm(2), Mm(30), Mm(25)})
          .Filled(HatchFill{.lines = {{.angle = 450, .spacing = Mm(2)}}, .color = kBlue})
          .Stroked(ColorPen{kBlack}),
      Oval({Mm(20), Mm(8), Mm(62), Mm(40)})
          .Filled(GradientFill{kRed, kBlue})
          .Stroked(Wide(kGreen, Mm(1.5))),
      Group({Star({Mm(60), Mm(42)}, Mm(14), 5, 40), Line({Mm(4), Mm(56)}, {Mm(76), Mm(30)})})
          .Filled(kGreen)
          .Stroked(Wide(kBlack, Mm(0.8)))
          .Transformed(Turning(10)),
      Bitmap(Landscape(60, 40), {Mm(50), Mm(4), Mm(78), Mm(22)}),
      Make(Sailboat({Mm(4), Mm(30), Mm(34), Mm(58)})),
      Make(PictureBody{UnclippingPicture(), {Mm(62), Mm(40), Mm(76), Mm(54)}}),
      Label("Clipped words", {Mm(30), Mm(46)}, Font{.height = Mm(5)}),
  };
}

// The extent of the view.
Symbol Frame() { return Box(kArea).Filled(NoFill{}).Stroked(ColorPen{kBlack}); }

Drawing Paper(Symbols symbols) {
  symbols.push_back(Frame());
  Drawing drawing = OnePage(std::move(symbols));
  drawing.pages[0].style.fill = Fill(SolidFill{RGB(250, 245, 225)});
  return drawing;
}

// What the library clips by itself: DrawPage's clip, or a clipped group.
struct OwnClip {
  const char* name;
  Drawing drawing;
  std::optional<RECT> clip;
};

struct HostRegion {
  const char* name;
  std::function<HRGN()> make;
};

const HostRegion kHostRegions[] = {
    {"ellipse", [] { return ::CreateEllipticRgn(50, 30, 200, 150); }},
    {"two rectangles",
     [] {
       HRGN region = ::CreateRectRgn(5, 5, 70, 60);
       const UniqueRegion other(::CreateRectRgn(140, 100, 235, 175));
       ::CombineRgn(region, region, other.get(), RGN_OR);
       return region;
     }},
    {"empty", [] { return ::CreateRectRgn(0, 0, 0, 0); }},
};

bool Draw(TvnDrawing* drawing, const Canvas& canvas, const std::optional<RECT>& clip) {
  const RECT whole{0, 0, canvas.width(), canvas.height()};
  return DrawPage(drawing, canvas.dc(), &whole, clip ? &*clip : nullptr, 0, TVN_DRAW_ATTRIBUTES,
                  TVN_MAP_FIT_CENTER, 0);
}

// The pixels inside `region` that differ from `expected`, and those outside it that the draw
// changed.
std::pair<int, int> Deviations(const Canvas& drawn, const Canvas& expected, HRGN region) {
  int inside = 0, outside = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (::PtInRegion(region, x, y)) {
        inside += drawn.At(x, y) != expected.At(x, y);
      } else {
        outside += drawn.At(x, y) != kUntouched;
      }
    }
  }
  return {inside, outside};
}

TEST(HostClip, BoundsWhatIsPaintedAndChangesNothingWithinIt) {
  const OwnClip own_clips[] = {
      {"none", Paper(Contents()), std::nullopt},
      {"a clip box", Paper(Contents()), RECT{30, 20, 180, 160}},
      {"a clipped group", Paper({Group(Contents()).Clipped(kGroupClip)}), std::nullopt},
  };
  for (const bool in_software : {false, true}) {
    const ScopedValue setting(GetEngineSettings().force_xis_clipping, in_software);
    for (const OwnClip& own : own_clips) {
      SCOPED_TRACE(testing::Message() << own.name << (in_software ? ", in software" : ""));
      const TempFile file(RiffFile(own.drawing));
      TvnDrawing* drawing = LoadDrawing(file.path());
      ASSERT_TRUE(drawing);
      const ScopeExit free([&] { FreeDrawing(drawing); });
      Canvas expected(kWidth, kHeight, kUntouched);
      ASSERT_TRUE(Draw(drawing, expected, own.clip));
      ASSERT_GT(expected.InkCount(), 5000);

      for (const HostRegion& host : kHostRegions) {
        SCOPED_TRACE(host.name);
        const UniqueRegion region(host.make());
        Canvas canvas(kWidth, kHeight, kUntouched);
        ::SelectClipRgn(canvas.dc(), region.get());
        EXPECT_TRUE(Draw(drawing, canvas, own.clip));
        const auto [inside, outside] = Deviations(canvas, expected, region.get());
        EXPECT_EQ(inside, 0);
        EXPECT_EQ(outside, 0);

        // The host's region is in force again.
        const UniqueRegion after(::CreateRectRgn(0, 0, 0, 0));
        EXPECT_EQ(::GetClipRgn(canvas.dc(), after.get()), 1);
        EXPECT_TRUE(::EqualRgn(after.get(), region.get()));
      }
    }
  }
}

}  // namespace
}  // namespace tvn::test
