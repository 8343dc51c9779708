/*
 * Checks the bodies that give shapes their outline: how they are read, written, shared, measured,
 * converted and drawn. Records are built by hand in the RIFF and stream forms, and helpers turn
 * them into bodies and back into bytes. Drawing is judged in two ways: a recording device lists
 * the calls a body makes, and a canvas shows the pixels. Polygon tests rest on the zigzag points
 * and on flags given point by point, where 0x80 on the last point closes the figure.
 */
#include "model/bodies/compound_geometry.h"
#include "model/bodies/ellipse_geometry.h"
#include "model/bodies/foreign_geometry.h"
#include "model/bodies/line_geometry.h"
#include "model/bodies/poly_geometry.h"
#include "model/bodies/rect_geometry.h"
#include "model/bodies/regular_polygon_geometry.h"
#include "model/symbols/shape_symbol.h"
#include "record_bytes.h"
#include "render/context_guards.h"
#include "support/canvas.h"
#include "support/recording_device.h"

namespace tvn::test {
namespace {

using Geometry = CRefPtr<CShapeGeometry>;
using FlagBytes = std::vector<uint8_t>;

// The tag is taken off first, since the reader goes by it to know which body follows. Null stands
// for a failed read.
Geometry GeometryFromRiff(const Bytes& record) {
  RiffReader in(record);
  uint32_t tag;
  Geometry geometry;
  return in.Read(tag) && ReadShapeGeometryRiff(in, geometry) ? geometry : nullptr;
}

// The leading 0 is the object id of a body that is not shared; the code then selects the kind.
Geometry GeometryFromStream(uint8_t code, const Bytes& body) {
  StreamReader in(Bytes().Record(Bytes().I32(0).U8(code).Add(body)));
  Geometry geometry;
  return ReadShapeGeometry(in, geometry) ? geometry : nullptr;
}

// Empty when there is no body or when the body refuses to be written, so a failed read can be
// passed straight in.
std::optional<Bytes> RecordOf(const Geometry& geometry) {
  return WrittenRiff([&](CRiffArchive& out) { return geometry && geometry->WriteRiff(out); });
}

// Points run (0, 0), (10, 50), (20, 0), (30, 50) and so on: no two are equal, so a wrong index
// shows up in a comparison.
PointArray Zigzag(size_t count) {
  PointArray points;
  for (int32_t i = 0; points.size() < count; ++i) points.push_back({i * 10, i % 2 * 50});
  return points;
}

// The polygon is made open and closed only by a 0x80 among the flags, so no closing point is added
// and the point count equals the flag count.
CRefPtr<CPolyGeometry> PolyWith(const FlagBytes& flags) {
  auto poly = MakeRef<CPolyGeometry>(kPlainPoint, Zigzag(flags.size()), false);
  for (size_t i = 0; i < flags.size(); ++i) poly->SetPointFlags(i, flags[i]);
  return poly;
}

FlagBytes FlagsOf(const CPolyGeometry& poly) {
  return {poly.point_flags().begin(), poly.point_flags().end()};
}

struct Drawn {
  DeviceOp op;
  CShapeList shapes;
  friend bool operator==(const Drawn& a, const Drawn& b) {
    return a.op == b.op && std::ranges::equal(a.shapes, b.shapes);
  }
};

std::vector<Drawn> Record(const std::function<void(CRenderContext&)>& draw) {
  CRenderContext context;
  const RecordingDevice& device = RecordingDevice::AttachTo(context);
  draw(context);
  // Drawing must put back any flag it changed in the context.
  EXPECT_EQ(context.GetFlags(), DrawFlags(DrawFlag::Output));
  // The calls are copied because the context ends with this function.
  std::vector<Drawn> drawn;
  for (const DeviceCall& call : device.calls) drawn.push_back({call.op, call.shapes});
  return drawn;
}

std::vector<Drawn> Record(const Geometry& geometry) {
  return Record([&](CRenderContext& context) { EXPECT_TRUE(geometry->Draw(context, {})); });
}

CRect BoundsOf(const Geometry& geometry) {
  CRenderContext context;
  // Bounds gathered earlier must neither enter the result nor be altered by the measurement.
  context.SetAccumulatedBounds({-5, -5, 5, 5});
  const CRect bounds = geometry->GetBounds(context, BoundsMode::Visual, {});
  EXPECT_EQ(context.GetAccumulatedBounds(), (CRect{-5, -5, 5, 5}));
  return bounds;
}

TEST(GeometryBodies, EveryKindIsReadFromBothFormsAndWrittenAsStored) {
  const CRect box{10, 20, 110, 220};
  const Bytes rect = Bytes().I32(7).Rect(box);
  const Bytes arc = Bytes().Point({1, 2}).Point({3, 4}).Rect(box);
  const Bytes star = Bytes().U16(50).U16(5).Point({1, 2}).Point({30, 40});
  const Bytes ends = Bytes().Point({1, 2}).Point({3, 4});
  const Bytes no_members = Bytes().Group(0x80000046, {});
  // One body in both forms: tag and fields for RIFF, code and body for the stream. An unknown arc
  // subtype, 9, is kept and counts as open. The star stores 3 in the stream but 1 in RIFF, and has
  // 5 tips and 5 inner points, so 10 nodes. The polygon's closing point is not counted, which
  // leaves 1 node. A compound without field 115 is closed.
  const struct {
    uint32_t tag;
    Bytes fields;
    uint8_t code;
    Bytes body;
    int32_t nodes;
    bool closed;
  } cases[] = {
      {0x8000007c, Bytes().Field(117, rect), 1, rect, 8, true},
      {0x80000072, Bytes().Field(112, Bytes().I16(4).Add(arc)), 2, Bytes{4}.Add(arc), 3, true},
      {0x80000072, Bytes().Field(112, Bytes().I16(9).Add(arc)), 2, Bytes{9}.Add(arc), 2, false},
      {0x80000076, Bytes().Field(114, Bytes().I16(1).Add(star)), 3, Bytes{3}.Add(star), 10, true},
      {0x80000074, Bytes().Field(113, ends), 4, ends, 2, false},
      {0x8000007a, Bytes().Field(212, Bytes().U16(2).Add(ends)).Field(116, {1, 0x80}), 5,
       Bytes{2, 1, 0x80, 2}.Add(ends), 1, false},
      {0x80000078, no_members, 6, {1}, 0, true},
      {0x80000078, Bytes().Field(115, {0, 0}).Add(no_members), 6, {0, 0}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.code});
    const Bytes record = GeometryBytes(0, c.tag, c.fields);
    const Geometry geometry = GeometryFromRiff(record);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->kind(), GeometryKind(c.code));
    EXPECT_EQ(geometry->GetNodeCount(), c.nodes);
    EXPECT_EQ(geometry->IsClosed(), c.closed);
    // Writing a copy shows at once that the fields survive both reading and copying.
    EXPECT_EQ(RecordOf(geometry->Copy()), record);
    // The stream form must lead to the same RIFF bytes.
    EXPECT_EQ(RecordOf(GeometryFromStream(c.code, c.body)), record);
    EXPECT_FALSE(GeometryFromStream(c.code, {}));
    // Records cut at every third length, from nothing up to just short of the whole, must be
    // refused.
    for (size_t size = 0; size < record.size(); size += 3)
      EXPECT_FALSE(GeometryFromRiff(record.First(size)));
  }
}

TEST(GeometryBodies, OddRecordsGiveSoundBodies) {
  // The field needs 2 + 8 + 8 + 16 = 34 bytes. With 33 it is ignored as a whole: none of its ones
  // may reach the body, which is written with zeros.
  const Bytes short_field = Bytes().Field(112, Bytes().Repeat(33, 1));
  EXPECT_EQ(RecordOf(GeometryFromRiff(GeometryBytes(0, 0x80000072, short_field))),
            GeometryBytes(0, 0x80000072, Bytes().Field(112, Bytes().Repeat(34))));

  const Bytes two_points = Bytes().Field(212, Bytes().U16(2).Repeat(16));
  // Missing flags are filled with 0 and surplus ones dropped, so that there is one flag for each
  // point.
  for (const auto& [stored, kept] :
       {std::pair{Bytes{1}, FlagBytes{1, 0}}, {Bytes{1, 2, 3}, FlagBytes{1, 2}}}) {
    const Geometry poly =
        GeometryFromRiff(GeometryBytes(0, 0x8000007a, Bytes().Field(116, stored).Add(two_points)));
    EXPECT_EQ(FlagsOf(*poly->ToPolyGeometry()), kept);
  }
  // The record counts points in 16 bits, and 65536 is one more than fits.
  EXPECT_FALSE(RecordOf(MakeRef<CPolyGeometry>(kPlainPoint, Zigzag(65536), false)));
}

TEST(GeometryBodies, AreSharedButNeverContainThemselves) {
  const auto shape = [](const Bytes& geometry) { return SymbolBytes(0, 0x8000005c, geometry); };
  // Refers to geometry 1. It is used twice: inside that compound's own member list, and after the
  // compound is complete.
  const Bytes reference = shape(GeometryBytes(-1, 0x80000078));
  const CSymbolList shapes = SymbolsOfRecords(
      shape(GeometryBytes(1, 0x80000078, Bytes().Group(0x80000046, reference))).Add(reference));
  const auto& compound = static_cast<CCompoundGeometry&>(*shapes.front()->GetShapeGeometry());
  EXPECT_EQ(shapes.back()->GetShapeGeometry(), &compound);
  // While the compound was still being read, the reference gave nothing; otherwise the compound
  // would own itself and drawing it would never end.
  EXPECT_EQ(compound.members().front()->GetShapeGeometry(), nullptr);

  // Sharing has to survive writing too: two separate copies of the body would fail here.
  const CSymbolList again = SymbolsOfRecords(*RecordsOfSymbols(shapes));
  EXPECT_EQ(again.front()->GetShapeGeometry(), again.back()->GetShapeGeometry());
}

TEST(GeometryBodies, ServicesSupplyOtherClasses) {
  // The upper half of the service id, 0x33, is the code that the stream form stores.
  const ScopedService service(ServiceId<GeometryFactory>{0x33000a},
                              [](CDocArchive&) { return MakeRef<CLineGeometry>(); });
  EXPECT_TRUE(GeometryFromStream(0x33, Bytes().Repeat(16))->AsLine());
  // No service is registered for these codes, so a foreign body holds the place; its copy must
  // still know the code.
  for (const uint8_t code : {0x34, 101}) {
    const Geometry foreign = GeometryFromStream(code, Bytes().Repeat(6));
    ASSERT_EQ(foreign->kind(), GeometryKind::Foreign);
    EXPECT_EQ(static_cast<const CForeignGeometry&>(*foreign->Copy()).stream_code(), code);
  }
  // The RIFF form names the service by its full id after the tag.
  EXPECT_TRUE(GeometryFromRiff(GeometryBytes(0, 0x88000100, Bytes().U32(0x33000a)))->AsLine());
}

TEST(GeometryBodies, AllFormsOfAKindCoverTheSamePlace) {
  const CRect box{20, 30, 180, 130};
  const CPoint east{180, 80}, north{100, 30};
  const auto arc = [&](EllipseSubtype subtype) {
    return MakeRef<CEllipseGeometry>(box, east, north, subtype);
  };
  const CRect quarter{100, 30, 180, 80};
  // The arcs run from east to north. Counterclockwise that is the upper right quarter, and the pie
  // adds only the centre (100, 80), a corner of that quarter. Clockwise it is the other three
  // quarters, which touch all four sides of the box. Inner points of the star lie within its tips
  // and do not change the bounds.
  const std::pair<Geometry, CRect> cases[] = {
      {MakeRef<CRectGeometry>(box), box},
      {MakeRef<CRectGeometry>(box, 40), box},
      {MakeRef<CEllipseGeometry>(box), box},
      {arc(EllipseSubtype::ClockwiseArc), box},
      {arc(EllipseSubtype::Arc), quarter},
      {arc(EllipseSubtype::Chord), quarter},
      {arc(EllipseSubtype::Pie), quarter},
      {MakeRef<CRegularPolygonGeometry>(CPoint{100, 80}, north, 0, 4), {50, 30, 150, 130}},
      {MakeRef<CRegularPolygonGeometry>(CPoint{100, 80}, north, 30, 4), {50, 30, 150, 130}},
      {MakeRef<CLineGeometry>(east, north), quarter},
  };
  const auto paint = [](Canvas& canvas, auto draw) {
    const auto context = CRenderContext::CreateForDC(canvas.dc());
    context->SetFill(&EngineGreyFill());
    draw(*context);
  };
  for (const auto& [body, bounds] : cases) {
    const Geometry geometry = body;
    SCOPED_TRACE(&body - &cases[0].first);
    EXPECT_EQ(BoundsOf(geometry), bounds);
    Canvas direct(200, 150), other(200, 150);
    // The body's own drawing is the reference for the three other routes: as a polygon, as a
    // polyline record and as a Bezier record.
    paint(direct, [&](CRenderContext& context) { geometry->Draw(context, {}); });
    paint(other, [&](CRenderContext& context) { geometry->ToPolyGeometry()->Draw(context, {}); });
    EXPECT_EQ(direct.Differences(other, 2), 0);
    for (const bool to_bezier : {false, true}) {
      CShapeList shapes;
      ASSERT_TRUE(geometry->BuildShapeRecords(shapes, to_bezier, 1));
      EXPECT_EQ(shapes[0].kind, to_bezier ? ShapeKind::Bezier : ShapeKind::Polyline);
      // The canvas still holds the previous picture, which would hide missing ink.
      other.Clear();
      paint(other, [&](CRenderContext& context) { context.DrawShape(shapes); });
      EXPECT_EQ(direct.Differences(other, 2), 0);
    }

    geometry->Offset({1000, -7});
    // Undoes the offset, so a point left out by either call would shift the bounds.
    geometry->Transform(CTransform({1, 0, 0, 1, -1000, 7}));
    EXPECT_EQ(BoundsOf(geometry), bounds);
  }
}

TEST(GeometryBodies, OnlyOpenFiguresAskForLineEnds) {
  struct CountingEnds : CLineEndAttrBase {
    CountingEnds() : CLineEndAttrBase(LineEndType::Pair) {}
    std::unique_ptr<CLineEndAttrBase> Clone() const override { return nullptr; }
    bool Render(CRenderContext&, const ShapeEnds&, const CPenAttr&, bool) const override {
      // Counts the request and reports success, as the count is never 0 here.
      return ++calls;
    }
    mutable int calls = 0;
  };
  const auto arc = [](int subtype) {
    return MakeRef<CEllipseGeometry>(CRect{0, 0, 90, 90}, CPoint{90, 45}, CPoint{45, 0},
                                     EllipseSubtype(subtype));
  };
  // All five ellipse subtypes, an open polygon and a line, and a rectangle as a further closed
  // figure.
  for (const Geometry& geometry : std::vector<Geometry>{
           arc(0), arc(1), arc(2), arc(3), arc(4), PolyWith({0, 0}),
           MakeRef<CLineGeometry>(CPoint{}, CPoint{9, 9}), MakeRef<CRectGeometry>()}) {
    const CountingEnds ends;
    Record([&](CRenderContext& context) {
      const ScopedLineEnds current(context, ends);
      geometry->Draw(context, {});
    });
    // The comparison with a bool asks for exactly one request from an open figure and none from a
    // closed one.
    EXPECT_EQ(ends.calls, !geometry->IsClosed());
  }
}

TEST(GeometryBodies, ControlPointsAndRadii) {
  const CRegularPolygonGeometry star({100, 100}, {100, 49}, 50, 5);
  // The inner size is a percentage: the radius is 51, half of it 25.5, and 100 - 25.5 = 74.5 is
  // given as 74. An index out of range still gives both points here, while -1 gives none.
  EXPECT_EQ(star.GetControlPoints(9), (PointArray{{100, 49}, {100, 74}}));
  EXPECT_EQ(star.GetControlPoints(-1), PointArray{});
  EXPECT_EQ(CLineGeometry().GetControlPoints(1), PointArray{});
  // The middle of the top edge: (10 + 31) / 2 = 20.5, given as 20.
  EXPECT_EQ(CEllipseGeometry({10, 20, 31, 40}).GetControlPoints(2), (PointArray{{20, 20}}));

  CRectGeometry rounded({0, 0, 400, 200}, 40);
  // Halving only the height takes the corner radius from 40 to 20.
  rounded.Transform(CTransform({1, 0, 0, 0.5, 0, 0}));
  EXPECT_EQ(rounded.GetControlPoints(1), (PointArray{{20, 20}}));
  // A half turn has negative scales, but the radius must stay positive.
  rounded.Transform(CTransform({-1, 0, 0, -1, 0, 0}));
  EXPECT_EQ(rounded.radius(), 20);
}

TEST(PolyGeometry, PatternsSetTheFlags) {
  const CPolyGeometry cubics(kBezierControl, Zigzag(7), false);
  // An anchor and two control points repeat, and the last point, with no cubic after it, is plain.
  // Nodes are points 0, 3 and 6.
  EXPECT_EQ(FlagsOf(cubics), (FlagBytes{1, 16, 16, 1, 16, 16, 0}));
  EXPECT_EQ(cubics.GetNodeCount(), 3);
  EXPECT_EQ(FlagsOf(CPolyGeometry(kSmoothControl, Zigzag(4), false)), (FlagBytes{0, 32, 32, 0}));
  // Two points are too few for a cubic, so they stay plain, and the request to close them is
  // dropped.
  EXPECT_EQ(FlagsOf(CPolyGeometry(kBezierControl, Zigzag(2), true)), (FlagBytes{0, 0}));
  const CPolyGeometry spline(kSplinePoint, Zigzag(3), true);
  // Closing adds a fourth point equal to the first, flagged 3 with 0x80; the count of control
  // points leaves it out.
  EXPECT_EQ(FlagsOf(spline), (FlagBytes{3, 3, 3, 0x83}));
  EXPECT_EQ(spline.points().back(), spline.points().front());
  EXPECT_EQ(spline.GetControlPointCount(), 3);
  // Four cubics, one for each quarter: 4 * 3 points and the closing one make 13.
  EXPECT_EQ(FlagsOf(*CEllipseGeometry({0, 0, 900, 900}).ToPolyGeometry()),
            (FlagBytes{2, 16, 16, 2, 16, 16, 2, 16, 16, 2, 16, 16, 0x82}));
}

TEST(PolyGeometry, DrawsItsRuns) {
  using enum ShapeKind;
  // Both ends are included, and a run usually starts on the point where the one before it ended.
  struct Run {
    ShapeKind kind;
    size_t first, last;
    CurveMode mode = CurveMode::ReachBothEnds;
  };
  const FlagBytes forty_cubics = FlagsOf(CPolyGeometry(kBezierControl, Zigzag(121), false));
  // Flags 0, 1 and 2 all make straight corners. The 40 cubics are split after 28 of them, at point
  // 84, which both calls share. Where the last cubic lacks its end point, as in 1, 16, 16 at the
  // end, the rest is drawn as straight lines. A single point draws nothing.
  const std::pair<FlagBytes, std::vector<Run>> cases[] = {
      {{0}, {}},
      {{0, 1, 2, 0x80}, {{Polyline, 0, 3}}},
      {{0, 0, 1, 16, 16, 0x80}, {{Polyline, 0, 2}, {Bezier, 2, 5}}},
      {forty_cubics, {{Bezier, 0, 84}, {Bezier, 84, 120}}},
      {{1, 16, 16, 1, 16, 16}, {{Bezier, 0, 3}, {Polyline, 3, 5}}},
      {{0, 32, 32, 0, 0}, {{SmoothCurve, 0, 3}, {Polyline, 3, 4}}},
      {{0, 3, 3, 0, 3, 0}, {{BSpline, 0, 3}, {BSpline, 3, 5}}},
      // A curve does not begin on the anchor of a cubic.
      {{1, 16, 16, 1, 32, 32, 32, 0}, {{Bezier, 0, 3}, {SmoothCurve, 4, 7}}},
      // These cubics end inside a curve, which then takes in the points before it.
      {{1, 16, 32, 32, 32, 0}, {{Bezier, 0, 3}, {SmoothCurve, 1, 5, CurveMode::ReachEnd}}},
      {{1, 16, 0, 3, 3, 0}, {{Bezier, 0, 3}, {BSpline, 2, 5}}},
      {{1, 16, 3, 3, 3, 0}, {{Bezier, 0, 3}, {BSpline, 2, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    const PointArray points = Zigzag(c.first.size());
    // Several runs are joined into one path, and the path is then what gets closed; a lone
    // polyline is closed by its own call.
    const bool closed = c.first.back() & 0x80, in_path = c.second.size() > 1;
    // The expected calls are made on the same kind of recorder, so any rework by the context
    // affects both sides alike.
    const auto expected = Record([&](CRenderContext& context) {
      // Bit 1 is set for a closed path only.
      if (in_path) context.BeginPath(Flags<PathFlag>::FromBits(closed ? 3 : 2));
      for (const Run& run : c.second) {
        const auto part = PointSpan(points).subspan(run.first, run.last - run.first + 1);
        if (run.kind == Polyline) context.DrawPolyline(part, closed && !in_path);
        if (run.kind == Bezier) context.DrawBezier(part, false);
        if (run.kind == SmoothCurve) context.DrawSmoothCurve(part, false, run.mode);
        if (run.kind == BSpline) context.DrawBSpline(part, false, run.mode);
      }
      if (in_path) context.EndPath();
    });
    EXPECT_TRUE(Record(PolyWith(c.first)) == expected);
  }
  EXPECT_EQ(BoundsOf(PolyWith({0})), kEmptyRect);
}

TEST(PolyGeometry, AnyFlagsAreSafe) {
  const uint8_t values[] = {0, 3, 0x10, 0x20, 0x81};
  // There are 5 to the power of 4 = 625 ways to flag four points, and the digits of the number in
  // base 5 pick them: 7 gives 0x10, 3, 0, 0.
  for (int number = 0; number < 625; ++number) {
    FlagBytes flags;
    for (int rest = number; flags.size() < 4; rest /= 5) flags.push_back(values[rest % 5]);
    const auto poly = PolyWith(flags);
    EXPECT_TRUE(BoundsOf(poly).IsValid()) << number;
    CShapeList shapes;
    // Odd numbers ask for Bezier records and even ones for polylines.
    EXPECT_TRUE(poly->BuildShapeRecords(shapes, number % 2, 1)) << number;
  }
}

TEST(PolyGeometry, BecomesOneShapeRecord) {
  const auto poly = PolyWith({0, 1, 16, 16, 0x80});
  CShapeList shapes;
  // A polygon without points has nothing to build and must say so.
  EXPECT_FALSE(CPolyGeometry().BuildShapeRecords(shapes, false, 1));
  // The second call appends to the list: the polyline is record 0 and the Bezier record 1.
  ASSERT_TRUE(poly->BuildShapeRecords(shapes, false, 1) &&
              poly->BuildShapeRecords(shapes, true, 1));
  const PointArray& polygon = shapes[0].points;
  EXPECT_TRUE(shapes[0].closed);
  // The corner (10, 50) comes twice, as the end of the straight line and as the start of the
  // flattened curve.
  EXPECT_EQ(PointArray(polygon.begin(), polygon.begin() + 3),
            (PointArray{{0, 0}, {10, 50}, {10, 50}}));
  EXPECT_EQ(polygon.back(), polygon.front());
  // The straight line becomes a cubic with control points at its thirds, rounded down: 10 / 3 = 3
  // and 50 / 3 = 16, then 6 and 33. The final (0, 0) closes the figure.
  EXPECT_EQ(shapes[1].points,
            (PointArray{{0, 0}, {3, 16}, {6, 33}, {10, 50}, {20, 0}, {30, 50}, {40, 0}, {0, 0}}));
}

TEST(CompoundGeometry, MembersMakeOnePathAndCopiesMoveAlone) {
  const auto square = [](const CRect& rect) {
    return MakeRef<CShapeSymbol>(MakeRef<CRectGeometry>(rect));
  };
  const auto ring = MakeRef<CCompoundGeometry>(
      true, CSymbolList{square({10, 10, 90, 90}), square({0, 0, 20, 20})});
  // The inner square now covers 40 to 60. Hidden and filled black, it must still cut its hole,
  // since a member lends the path only its outline.
  ring->members().back()->Move({40, 40});
  ring->members().back()->SetVisible(false);
  ring->members().back()->SetFill(&EngineBlackFill());

  const Geometry copy = ring->Copy();
  copy->Offset({5, 0});
  copy->Transform(CTransform({2, 0, 0, 1, 0, 0}));
  // The outer square's 10 to 90 moves to 15 to 95 and doubles to 30 to 190.
  EXPECT_EQ(BoundsOf(copy), (CRect{30, 10, 190, 90}));
  EXPECT_EQ(copy->GetNodeCount(), 8);

  Canvas canvas(100, 100);
  const auto context = CRenderContext::CreateForDC(canvas.dc());
  context->SetFill(&EngineGreyFill());
  // Drawn after the copy was changed: had the copy shared its members, the ring would have moved
  // as well.
  EXPECT_TRUE(ring->Draw(*context, {}));
  EXPECT_EQ(canvas.At(20, 50), RGB(128, 128, 128));
  // The middle lies inside both squares and stays empty, so neither the grey fill nor the member's
  // black one reaches it.
  EXPECT_EQ(canvas.At(50, 50), kWhite);

  CShapeList shapes;
  ASSERT_TRUE(ring->BuildShapeRecords(shapes, false, 1));
  ASSERT_EQ(shapes.size(), 2u);
  // Members give one record each, in their order, and the inner square is still at its old place.
  EXPECT_EQ(CSingleShapeList(shapes[1]).Bounds(), (CRect{40, 40, 60, 60}));
}

}  // namespace
}  // namespace tvn::test
