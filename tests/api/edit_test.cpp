// Reading and changing one symbol.
#include "api/host.h"

namespace tvn::test {
namespace {

Symbol Bar() { return Patch(PxBox(20, 20, 40, 30), kRed).Named("bar"); }

TEST(Edit, NamesAndProperties) {
  const OpenDrawing d(OnePage({Bar().With({"owner", "me"})}));
  TvnSymbol* bar = d.Find("bar");
  // Gives the buffer's text, with "!" before it when the call fails. A size of 2 leaves room for
  // one letter and the terminator. A failed search empties the buffer unless the size is 0, and a
  // size of -1 finds the property but writes nothing.
  const auto property = [&](const char* name, int size = 16) {
    char text[16] = "untouched";
    const bool found = GetProperty(d, bar, name, text, size);
    return (found ? "" : "!") + std::string(text);
  };
  EXPECT_EQ(property("owner"), "me");
  EXPECT_EQ(property("owner", 2), "m");
  EXPECT_EQ(property("Owner"), "!");
  EXPECT_EQ(property("Owner", 0), "!untouched");
  EXPECT_EQ(property("owner", -1), "untouched");
  // Setting "name" succeeds but the symbol's name stays "bar"; setting "Name" does change it, to
  // four letters.
  EXPECT_TRUE(SetProperty(d, bar, "name", "other"));
  EXPECT_EQ(property("name"), "bar");
  EXPECT_TRUE(SetProperty(d, bar, "Name", "rail"));
  EXPECT_EQ(GetSymbolNameLength(d, bar), 4);
  EXPECT_TRUE(SetProperty(d, bar, "owner", "") && SetSymbolName(d, bar, nullptr));
  // An empty value is still a property, of length 0, whereas the name that was taken away gives
  // -1.
  EXPECT_EQ(GetPropertyLength(d, bar, "owner"), 0);
  EXPECT_EQ(GetPropertyLength(d, bar, "NAME"), -1);
}

TEST(Edit, EveryIdRoundTrips) {
  const OpenDrawing d(OnePage({Bar()}));
  TvnSymbol* bar = d.Find("bar");
  DWORD read = 1;
  // Without an ID the call fails and sets the result to 0. As 0 is also a valid ID, only the
  // return value tells the two apart.
  EXPECT_FALSE(GetSymbolID(d, bar, &read) || read);
  for (const DWORD id : {0u, 42u, 0x7fffffffu, 0x80000000u, 0x80000001u, 0xffffffffu}) {
    EXPECT_TRUE(SetSymbolID(d, bar, id) && GetSymbolID(d, bar, &read));
    EXPECT_EQ(read, id);
    EXPECT_EQ(SymbolFromID(d, id), bar);
  }
  // The last ID, 0xffffffff, is held as the signed number -1, two characters long.
  EXPECT_EQ(GetPropertyLength(d, bar, "symbol_id"), 2);
}

TEST(Edit, FillsAndLineColours) {
  const GradientFill gradient{kGreen, kBlue, GradientFill::kRadial, 450, {20, 70}};
  const OpenDrawing d(OnePage({Bar().Filled(gradient).Stroked(Wide(kBlack, Px(4)))}));
  TvnSymbol* bar = d.Find("bar");
  GradientSymbolFillInfo info{.reserved1 = 5};
  COLORREF color = 0;
  DWORD type = 0;
  EXPECT_FALSE(GetSolidSymbolFill(d, bar, &color));
  ASSERT_TRUE(GetGradientSymbolFill(d, bar, &info));
  EXPECT_EQ(std::tuple(info.start_color, info.end_color, info.reserved1, info.angle,
                       info.center_x_percent, info.center_y_percent),
            std::tuple(kGreen, kBlue, 5u, 450, 20, 70));

  // Setting the gradient leaves the bar with a solid fill in the start colour, which is why
  // GetSolidSymbolFill now succeeds.
  EXPECT_TRUE(SetGradientSymbolFill(d, bar, &info, FALSE) && GetSolidSymbolFill(d, bar, &color));
  EXPECT_EQ(color, kGreen);
  // The top byte is not part of the colour and is dropped.
  EXPECT_TRUE(SetSymbolLineColor(d, bar, kBlue | 0x02000000, FALSE) &&
              GetSymbolLineColor(d, bar, &color));
  EXPECT_EQ(color, kBlue);
  Canvas canvas(60, 60);
  d.Draw(canvas);
  EXPECT_EQ(canvas.At(30, 25), kGreen);
  // The line is 4 pixels wide and centred on the edge at row 20, so row 19 belongs to it.
  EXPECT_EQ(canvas.At(30, 19), kBlue);
  EXPECT_TRUE(SetInvisibleSymbolFill(d, bar, FALSE) && GetSymbolFillType(d, bar, &type));
  EXPECT_EQ(type, DWORD{TVN_FILL_INVISIBLE});
}

TEST(Edit, AGroupsColourWinsOnlyWhenImposedAndAPictureTakesNone) {
  const Image image{1, 1, {kBlue}};
  const OpenDrawing d(
      OnePage({Group({Bar()}).Named("group"), Bitmap(image, PxBox(0, 0, 9, 9)).Named("bitmap")}));
  Canvas canvas(60, 60);
  for (const BOOL impose : {FALSE, TRUE}) {
    EXPECT_TRUE(SetSolidSymbolFill(d, d.Find("group"), kGreen, impose) && d.Draw(canvas));
    EXPECT_EQ(canvas.At(30, 25), impose ? kGreen : kRed);
  }
  EXPECT_FALSE(SetSymbolLineColor(d, d.Find("group"), kGreen, FALSE));
  EXPECT_FALSE(SetSolidSymbolFill(d, d.Find("bitmap"), kGreen, FALSE));
}

TEST(Edit, TransformsAreGivenInTheViewsPixels) {
  using Change = std::function<BOOL(TvnDrawing*, TvnSymbol*)>;
  static constexpr POINT kCorner{40, 40}, kShift{10, -20};
  static constexpr TvnTransform kHalf{0.5, 0, 0, 0.5, 6, 8};
  // Seen at 200 percent the bar is 40, 40, 80, 60. Angles are in tenths of a degree, and 900 turns
  // it counterclockwise. The shear takes the angle in radians as its factor: 573 is about 1, so
  // the lower edge, 20 below the corner, moves 20 to the left, where the tangent would give 31.
  // kHalf maps the corner to 0.5 * 40 + 6 = 26 across and 0.5 * 40 + 8 = 28 down.
  const std::pair<Change, CRect> cases[] = {
      {[](auto d, auto s) { return MoveSymbol(d, s, &kShift); }, {50, 20, 90, 40}},
      {[](auto d, auto s) { return RotateSymbol(d, s, 900, &kCorner); }, {40, 0, 60, 40}},
      {[](auto d, auto s) { return ScaleSymbol(d, s, &kCorner, 0.5, 2); }, {40, 40, 60, 80}},
      {[](auto d, auto s) { return ShearSymbol(d, s, 573, &kCorner, TRUE); }, {20, 40, 80, 60}},
      {[](auto d, auto s) { return SetTransform(d, s, &kHalf); }, {26, 28, 46, 38}},
  };
  for (const auto& [change, expected] : cases) {
    const OpenDrawing d(OnePage({Bar()}));
    TvnSymbol* bar = d.Find("bar");
    Canvas canvas(100, 100);
    // Sets the view to 200 percent without drawing; the change that follows is measured in that
    // view's pixels.
    d.Draw(canvas, TVN_MAP_PERCENT, TVN_DRAW_MAP_ONLY, 200);
    TvnTransform transform;
    // Writing back the transform just read must change nothing, so SetTransform replaces the
    // symbol's transform rather than adding to it.
    ASSERT_TRUE(change(d, bar) && GetTransform(d, bar, &transform) &&
                SetTransform(d, bar, &transform) && d.Draw(canvas, TVN_MAP_VIEW));
    EXPECT_TRUE(IsNear(canvas.InkBounds(), expected));
    EXPECT_TRUE(IsNear(d.RectOf(bar), expected));
  }
}

TEST(Edit, AMovedMemberIsDrawnAndHitAtItsNewPlace) {
  const OpenDrawing d(OnePage({Group({Group({Bar()})}).Named("outer")}));
  Canvas canvas(100, 100);
  d.Draw(canvas);
  std::vector<TvnSymbol*> chain{d.Find("outer")};
  // Goes down from the outer group to the inner one and then to the bar. The handle is read from
  // the vector before the call, so the vector may grow while Collect appends to it.
  for (int i = 0; i < 2; ++i) EnumGroupedSymbol(d, chain.back(), OpenDrawing::Collect, &chain, 0);
  const POINT shift{50, 50}, inside{80, 75};
  ASSERT_TRUE(MoveSymbol(d, chain.back(), &shift) && d.Draw(canvas));
  EXPECT_TRUE(IsNear(canvas.InkBounds(), {70, 70, 90, 80}));
  // The hit is reported as the outermost group, not as the bar that was moved.
  EXPECT_EQ(SymbolFromPoint(d, &inside, nullptr, nullptr), chain[0]);
}

TEST(Edit, TextIsReadAndReplaced) {
  const Paragraphs words{{.runs = {{"Hi", {Px(20)}}}}};
  const Drawing drawing = OnePage({
      Group({RichText(words, AtAnchor({Px(5), Px(30)}))}).Named("group"),
      Label("plain", {Px(5), Px(5)}).Named("label"),
  });
  for (const FileForm form : kFileForms) {
    const OpenDrawing d(drawing, form);
    std::vector<TvnSymbol*> members;
    ASSERT_TRUE(EnumGroupedSymbol(d, d.Find("group"), OpenDrawing::Collect, &members, 0));
    char text[16];
    EXPECT_TRUE(GetSymbolText(nullptr, d.Find("label"), text, 4));
    EXPECT_STREQ(text, "pla");
    // A group has no text of its own: the call fails and empties the buffer, and the length is -1,
    // not 0.
    EXPECT_FALSE(GetSymbolText(nullptr, d.Find("group"), text, sizeof text) || text[0]);
    EXPECT_EQ(GetSymbolTextLength(nullptr, d.Find("group")), -1);
    EXPECT_FALSE(SetSymbolText(nullptr, members[0], nullptr));

    Canvas canvas(200, 70);
    d.Draw(canvas);
    const int right = canvas.InkBounds().right;
    EXPECT_TRUE(SetSymbolText(nullptr, members[0], "Hello, world") && d.Draw(canvas));
    EXPECT_EQ(GetSymbolTextLength(nullptr, members[0]), 12);
    EXPECT_GT(canvas.InkBounds().right, right + 30);
    // The group's box has to grow with its member's new text.
    EXPECT_GE(d.RectOf(d.Find("group")).right, canvas.InkBounds().right);
  }
}

// Calls the export with all arguments zero, then with only the leading handles given.
template <class Result, class... Rest>
void ExpectFailure(Result(WINAPI* function)(TvnDrawing*, Rest...), int failure, const char* name,
                   TvnDrawing* drawing = nullptr, TvnSymbol* symbol = nullptr) {
  // Passes the given symbol where the export takes one and zero everywhere else, so pointers to
  // results are null in both calls.
  [[maybe_unused]] const auto argument = [&]<class T>(T zero) {
    if constexpr (std::is_same_v<T, TvnSymbol*>) return symbol;
    return zero;
  };
  // The cast lets exports that return a BOOL, a number or a handle share one comparison.
  EXPECT_EQ((intptr_t)function(nullptr, Rest{}...), failure) << name;
  EXPECT_EQ((intptr_t)function(drawing, argument(Rest{})...), failure) << name;
}

TEST(Edit, NullArgumentsFail) {
  const OpenDrawing d(OnePage({Bar().WithId(1)}));
// FAILS passes a null drawing in both calls. NEEDS_POINTERS passes a real drawing and symbol in
// the second, so that only the other arguments are missing. The counts fail with -1, as 0 is a
// valid count.
#define FAILS(f, failure) ExpectFailure(f, failure, #f)
#define NEEDS_POINTERS(f) ExpectFailure(f, 0, #f, d, d.Find("bar"))
  // clang-format off
  FAILS(GetNumberOfPages, -1); FAILS(GetNumberOfLayers, -1); FAILS(GetCurrentPage, -1);
  FAILS(GetCurrentLayer, -1); FAILS(GetLayerSymbolCount, -1); FAILS(GetPageSymbolCount, -1);
  FAILS(GetDrawingSymbolCount, -1); FAILS(GetGroupedSymbolCount, -1); FAILS(GetPropertyLength, -1);
  FAILS(SetAllLayerVisibleFlags, 0); FAILS(SetAllSymbolVisibleFlags, 0); FAILS(SetPageColor, 0);
  FAILS(DrawPageAsMetafile, 0); FAILS(StepSymbolUp, 0); FAILS(ReplaceSymbol, 0);
  FAILS(InsertSymbol, 0); FAILS(GetDrawingVersion, 0); FAILS(GetCurrentScalePercentage, 0);
  NEEDS_POINTERS(DrawPage); NEEDS_POINTERS(DrawLayer); NEEDS_POINTERS(DrawSymbol);
  NEEDS_POINTERS(EnumSymbols); NEEDS_POINTERS(EnumGroupedSymbol); NEEDS_POINTERS(GetSymType);
  NEEDS_POINTERS(SymbolFromName); NEEDS_POINTERS(SymbolFromPoint); NEEDS_POINTERS(GetSymbolRect);
  NEEDS_POINTERS(GetSymbolRectLogical); NEEDS_POINTERS(GetSymbolUnion); NEEDS_POINTERS(GetProperty);
  NEEDS_POINTERS(GetSymbolUnionLogical); NEEDS_POINTERS(GetCurrentViewOffset);
  NEEDS_POINTERS(GetSymbolName); NEEDS_POINTERS(SetProperty); NEEDS_POINTERS(GetSymbolID);
  NEEDS_POINTERS(GetPageColor); NEEDS_POINTERS(GetSymbolFillType); NEEDS_POINTERS(GetTransform);
  NEEDS_POINTERS(GetSolidSymbolFill); NEEDS_POINTERS(SetGradientSymbolFill);
  NEEDS_POINTERS(GetSymbolLineColor); NEEDS_POINTERS(SetTransform); NEEDS_POINTERS(MoveSymbol);
  NEEDS_POINTERS(RotateSymbol); NEEDS_POINTERS(ScaleSymbol); NEEDS_POINTERS(ShearSymbol);
  // clang-format on
  RECT rect;
  // A failed GetSymbolRect still writes the rectangle, with -2 on every side.
  EXPECT_FALSE(GetSymbolRect(d, nullptr, &rect) || CopySymbol(nullptr));
  EXPECT_EQ(AsRect(rect), (CRect{-2, -2, -2, -2}));
}

}  // namespace
}  // namespace tvn::test
