// What a drawing earns of its allowance of work comes from what its file stores.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/scope_guard.h"
#include "model/bodies/poly_geometry.h"
#include "model/bodies/regular_polygon_geometry.h"
#include "model/symbols/group_symbol.h"
#include "model/symbols/shape_symbol.h"
#include "render/attributes/solid_fill.h"
#include "render/engine.h"
#include "render/engine_settings.h"
#include "support/host_view.h"
#include "support/scene/drawing_file.h"
#include "support/scene/scene.h"

namespace tvn::test {
namespace {

constexpr int kPolygonPoints = 200;

std::vector<CPoint> Round(CPoint center, int32_t radius) {
  std::vector<CPoint> points;
  for (int i = 0; i < kPolygonPoints; ++i) {
    const double angle = 2 * std::numbers::pi * i / kPolygonPoints;
    points.push_back(center + CPoint{static_cast<int32_t>(radius * std::cos(angle)),
                                     static_cast<int32_t>(radius * std::sin(angle))});
  }
  return points;
}

CRefPtr<CSymbol> ShapeOf(CRefPtr<CShapeGeometry> body, CPoint offset = {}) {
  const auto shape = MakeRef<CShapeSymbol>(std::move(body));
  const CSolidFill red(EngineColorRed);
  shape->SetFill(&red);
  shape->Move(offset);
  return shape;
}

CRefPtr<CShapeGeometry> Polygon() {
  return MakeRef<CPolyGeometry>(kPlainPoint, Round({0, 0}, 500), /*close=*/true);
}

// Each earns from an allowance that starts empty, which nothing fills up to its capacity.
uint64_t Earned(const std::vector<CRefPtr<CSymbol>>& symbols) {
  const EngineUseCounter engine;
  const Canvas canvas(200, 200);
  const auto context = CRenderContext::CreateForDC(canvas.dc());
  context->SetDeviceMatrix({0.01, 0, 0, 0.01, 100, 100});
  context->work_meter() = WorkMeter(uint64_t{1} << 40);
  context->work_meter().SetRemaining(0);
  for (const CRefPtr<CSymbol>& symbol : symbols) EXPECT_TRUE(symbol->Draw(*context, {}));
  return context->work_meter().earned();
}

// A body earns once for itself and for each point that it stores, however many shapes refer to
// it; the tips of a star are made from a count, and earn nothing.
TEST(Income, EachStoredBodyEarnsOnceForWhatItStores) {
  constexpr uint64_t kPolygonIncome =
      WorkMeter::kIncomePerShape + kPolygonPoints * WorkMeter::kIncomePerPoint;
  const CRefPtr<CShapeGeometry> shared = Polygon();
  std::vector<CRefPtr<CSymbol>> references, copies;
  for (int i = 0; i < 2000; ++i) references.push_back(ShapeOf(shared, {i % 50, i / 50}));
  for (int i = 0; i < 20; ++i) copies.push_back(ShapeOf(Polygon(), {i, 0}));
  CSymbolList members;
  for (int i = 0; i < 100; ++i) members.AddTail(ShapeOf(shared, {0, i}));
  // A centre, a corner, and the numbers of tips and of the inner radius.
  const auto star = MakeRef<CRegularPolygonGeometry>(CPoint{0, 0}, CPoint{0, 5000}, 40, 1000);

  const struct {
    const char* name;
    std::vector<CRefPtr<CSymbol>> symbols;
    uint64_t income;
  } cases[] = {
      {"references", references, kPolygonIncome},
      {"copies", copies, 20 * kPolygonIncome},
      {"group and its members", {MakeRef<CGroupSymbol>(members), ShapeOf(shared)}, kPolygonIncome},
      {"star", {ShapeOf(star)}, WorkMeter::kIncomePerShape + 2 * WorkMeter::kIncomePerPoint},
  };
  for (const auto& [name, symbols, income] : cases) EXPECT_EQ(Earned(symbols), income) << name;
}

// What is drawn within a part of the allowance, as a measurement or a tile's cell is, earns
// nothing: its bodies earn once in the call, where the drawing itself draws them, and a part of its
// own record of them would let each earn again in every part.
TEST(Income, NothingDrawnWithinAPartEarns) {
  constexpr uint64_t kPolygonIncome =
      WorkMeter::kIncomePerShape + kPolygonPoints * WorkMeter::kIncomePerPoint;
  constexpr int kCopies = 20;
  std::vector<CRefPtr<CSymbol>> copies;
  for (int i = 0; i < kCopies; ++i) copies.push_back(ShapeOf(Polygon(), {i, 0}));
  const EngineUseCounter engine;
  const Canvas canvas(200, 200);
  const auto context = CRenderContext::CreateForDC(canvas.dc());
  context->SetDeviceMatrix({0.01, 0, 0, 0.01, 100, 100});
  WorkMeter& meter = context->work_meter();
  meter = WorkMeter(uint64_t{1} << 40);
  meter.SetRemaining(uint64_t{1} << 39);
  {
    const ScopedWorkPart part(meter, &meter, uint64_t{1} << 30);
    for (const CRefPtr<CSymbol>& symbol : copies) EXPECT_TRUE(symbol->Draw(*context, {}));
  }
  EXPECT_EQ(meter.earned(), 0u);
  for (const CRefPtr<CSymbol>& symbol : copies) EXPECT_TRUE(symbol->Draw(*context, {}));
  EXPECT_EQ(meter.earned(), kCopies * kPolygonIncome);
}

// A meter alone earns once for a body, however often it draws it. Meters that take turns, as calls
// that run side by side do, earn for it at least once and at most twice each.
TEST(Income, MetersThatTakeTurnsEarnAtMostTwiceForABody) {
  constexpr int kBodies = 4;
  std::vector<CRefPtr<CShapeGeometry>> bodies;
  for (int i = 0; i < kBodies; ++i) bodies.push_back(Polygon());
  const auto meter = [] {
    WorkMeter meter(uint64_t{1} << 40);
    meter.SetRemaining(0);
    return meter;
  };
  const auto draw = [&](WorkMeter& meter) {
    for (const CRefPtr<CShapeGeometry>& body : bodies) meter.EarnForBody(body.GetPtr(), 0);
    return meter.earned() / WorkMeter::kIncomePerShape;
  };
  WorkMeter alone = meter();
  for (int pass = 0; pass < 5; ++pass) EXPECT_EQ(draw(alone), uint64_t{kBodies});
  // A copy is the same meter.
  WorkMeter copy = alone;
  EXPECT_EQ(draw(copy), uint64_t{kBodies});

  WorkMeter first = meter(), second = meter();
  for (int pass = 0; pass < 5; ++pass) {
    draw(first);
    draw(second);
  }
  for (const WorkMeter* taking_turns : {&first, &second}) {
    const uint64_t earned = taking_turns->earned() / WorkMeter::kIncomePerShape;
    EXPECT_GE(earned, uint64_t{kBodies});
    EXPECT_LE(earned, uint64_t{2 * kBodies});
  }
}

// Two thousand shapes that share one body of 200 points draw as they do without an allowance.
TEST(Income, ManyShapesSharingOneBodyDrawWhole) {
  using namespace scene;
  Symbols symbols;
  for (int i = 0; i < 2000; ++i) {
    symbols.push_back(Shape(ClosedPath(Round({0, 0}, Mm(1.5))), /*share=*/1)
                          .Filled(kRed)
                          .Stroked(kBlue)
                          .Transformed(Shifting(Mm(4) * (i % 50), Mm(4) * (i / 50))));
  }
  const TempFile file(RiffFile(OnePage(symbols)));
  TvnDrawing* const drawing = LoadDrawing(file.path());
  ASSERT_TRUE(drawing);
  Canvas metered(800, 600);
  EXPECT_TRUE(DrawView(drawing, metered));
  Canvas unlimited(800, 600);
  {
    const ScopedValue allowance(GetEngineSettings().work_allowance, uint64_t{1} << 62);
    EXPECT_TRUE(DrawView(drawing, unlimited));
  }
  FreeDrawing(drawing);
  EXPECT_GT(metered.InkCount(), 800 * 600 / 4);
  EXPECT_EQ(metered.Differences(unlimited), 0);
}

}  // namespace
}  // namespace tvn::test
