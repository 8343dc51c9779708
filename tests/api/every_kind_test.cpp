// Every kind of symbol and attribute, stored in both forms by the tests' own encoders.
#include "support/scene/every_kind.h"

#include "api/host.h"

namespace tvn::test {
namespace {

// All that the interface tells about a symbol and its members, a line for each.
std::string Describe(const OpenDrawing& drawing, TvnSymbol* symbol) {
  // The getters' results are not checked, so the variables start at fixed values. A getter that
  // fails for both forms then gives the same text, while a failure in only one of them can show as
  // a difference.
  DWORD kind = 0, id = 0, fill = 0;
  COLORREF line = 0, solid = 0;
  RECT box{};
  char text[128] = "", depth[8] = "";
  const bool visible = GetSymbolVisibleFlag(drawing, symbol);
  GetSymType(drawing, symbol, &kind);
  GetSymbolID(drawing, symbol, &id);
  GetSymbolFillType(drawing, symbol, &fill);
  GetSolidSymbolFill(drawing, symbol, &solid);
  GetSymbolLineColor(drawing, symbol, &line);
  GetSymbolText(drawing, symbol, text, sizeof text);
  GetProperty(drawing, symbol, "depth", depth, sizeof depth);
  GetSymbolRectLogical(drawing, symbol, &box);
  if (box.right == 1) box = {};  // That of a 3D scene, which only the RIFF form can hold.

  std::string lines = testing::PrintToString(
      std::tuple(drawing.NameOf(symbol), kind, visible, id, fill, solid, line, std::string(text),
                 std::string(depth), box.left, box.top, box.right, box.bottom));
  std::vector<TvnSymbol*> members;
  EnumGroupedSymbol(drawing, symbol, OpenDrawing::Collect, &members, TVN_WALK_HIDDEN_SYMBOLS);
  // Hidden members are included, and a symbol without members ends the recursion.
  for (TvnSymbol* member : members) lines += "\n" + Describe(drawing, member);
  return lines;
}

DWORD KindOf(const Symbol& symbol) {
  // In the order of Body.
  constexpr DWORD kKinds[] = {TVN_SYMBOL_SHAPE,    TVN_SYMBOL_GROUP,     TVN_SYMBOL_BITMAP,
                              TVN_SYMBOL_EMBEDDED, TVN_SYMBOL_EMBEDDED,  TVN_SYMBOL_TEXT,
                              TVN_SYMBOL_TEXT,     TVN_SYMBOL_DIMENSION, TVN_SYMBOL_UNKNOWN};
  // The index of the variant selects the kind, so the table needs an entry for each alternative of
  // Body, in the same order. Embedded pictures and text occur twice because two alternatives share
  // each of these kinds.
  return kKinds[symbol.body->index()];
}

void ExpectMembersAsDescribed(const OpenDrawing& drawing, const Specimen& specimen) {
  std::vector<TvnSymbol*> members;
  EnumGroupedSymbol(drawing, drawing.Find(specimen.name.c_str()), OpenDrawing::Collect, &members,
                    TVN_WALK_HIDDEN_SYMBOLS);
  // Has to stop here when the sizes differ, as the loop uses one index for both lists.
  ASSERT_EQ(members.size(), specimen.symbols.size());
  for (size_t i = 0; i < members.size(); ++i) {
    DWORD kind = 0;
    GetSymType(drawing, members[i], &kind);
    EXPECT_EQ(kind, KindOf(specimen.symbols[i]));
    // A hidden member must leave the canvas empty, and so must one whose specimen is marked as not
    // drawing. The canvas is new for each member, so no ink carries over.
    const bool has_ink = GetSymbolVisibleFlag(drawing, members[i]) && specimen.draws;
    Canvas canvas(60, 60);
    const RECT whole = Whole(canvas);
    DrawSymbol(drawing, members[i], canvas.dc(), &whole, TVN_DRAW_ATTRIBUTES, TVN_MAP_FIT_CENTER,
               0);
    EXPECT_EQ(canvas.InkCount() > 0, has_ink) << "member " << i;
  }
}

TEST(EveryKind, BothFormsGiveTheDescribedTree) {
  const OpenDrawing riff(EveryKind(), FileForm::Riff), compound(EveryKind(), FileForm::Compound);
  for (const Specimen& specimen : Specimens()) {
    SCOPED_TRACE(specimen.name);
    const char* name = specimen.name.c_str();
    EXPECT_EQ(Describe(riff, riff.Find(name)), Describe(compound, compound.Find(name)));
    // Only the RIFF drawing is compared with the specimens; the tree of the compound one is
    // covered by the equal description.
    ExpectMembersAsDescribed(riff, specimen);
  }
}

TEST(EveryKind, BothFormsGiveTheSamePixelsCompressedOrNot) {
  Drawing packed = EveryKind();
  packed.compressed = true;
  const OpenDrawing riff(EveryKind());
  const OpenDrawing others[] = {OpenDrawing(packed), OpenDrawing(EveryKind(), FileForm::Compound),
                                OpenDrawing(packed, FileForm::Compound)};
  Canvas expected(1000, 700), actual(1000, 700);
  for (int page : {1, 2}) {
    ASSERT_TRUE(SetCurrentPage(riff, page) && riff.Draw(expected, TVN_MAP_FIT_CENTER));
    EXPECT_GT(expected.InkCount(), 0);
    for (const OpenDrawing& other : others) {
      ASSERT_TRUE(SetCurrentPage(other, page) && other.Draw(actual, TVN_MAP_FIT_CENTER));
      // The form printed is an index: 0 for packed RIFF, 1 for compound and 2 for packed compound.
      EXPECT_EQ(actual.Differences(expected), 0) << "page " << page << ", form " << &other - others;
    }
  }
}

// The picture is larger than the display, whose edges an enhanced metafile reports as its own.
TEST(EveryKind, AnEnhancedMetafileRepeatsThePicture) {
  const OpenDrawing d(EveryKind());
  Canvas expected(1200, 800), played(1200, 800);
  ASSERT_TRUE(d.Draw(expected, TVN_MAP_FIT_CENTER));
  const RECT whole = Whole(expected);
  // Without a reference device, file, frame or description the recorder works in memory, measures
  // against the display and takes its bounds from what is drawn.
  const HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(DrawPage(d, recorder, &whole, nullptr, 0, TVN_DRAW_ATTRIBUTES | TVN_DRAW_MASTER_PAGE,
                       TVN_MAP_FIT_CENTER, 0));
  const HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(metafile, sizeof header, &header);
  // Playing stretches a metafile to the given rectangle, so its own bounds, which are in device
  // units, put the picture back at its recorded size and place.
  const RECTL& box = header.rclBounds;
  const RECT place{box.left, box.top, box.right, box.bottom};
  EXPECT_TRUE(PlayEnhMetaFile(played.dc(), metafile, &place));
  DeleteEnhMetaFile(metafile);
  EXPECT_LT(played.Differences(expected, 1), 200);
}

TEST(EveryKind, CopiesOutliveTheirDrawing) {
  const OpenDrawing target(OnePage({}));
  Canvas before(500, 350), after(500, 350);
  {
    const OpenDrawing source(EveryKind());
    for (const Specimen& specimen : Specimens())
      ASSERT_TRUE(AppendSymbol(target, 1, 1, CopySymbol(source.Find(specimen.name.c_str()))));
    // Drawn while the source is still open, as the reference for the second draw. Once the inner
    // scope has closed the source, a copy that still borrowed data from it could not be relied on
    // to give the same pixels.
    ASSERT_TRUE(target.Draw(before, TVN_MAP_FIT_CENTER));
  }
  ASSERT_TRUE(target.Draw(after, TVN_MAP_FIT_CENTER));
  EXPECT_GT(after.InkCount(), 20000);
  EXPECT_EQ(after.Differences(before), 0);
}

}  // namespace
}  // namespace tvn::test
