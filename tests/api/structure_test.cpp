// Pages, layers, and the symbols in them.
#include <algorithm>
#include <random>

#include "api/host.h"

namespace tvn::test {
namespace {

constexpr DWORD kHiddenToo = TVN_WALK_HIDDEN_LAYERS | TVN_WALK_HIDDEN_SYMBOLS;

// All have the same box and colour, so the tests tell them apart by name alone.
Symbol Named(const char* name) { return Patch(PxBox(0, 0, 9, 9), kRed).Named(name); }

// Capitals are hidden symbols; "d" is in a hidden layer. The layer of "e" is current.
Drawing TwoPages() {
  const Layer low{{Named("a").WithId(7), Named("B").WithId(8).Hidden(), Named("c")}, Name("low")};
  const Layer hidden{{Named("d").WithId(9)}, Name("hidden", false)};
  const Layer top{{Named("e"), Named("F").Hidden()}};
  const Layer other{{Group({Named("x"), Named("Y").Hidden()}).Named("g").WithId(8)}};
  // The scene counts its current layer from 0, so 2 here is layer 3 to the public functions. The
  // id 8 is given twice, to the hidden "B" and to the group on the second page.
  return {.pages = {{.layers = {low, hidden, top}, .properties = Name("first"), .current_layer = 2},
                    {.layers = {other}}},
          .master_pages = {{.layers = {{{Named("m")}}}}}};
}

TEST(Structure, PagesAndLayersCountFromOne) {
  const OpenDrawing d(TwoPages(), FileForm::Compound);
  EXPECT_EQ(GetNumberOfPages(d), 2);
  // The first page has three layers, so 4 is one too many.
  for (const int bad : {0, 4, kInt32Min})
    EXPECT_FALSE(SetCurrentPage(d, bad) || SetCurrentLayer(d, bad) || GetLayerVisibleFlag(d, bad));
  EXPECT_EQ(GetCurrentLayer(d), 3);
  char name[8] = "kept";
  // Layer 3 and page 2 have no name. The calls fail and leave the buffer as it was.
  EXPECT_FALSE(GetLayerName(d, 3, name, sizeof name) || GetPageName(d, 2, name, sizeof name));
  EXPECT_STREQ(name, "kept");
  // A size of 4 leaves room for three letters and the terminator.
  EXPECT_TRUE(GetLayerName(d, 2, name, 4));
  EXPECT_STREQ(name, "hid");
  EXPECT_TRUE(GetPageName(d, 1, name, sizeof name));
  EXPECT_STREQ(name, "first");

  // A flag of 2 is accepted but does not count as TRUE: the current layer is hidden by it, and "e"
  // drops out of the walk.
  EXPECT_TRUE(SetLayerVisibleFlag(d, 2, 1) && SetCurrentLayerVisibleFlag(d, 2));
  EXPECT_FALSE(GetCurrentLayerVisibleFlag(d));
  EXPECT_EQ(d.Names(TVN_WALK_CURRENT_PAGE), "acd");
  // Showing all symbols reaches only the current layer, by now the first: "B" appears while "F" in
  // layer 3 stays hidden.
  EXPECT_TRUE(SetAllLayerVisibleFlags(d, TRUE) && SetCurrentLayer(d, 1) &&
              SetAllSymbolVisibleFlags(d, TRUE) && SetSymbolVisibleFlag(d, d.Find("e"), FALSE));
  EXPECT_EQ(d.Names(TVN_WALK_CURRENT_PAGE), "aBcd");
  EXPECT_TRUE(SetCurrentPage(d, 2));
  EXPECT_EQ(GetCurrentPage(d), 2);
  EXPECT_EQ(GetNumberOfLayers(d), 1);
}

TEST(Structure, WalksFollowTheirFlags) {
  const OpenDrawing d(TwoPages());
  // Runs through each combination of the six low flags.
  for (DWORD flags = 0; flags < 0x40; ++flags) {
    // If several ranges are set, the lowest bit wins: layer before page before all pages. With
    // none of them the walk is empty. Letters stand from bottom to top, and a group counts without
    // its members.
    std::string expected = flags & 1 ? "eF" : flags & 2 ? "aBcdeF" : flags & 4 ? "aBcdeFg" : "";
    if (!(flags & TVN_WALK_HIDDEN_LAYERS)) std::erase(expected, 'd');
    if (!(flags & TVN_WALK_HIDDEN_SYMBOLS)) std::erase_if(expected, [](char c) { return c < 'a'; });
    if (flags & TVN_WALK_REVERSE) std::ranges::reverse(expected);
    EXPECT_EQ(d.Names(flags), expected) << flags;
    if ((flags & 7) == 2) {
      EXPECT_EQ(GetPageSymbolCount(d, 1, flags), std::ssize(expected));
    } else if ((flags & 7) == 4) {
      EXPECT_EQ(GetDrawingSymbolCount(d, flags), std::ssize(expected));
    }
  }
  EXPECT_EQ(GetLayerSymbolCount(d, 1, 1, kHiddenToo), 3);
  // The hidden layer counts as 0 here, even though the flags ask for hidden layers.
  EXPECT_EQ(GetLayerSymbolCount(d, 1, 2, kHiddenToo), 0);
  // Numbers out of range fall back to the current page and layer, here "e" and "F". On page 2
  // below, only the layer falls back.
  EXPECT_EQ(GetLayerSymbolCount(d, 9, 9, kHiddenToo), 2);
  EXPECT_EQ(GetLayerSymbolCount(d, 2, 9, kHiddenToo), 1);
}

TEST(Structure, FindsSymbolsAndMembers) {
  const OpenDrawing d(TwoPages());
  TvnSymbol* group = d.Find("g");
  EXPECT_EQ(SymbolFromID(d, 7), d.Find("a"));
  // The hidden "B" has the same id and comes first, but a search by id passes over it.
  EXPECT_EQ(SymbolFromID(d, 8), group);
  // Id 9 belongs to a symbol in a hidden layer. Names heed case, and neither master pages nor the
  // insides of groups are searched.
  EXPECT_FALSE(SymbolFromID(d, 9) || d.Find("b") || d.Find("m") || d.Find("x"));
  EXPECT_TRUE(IsValidSymbol(d, d.Find("B")) && IsValidSymbol(d, d.Find("d")));
  EXPECT_TRUE(IsGroupedSymbol(nullptr, group));

  std::vector<TvnSymbol*> members;
  // The first walk offers only "x", the second "x" and then the hidden "Y". The order stays
  // forward although both ask for reverse.
  EXPECT_TRUE(EnumGroupedSymbol(d, group, OpenDrawing::Collect, &members, TVN_WALK_REVERSE));
  EXPECT_TRUE(EnumGroupedSymbol(d, group, OpenDrawing::Collect, &members, 0xff));
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(d.NameOf(members[2]), "Y");
  EXPECT_FALSE(IsValidSymbol(d, members[0]));
  // The count includes the hidden member without being asked to, unlike the walk.
  EXPECT_EQ(GetGroupedSymbolCount(d, group, 0), 2);
  EXPECT_EQ(GetGroupedSymbolCount(d, members[0], 0), -1);
  DWORD kind = 0;
  EXPECT_TRUE(GetSymType(nullptr, members[0], &kind));
  EXPECT_EQ(kind, DWORD{TVN_SYMBOL_SHAPE});
}

TEST(Structure, APredicateMayStopTheWalkOrRemoveSymbols) {
  struct Predicates {
    static int CALLBACK Stop(TvnSymbol*, void*) { return 0x10000; }
    static int CALLBACK Remove(TvnSymbol* symbol, void* drawing) {
      // Returns 0, and so lets the walk go on, as long as the removal succeeds.
      return !RemoveSymbol(static_cast<TvnDrawing*>(drawing), 1, 1, symbol);
    }
  };
  const OpenDrawing d(TwoPages());
  // A stopped walk over symbols returns the one it stopped at; over a group's members it returns
  // FALSE.
  EXPECT_EQ(EnumSymbols(d, Predicates::Stop, nullptr, TVN_WALK_ALL_PAGES), d.Find("a"));
  EXPECT_FALSE(EnumGroupedSymbol(d, d.Find("g"), Predicates::Stop, nullptr, 0));
  // The walk has to survive losing the symbol it has just offered. A null result means that it was
  // never stopped, so "a", "c" and "e" were all removed.
  EXPECT_FALSE(EnumSymbols(d, Predicates::Remove, d, TVN_WALK_CURRENT_PAGE));
  EXPECT_EQ(d.Names(TVN_WALK_ALL_PAGES | kHiddenToo), "BdFg");
}

TEST(Structure, RandomRearrangingMatchesAModel) {
  const OpenDrawing d(OnePage({Named("a"), Named("b"), Named("c")}));
  // One letter for each symbol, from bottom to top.
  std::string model = "abc";
  std::mt19937 random(8);
  for (int round = 0; round < 300; ++round) {
    const size_t at = random() % model.size();
    const std::string name(1, model[at]);
    TvnSymbol* symbol = d.Find(name.c_str());
    // Makes the same move in the model and tells whether anything changed, which is what the
    // library should return. The target counts after the letter is taken out: "abc" with 0 moved
    // to 2 becomes "bca".
    const auto moves_to = [&](size_t to) {
      model.erase(at, 1).insert(to, name);
      return BOOL{to != at};
    };
    // A copy keeps the name of its source, so it gets the first free letter before it goes in; two
    // equal names would make Find ambiguous.
    const auto copy_named_at = [&](size_t to) {
      char unused[2] = "a";
      while (model.find(unused) != model.npos) ++unused[0];
      model.insert(to, unused);
      TvnSymbol* copy = CopySymbol(symbol);
      SetSymbolName(d, copy, unused);
      return copy;
    };
    const size_t last = model.size() - 1;
    // With nine symbols the two cases that add one are left out, which bounds the size.
    switch (random() % (last < 8 ? 7 : 5)) {
      case 0:
        EXPECT_EQ(MoveSymbolToTop(d, symbol), moves_to(last));
        break;
      case 1:
        EXPECT_EQ(MoveSymbolToBottom(d, symbol), moves_to(0));
        break;
      case 2:
        EXPECT_EQ(StepSymbolUp(d, symbol), moves_to(std::min(at + 1, last)));
        break;
      case 3:
        // At the bottom nothing is subtracted, since the unsigned index would wrap around.
        EXPECT_EQ(StepSymbolDown(d, symbol), moves_to(at - (at > 0)));
        break;
      case 4:
        // The last symbol is never removed, because the next round divides by the size of the
        // model.
        if (last > 0 && RemoveSymbol(d, 1, 1, symbol)) model.erase(at, 1);
        break;
      case 5:
        EXPECT_TRUE(InsertSymbol(d, 1, 1, copy_named_at(at + 1), symbol));
        break;
      default:
        EXPECT_TRUE(AppendSymbol(d, 1, 1, copy_named_at(last + 1)));
    }
    ASSERT_EQ(d.Names(TVN_WALK_CURRENT_LAYER), model) << round;
  }
}

TEST(Structure, MembershipSearchesThePageButRestackingOnlyTheVisibleCurrentLayer) {
  const OpenDrawing d(TwoPages());
  // "a" is outside the current layer, and "F" is in it but hidden.
  EXPECT_FALSE(MoveSymbolToTop(d, d.Find("a")) || MoveSymbolToBottom(d, d.Find("F")));
  EXPECT_FALSE(AppendSymbol(d, 2, 2, d.Find("a")) || RemoveSymbol(d, 2, 1, d.Find("a")));
  // The symbol "d" decides the layer, not the number 1: "g" goes in above it in layer 2. It also
  // stays on page 2, so it is now on both pages.
  EXPECT_TRUE(InsertSymbol(d, 1, 1, d.Find("g"), d.Find("d")));
  // "a" is not on page 2, so "c" goes to the top there.
  EXPECT_TRUE(InsertSymbol(d, 2, 1, d.Find("c"), d.Find("a")));
  // "c" is in layer 1, but is found although layer 3 is named.
  EXPECT_TRUE(RemoveSymbol(d, 1, 3, d.Find("c")));
  EXPECT_EQ(d.Names(TVN_WALK_ALL_PAGES | kHiddenToo), "aBdgeFgc");
  EXPECT_EQ(GetCurrentPage(d), 1);
  EXPECT_EQ(GetCurrentLayer(d), 3);
}

// The usual original is 10000 by 5000 around (15000, 12500). A square of 2000 is only centred
// there without fitting. With it, the smaller of the scales 5 and 2.5 applies, giving a square of
// 5000. Over the level line only the width counts, so the scale is 5 and the square grows to
// 10000.
TEST(Structure, AReplacementIsCentredAndFitted) {
  struct Case {
    Symbol replacement;
    BOOL fit;
    CRect expected;
    Symbol original = Box({10000, 10000, 20000, 15000});
  };
  // An axis along which either box has no extent sets no scale, and an empty box neither a scale
  // nor a move: a scale of 0 could never be undone.
  const Case cases[] = {
      {Box({0, 0, 2000, 2000}), FALSE, {14000, 11500, 16000, 13500}},
      {Box({0, 0, 2000, 2000}), TRUE, {12500, 10000, 17500, 15000}},
      {Line({0, 0}, {1000, 0}), TRUE, {10000, 12500, 20000, 12500}},
      {Line({0, 0}, {0, 0}), TRUE, {15000, 12500, 15000, 12500}},
      {Box({0, 0, 2000, 2000}),
       TRUE,
       {10000, 7500, 20000, 17500},
       Line({10000, 12500}, {20000, 12500})},
      {Box({0, 0, 2000, 2000}), TRUE, {0, 0, 2000, 2000}, Group({})},
  };
  for (Case c : cases) {
    const OpenDrawing d(OnePage({c.original.Named("o"), c.replacement.Named("n")}));
    TvnSymbol* copy = CopySymbol(d.Find("n"));
    ASSERT_TRUE(ReplaceSymbol(d, 1, 1, d.Find("o"), copy, c.fit));
    // The copy took the place of "o" and has the same name as its source, which is still there.
    EXPECT_EQ(d.Names(TVN_WALK_CURRENT_LAYER), "nn");
    RECT rect;
    GetSymbolRectLogical(d, copy, &rect);
    // Scaling and centring may round, so each edge may be off by 3 units.
    EXPECT_TRUE(IsNear(AsRect(rect), c.expected, 3));
  }
}

}  // namespace
}  // namespace tvn::test
