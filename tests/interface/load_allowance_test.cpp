// A load pays for the work that text frames make of their shapes, once for a shape that many share,
// and a frame whose work could not be paid for still shows its text.
#include <gtest/gtest.h>

#include "base/scope_guard.h"
#include "geometry/shape_record.h"
#include "geometry/transform.h"
#include "geometry/work_meter.h"
#include "interface/drawing_loader.h"
#include "render/call_work.h"
#include "render/engine_settings.h"
#include "support/host_view.h"
#include "support/scene/artwork.h"
#include "support/scene/drawing_file.h"
#include "support/scene/scene.h"

namespace tvn::test {
namespace {

using namespace scene;

constexpr int kShareKey = 1;

Paragraphs Words(int32_t height) {
  return {{.runs = {{.text = "Shared words on a shared shape", .font = {.height = height}}}}};
}

// The corners of a saw of `teeth` teeth 10 mm apart, each as tall as the saw.
std::vector<CPoint> SawPoints(int32_t height, int teeth = 30) {
  std::vector<CPoint> points;
  for (int i = 0; i <= teeth; ++i) points.push_back({Mm(10) * i, i % 2 ? height : 0});
  return points;
}

// A saw of 30 teeth: every band crosses each of its edges. At 21 m, it is some 2,000 bands tall.
Geometry TallSaw(int32_t height) { return ClosedPath(SawPoints(height)); }

// A curve whose control points lie `reach` above and below it, which flattens into very many
// points when that is far.
Geometry BentCurve(int32_t reach) {
  std::vector<CPoint> points{{0, 0}};
  for (int i = 0; i < 40; ++i) {
    points.push_back({Mm(4) * i, reach});
    points.push_back({Mm(4) * i + Mm(2), -reach});
    points.push_back({Mm(4) * (i + 1), 0});
  }
  return BezierPath(points);
}

// The points of a closed curve along `segments` bends whose control points lie `reach` above and
// below its base, back along the base to its start: a frame's shape that flattens into very many
// points when that is far.
std::vector<CPoint> BentLoopPoints(int32_t reach, int segments = 40) {
  std::vector<CPoint> points{{0, 0}};
  for (int i = 0; i < segments; ++i) {
    points.push_back({Mm(4) * i, reach});
    points.push_back({Mm(4) * i + Mm(2), -reach});
    points.push_back({Mm(4) * (i + 1), 0});
  }
  const int32_t length = Mm(4) * segments;
  points.insert(points.end(), {{length / 3 * 2, 0}, {length / 3, 0}, {0, 0}});
  return points;
}

Symbols Copies(int count, const TextArea& area, int32_t text_height = Mm(4)) {
  Symbols frames;
  for (int i = 0; i < count; ++i) frames.push_back(RichText(Words(text_height), area));
  return frames;
}

CallWork WorkOfLoading(const Symbols& symbols) {
  const TempFile file(RiffFile(OnePage(symbols)));
  TvnDrawing* const drawing = LoadDrawing(file.path());
  const CallWork work = LastCallWork();
  EXPECT_TRUE(drawing);
  FreeDrawing(drawing);
  return work;
}

// A host's load is allowed more for each byte that its readers take in, once expanded: a
// compressed file earns as much as the plain one. One whose allowance the settings fix earns
// nothing.
TEST(LoadAllowance, GrowsWithTheBytesRead) {
  // The scan of the shape is paid for, so that the load's figures are kept.
  const Symbols text = Copies(40, InShape(TallSaw(Mm(400))));
  uint64_t sizes[2] = {}, earned[2] = {};
  for (const bool compressed : {false, true}) {
    Drawing drawing = OnePage(text);
    drawing.compressed = compressed;
    const Bytes bytes = RiffFile(drawing);
    sizes[compressed] = bytes.size();
    const TempFile file(bytes);
    TvnDrawing* const loaded = LoadDrawing(file.path());
    earned[compressed] = LastCallWork().earned;
    ASSERT_TRUE(loaded);
    FreeDrawing(loaded);
  }
  EXPECT_GE(earned[0], sizes[0] / 2 * kLoadStepsPerByte);
  EXPECT_LE(earned[0], sizes[0] * kLoadStepsPerByte);
  EXPECT_LT(sizes[1] * 10, sizes[0] * 9);
  EXPECT_GE(earned[1] * 20, earned[0] * 19)
      << earned[0] << " plain, " << earned[1] << " compressed";
  const ScopedValue fixed(GetEngineSettings().load_allowance, uint64_t{1} << 30);
  EXPECT_EQ(WorkOfLoading(text).earned, 0u);
}

// The scan of a shape and the flattening of a path are paid for once, however many frames refer
// to them: each further frame adds far less than the first one's work.
TEST(LoadAllowance, SharedShapesArePaidForOnce) {
  TextArea in_shape = InShape(TallSaw(Mm(21000)));
  TextArea on_path = OnPath(BentCurve(Mm(30000)));
  TextArea in_curve = InShape(BezierPath(BentLoopPoints(Mm(16000))));
  in_shape.shape_share = on_path.shape_share = in_curve.shape_share = kShareKey;
  const struct {
    const char* name;
    TextArea area;
  } cases[] = {{"band region", in_shape}, {"path", on_path}, {"curved shape", in_curve}};
  for (const auto& [name, area] : cases) {
    constexpr int kFrames = 20;
    const uint64_t one = WorkOfLoading(Copies(1, area)).spent;
    const uint64_t many = WorkOfLoading(Copies(kFrames, area)).spent;
    EXPECT_GT(one, uint64_t{1} << 18) << name;
    EXPECT_LT(many - one, (kFrames - 1) * one / 4) << name << ": " << one << " then " << many;
  }
}

// A frame's curved shape is flattened at the load's cost: a frame in it costs a load at least about
// as much more than one in the polygon that it flattens into as flattening it does.
TEST(LoadAllowance, CurvedShapesAreFlattenedAtTheLoadsCost) {
  const std::vector<CPoint> curve = BentLoopPoints(Mm(16000));
  CShapeRecord flattened;
  flattened.SetBezier(curve, true);
  const uint64_t flattening = StepsOfFlattening({&flattened, 1});
  flattened.ToPolygon();
  std::vector<CPoint> corners = flattened.points;
  if (corners.size() > 1 && corners.back() == corners.front()) corners.pop_back();
  const uint64_t curved = WorkOfLoading(Copies(1, InShape(BezierPath(curve)))).spent;
  const uint64_t flat = WorkOfLoading(Copies(1, InShape(ClosedPath(corners)))).spent;
  EXPECT_GT(flattening, uint64_t{1} << 18);
  EXPECT_GE(curved, flat + flattening / 2) << curved << " against " << flat;
}

// A frame's shape under a curved warp is cut densely and bent at the load's cost, once for a shape
// and warp that many frames share: a frame in it costs a load about as much more than one in the
// unwarped shape as bending it does, and each further frame far less.
TEST(LoadAllowance, WarpedShapesAreBentOnceAtTheLoadsCost) {
  // Low and long, so that its scan is cheap and its bending is not.
  const std::vector<CPoint> saw = SawPoints(Mm(20), 1000);
  TextArea flat = InShape(ClosedPath(saw));
  TextArea warped = flat;
  warped.shape_warps = {Wave(flat.box, Mm(300))};
  flat.shape_share = warped.shape_share = kShareKey;

  CEnvelopeWarp wave{.across = 1, .down = 1, .bicubic = true};
  wave.control_points.assign(warped.shape_warps[0].grid.begin(), warped.shape_warps[0].grid.end());
  wave.width = flat.box.Width();
  wave.height = flat.box.Height();
  wave.left = flat.box.left;
  wave.top = flat.box.top;
  CTransform transform;
  transform.envelopes.Add(wave);
  CShapeRecord polygon;
  polygon.SetPolyline(saw, true);
  WorkMeter counting;
  polygon.ApplyTransform(transform, /*first=*/true, &counting);
  const uint64_t bending = counting.spent();
  EXPECT_GT(bending, uint64_t{1} << 20);

  constexpr int kFrames = 20;
  const uint64_t unwarped = WorkOfLoading(Copies(1, flat)).spent;
  const uint64_t one = WorkOfLoading(Copies(1, warped)).spent;
  const uint64_t many = WorkOfLoading(Copies(kFrames, warped)).spent;
  EXPECT_GE(one, unwarped + bending / 4 * 3) << one << " against " << unwarped;
  EXPECT_LT(many - one, (kFrames - 1) * bending / 2) << one << " then " << many;
}

// Under an allowance that cannot pay for the scan or the flattening, the drawing still loads, and
// each text composes, in its shape's bounds, in a curve cut into even steps or along a path cut
// into even steps, and draws.
TEST(LoadAllowance, RefusedWorkStillShowsTheText) {
  const ScopedValue allowance(GetEngineSettings().load_allowance, uint64_t{1} << 10);
  const struct {
    const char* name;
    Symbols symbols;
  } cases[] = {{"in a shape", Copies(3, InShape(TallSaw(Mm(400))), Mm(20))},
               {"on a path", Copies(3, OnPath(BentCurve(Mm(100))), Mm(10))},
               {"in a curve", Copies(3, InShape(BezierPath(BentLoopPoints(Mm(100)))), Mm(20))}};
  for (const auto& [name, symbols] : cases) {
    const TempFile file(RiffFile(OnePage(symbols)));
    TvnDrawing* const drawing = LoadDrawing(file.path());
    ASSERT_TRUE(drawing) << name;
    EXPECT_TRUE(LastCallWork().ran_short) << name;
    Canvas canvas(400, 300);
    EXPECT_TRUE(DrawView(drawing, canvas)) << name;
    EXPECT_GT(canvas.InkCount(), 200) << name;
    FreeDrawing(drawing);
  }
}

// A frame whose shape's warp cannot be bent in full still holds its text where the warp moves the
// shape: here far to the right of where it is stored.
TEST(LoadAllowance, RefusedWarpsStillMoveTheText) {
  TextArea area = InShape(TallSaw(Mm(400)));
  const CRect box = area.box;
  Warp shift{.box = box, .curved = true};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      shift.grid.push_back(
          {box.left + Mm(500) + box.Width() * column / 3, box.top + box.Height() * row / 3});
    }
  }
  area.shape_warps = {shift};
  const Symbols symbols{Box({0, 0, Mm(1000), Mm(500)}).Stroked(RGB(0, 0, 0)),
                        RichText(Words(Mm(20)), area)};
  for (const bool refused : {false, true}) {
    const ScopedValue allowance(GetEngineSettings().load_allowance,
                                refused ? uint64_t{1} << 15 : uint64_t{0});
    const TempFile file(RiffFile(OnePage(symbols)));
    TvnDrawing* const drawing = LoadDrawing(file.path());
    ASSERT_TRUE(drawing);
    EXPECT_EQ(LastCallWork().ran_short, refused);
    // The box's outline runs along the canvas's edges; the text lies within.
    Canvas canvas(400, 200);
    EXPECT_TRUE(DrawView(drawing, canvas));
    int ink[2] = {};
    for (int y = 2; y < canvas.height() - 2; ++y) {
      for (int x = 2; x < canvas.width() - 2; ++x) {
        if (canvas.At(x, y) != kWhite) ++ink[x >= canvas.width() / 2];
      }
    }
    EXPECT_EQ(ink[0], 0) << refused;
    EXPECT_GT(ink[1], 200) << refused;
    FreeDrawing(drawing);
  }
}

}  // namespace
}  // namespace tvn::test
