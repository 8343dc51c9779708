// A hit test pays for the outlines that it makes from what the symbols store, so that a file of
// many copies of a heavy shape cannot multiply its work, and sound shapes are hit exactly.
#include <gtest/gtest.h>

#include <functional>

#include "input_files.h"
#include "interface/export_call.h"
#include "interface/hit_test.h"
#include "render/call_work.h"
#include "render/engine_settings.h"
#include "support/counted_work.h"
#include "support/host_view.h"
#include "support/scene/artwork.h"
#include "support/scene/drawing_file.h"
#include "support/scene/scene.h"

namespace tvn::test {
namespace {

using namespace scene;

constexpr POINT kMiddle{400, 300};

// Open, and mapped as if drawn fitted into 800 by 600, which sets the view that hit tests map
// points by.
class ShownDrawing {
 public:
  explicit ShownDrawing(const Bytes& file) : file_(file), drawing_(LoadDrawing(file_.path())) {
    const Canvas canvas(800, 600);
    const RECT all{0, 0, canvas.width(), canvas.height()};
    if (drawing_)
      DrawPage(drawing_, canvas.dc(), &all, nullptr, 0, TVN_DRAW_MAP_ONLY, TVN_MAP_FIT_CENTER, 100);
  }
  ~ShownDrawing() { FreeDrawing(drawing_); }
  explicit operator bool() const { return drawing_ != nullptr; }
  TvnDrawing* handle() const { return drawing_; }

  // What the hit test at the point finds with `meter` as its allowance, which it leaves there.
  const CSymbol* HitAt(CPoint point, WorkMeter& meter) const {
    CRenderContext& context = *ViewOf(drawing_)->context;
    context.work_meter() = meter;
    const auto hit = FindSymbolAt(context, *GetCurrentPageObject(drawing_), true, point, nullptr);
    meter = context.work_meter();
    return hit ? hit->symbol : nullptr;
  }

 private:
  TempFile file_;
  TvnDrawing* drawing_;
};

// An outline of twice as many points as tips, whose middle, far inside its bounds, holds no ink.
Symbol HollowStar(int tips) {
  return Star({0, 0}, Mm(50), tips, 40).Filled(NoFill{}).Stroked(kBlack);
}

TEST(HitAllowance, ManyCopiesOfAHeavyShapeAreTestedWithinOneAllowance) {
  // Each copy asks for more than a sixth of the allowance.
  constexpr int kCopies = 20;
  const Bytes kept = scene::LoadFile("kept/riff/group-of-a-star-under-a-nib-wider-than-the-view");
  Bytes copies;
  for (int i = 0; i < kCopies; ++i) copies.Add(kept);
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"groups whose nib reaches the point", RiffInputFile(copies)},
      {"stars that the point misses", RiffFile(OnePage(Symbols(kCopies, HollowStar(60'000))))},
  };
  constexpr uint64_t kAllowance = uint64_t{1} << 24;
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    const ShownDrawing drawing(file);
    ASSERT_TRUE(drawing);
    WorkMeter meter(kAllowance);
    // The allowance ran out before the copies did: the shape that it could not test counts as hit
    // where its bounds are.
    EXPECT_TRUE(drawing.HitAt(FromHost(kMiddle), meter));
    EXPECT_TRUE(meter.ran_short());
    EXPECT_LE(meter.spent(), kAllowance);
  }
}

// The bounds that a hit test measures are parts of its own allowance, not beside it: hollow stars
// that the point misses under a group of warped ovals, whose bounds are measured before its
// members are tested, ask for more than the allowance twice over.
TEST(HitAllowance, TheBoundsThatAHitTestMeasuresArePaidFromItsAllowance) {
  ASSERT_TRUE(CDrawingLibApp::Start());  // Which reads the settings.
  constexpr uint64_t kAllowance = uint64_t{1} << 22;
  Symbols ovals;
  for (int i = 0; i < 4000; ++i) {
    ovals.push_back(
        Oval({0, 0, Mm(2), Mm(2)})
            .Filled(kRed)
            .Warped(Wave({0, 0, Mm(2), Mm(2)}, Mm(1)))
            .Transformed(Shifting(Mm(2) * (i % 50) - Mm(50), Mm(2) * (i / 50) - Mm(50))));
  }
  Symbols symbols(20, HollowStar(60'000));
  symbols.push_back(Group(ovals));
  const Bytes bytes = RiffFile(OnePage(symbols));
  // Measured within the allowance, the bounds run short and are not kept: the hit test measures
  // them again.
  const ScopedValue allowance(GetEngineSettings().work_allowance, kAllowance);
  // The sum is asserted on here, rather than the process failing.
  const ScopedValue quiet(GetEngineSettings().fail_on_overspend, false);
  const ShownDrawing drawing(bytes);
  ASSERT_TRUE(drawing);
  DWORD layer = TVN_HIT_ALL_LAYERS;
  const CallWork work =
      WorkOf([&] { SymbolFromPoint(drawing.handle(), &kMiddle, &layer, nullptr); });
  EXPECT_TRUE(work.ran_short);
  ExpectWithinTheBound(work, kAllowance, bytes.size());
}

// With the allowance of a host's hit test, every hit is that of a test without an allowance.
TEST(HitAllowance, SoundShapesAreHitAsWithoutAnAllowance) {
  Symbols many;
  for (int i = 0; i < 2000; ++i) {
    many.push_back(Oval({0, 0, Mm(3), Mm(3)})
                       .Filled(kRed)
                       .Stroked(Wide(kBlue, Mm(0.5)))
                       .Transformed(Shifting(Mm(4) * (i % 50), Mm(4) * (i / 50))));
  }
  const Symbol sound[] = {
      HollowStar(20'000),
      Star({0, 0}, Mm(50), 20'000, 40).Filled(kRed).Stroked(Wide(kBlue, Mm(2))),
      Group(many),
  };
  for (const Symbol& symbol : sound) {
    SCOPED_TRACE(&symbol - sound);
    const ShownDrawing drawing(RiffFile(OnePage({symbol})));
    ASSERT_TRUE(drawing);
    int hits = 0;
    for (int32_t y = 5; y < 600; y += 83) {
      for (int32_t x = 5; x < 800; x += 97) {
        WorkMeter allowance = WorkMeter::ForMeasuring(), unlimited;
        const CSymbol* hit = drawing.HitAt({x, y}, allowance);
        EXPECT_EQ(hit, drawing.HitAt({x, y}, unlimited)) << x << ", " << y;
        EXPECT_FALSE(allowance.ran_short());
        hits += hit != nullptr;
      }
    }
    EXPECT_GT(hits, 5);
  }
}

}  // namespace
}  // namespace tvn::test
