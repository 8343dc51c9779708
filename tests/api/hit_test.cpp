/*
 * Checks hit testing against what is painted, then the order in which repeated calls step through
 * symbols that overlap. The first test draws each scene and probes it on a grid, taking the
 * painted pixels as the truth. The other two hand each found symbol back to SymbolFromPoint as the
 * place to go on from, and join the names into a string that shows the whole cycle.
 */
#include "api/host.h"

namespace tvn::test {
namespace {

// With no layer and no previous symbol given, each call is a fresh search from the top.
TvnSymbol* HitAt(const OpenDrawing& d, int x, int y) {
  const POINT point{x, y};
  return SymbolFromPoint(d, &point, nullptr, nullptr);
}

TEST(Hit, AgreesWithThePaintedPixels) {
  const CRect box = PxBox(0, 0, 40, 30);
  const Symbols nested{Box(box), Box(PxBox(10, 8, 30, 22))};
  const Warp bend{box, {{0, 0}, {Px(40), Px(12)}, {Px(10), Px(30)}, {Px(30), Px(40)}}};
  const Symbol cases[] = {
      Oval(box).Filled(kRed),
      Oval(box).Filled(NoFill{}),
      Oval(box).Filled(kRed).Stroked(Wide(kBlue, Px(8))),
      Line({0, 0}, {Px(40), 0}).Stroked(Wide(kBlue, Px(4))).Transformed(Scaling(1.5, 1.5)),
      Shape(CompoundGeometry{nested}).Filled(kRed),
      Shape(CompoundGeometry{nested}).Filled(SolidFill{kRed, true}),
      Oval(box).Filled(kRed).Warped(bend),
      Group({Star({0, 0}, Px(20), 5, 40).Transformed(Shifting(Px(30), 0)),
             Patch(PxBox(0, -9, 9, 9), kBlue).Hidden()})
          .Filled(kRed)
          .Transformed(Turning(30)),
  };
  constexpr int kSlack = 4;  // A wide pen is hit as if its nib were square.
  for (const Symbol& symbol : cases) {
    // The points are compared with the pixels of this fitted picture, and HitAt passes no mapping
    // of its own, so the drawing has to be painted before it is probed.
    const OpenDrawing d(OnePage({symbol}));
    Canvas painted(60, 60);
    ASSERT_TRUE(d.Draw(painted, TVN_MAP_FIT_CENTER));
    const auto has_ink_near = [&](int x, int y) {
      for (int v = std::max(y - kSlack, 0); v <= std::min(y + kSlack, 59); ++v) {
        for (int u = std::max(x - kSlack, 0); u <= std::min(x + kSlack, 59); ++u)
          if (painted.At(u, v) != kWhite) return true;
      }
      return false;
    };
    int false_hits = 0, misses = 0;
    for (int y = 1; y < 59; y += 3) {
      for (int x = 1; x < 59; x += 3) {
        if (HitAt(d, x, y)) {
          // A hit is false only if no ink lies within kSlack pixels in either direction.
          false_hits += !has_ink_near(x, y);
        } else if (painted.At(x, y) != kWhite) {
          // Ink that is not hit counts as a miss only if its four neighbours are not hit either,
          // which forgives rounding of one pixel along an edge.
          misses += !HitAt(d, x - 1, y) && !HitAt(d, x + 1, y) && !HitAt(d, x, y - 1) &&
                    !HitAt(d, x, y + 1);
        }
      }
    }
    // A blank canvas would have no misses, so some ink is required as well.
    EXPECT_GT(painted.InkCount(), 100) << &symbol - cases;
    EXPECT_EQ(false_hits, 0) << &symbol - cases;
    EXPECT_EQ(misses, 0) << &symbol - cases;
  }
}

TEST(Hit, CyclesThroughTheSymbolsUnderThePoint) {
  const auto under = [](const char* name) { return Patch(PxBox(0, 0, 9, 9), kRed).Named(name); };
  const Symbol aside = Patch(PxBox(20, 0, 29, 9), kRed);
  const OpenDrawing d({.pages = {{.layers = {{{under("a")}},
                                             {{under("b"), aside, under("c"), under("H").Hidden()}},
                                             {{under("h")}, Name("hidden", false)},
                                             {{under("d")}}},
                                  .current_layer = 1}}});
  const auto cycle = [&](DWORD range) {
    const POINT point{5, 5};
    std::string seen;
    TvnSymbol* symbol = nullptr;
    for (int i = 0; i < 5; ++i) {
      // The call overwrites the range with the number of the layer it found, so the range is set
      // anew for each step.
      DWORD layer = range;
      symbol = SymbolFromPoint(d, &point, &layer, symbol);
      seen += d.NameOf(symbol) + std::to_string(layer);
    }
    return seen;
  };
  // The same two symbols report layer 1 here and layer 2 when all layers are searched.
  EXPECT_EQ(cycle(TVN_HIT_CURRENT_LAYER), "c1b1c1b1c1");
  EXPECT_EQ(cycle(TVN_HIT_ALL_LAYERS), "d4c2b2a1d4");
  const POINT nowhere{15, 5};
  DWORD layer = TVN_HIT_ALL_LAYERS;
  EXPECT_FALSE(SymbolFromPoint(d, &nowhere, &layer, nullptr));
}

// A group counts as one symbol, hit through any member; a wide line is hit within half its nib.
TEST(Hit, CyclesThroughGroupsAndWideLinesAsWholeSymbols) {
  // The two shifts cancel for the red member, which lies at 0 to 9 again and covers the point.
  const Symbol group = Group({Patch(PxBox(30, 30, 39, 39), kBlue),
                              Patch(PxBox(0, 0, 9, 9), kRed).Transformed(Shifting(Px(-2), 0))})
                           .Named("g")
                           .Transformed(Shifting(Px(2), 0));
  // The nib of 14 reaches 7 pixels either side of 11, from 4 to 18, and so covers 5 but not 20.
  // The thin line at 8 is 3 pixels away and stays out of the cycle.
  const Symbol wide = Line({0, Px(11)}, {Px(20), Px(11)}).Stroked(Wide(kBlue, Px(14))).Named("w");
  const Symbol thin = Line({0, Px(8)}, {Px(20), Px(8)}).Named("t");
  const OpenDrawing d(OnePage({Patch(PxBox(0, 0, 9, 9), kRed).Named("s"), group, thin, wide}));
  Canvas canvas(60, 60);
  ASSERT_TRUE(d.Draw(canvas));
  const POINT point{5, 5};
  std::string seen;
  TvnSymbol* symbol = nullptr;
  for (int i = 0; i < 4; ++i) {
    symbol = SymbolFromPoint(d, &point, nullptr, symbol);
    seen += d.NameOf(symbol);
  }
  EXPECT_EQ(seen, "wgsw");
  const POINT off_the_nib{5, 20};
  EXPECT_FALSE(SymbolFromPoint(d, &off_the_nib, nullptr, nullptr));
}

}  // namespace
}  // namespace tvn::test
