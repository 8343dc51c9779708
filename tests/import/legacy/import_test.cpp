/*
 * Imports streams of the older drawing format into a fresh document and checks the pages, layers
 * and symbols that come out. A test typically builds a stream with LegacyFile, hands it to
 * Imported, which runs ImportLegacyDrawing on a memory block, and then reads the document back.
 * Expected positions are in drawing units: a file unit is 25400 / 480, about 52.9 of them, at the
 * default resolution and ten with MetricLegacyFile. Hooks are set through ScopedService objects,
 * which have to exist before the import that calls them.
 */
#include <gtest/gtest.h>

#include <random>

#include "archive/measurement_format.h"
#include "import/legacy/file_parser.h"
#include "imported.h"
#include "model/clipboard.h"
#include "model/symbols/shape_symbol.h"
#include "support/scene/drawing_file.h"

namespace tvn::test {
namespace {

using Object = LegacyObject;

const Object kSquare = Object::Box(10, {0, 0, 100, 100});

// Maps the point (0, 0) through the symbol's matrix, which leaves just the translation. For the
// boxes used here that is the top left corner.
CPoint PositionOf(const CSymbol* symbol) {
  return symbol->GetTransform().matrix.TransformPoint({});
}

// Joins the names on layer 0 of the first page in drawing order. A symbol without a name counts as
// "?", so unnamed symbols still show in the result.
std::string NamesOf(const Imported& imported) {
  std::string names;
  for (const CSymbol* symbol : imported.Symbols()) {
    names += symbol->properties().GetString(kNameProperty).value_or("?");
  }
  return names;
}

// Copies kSquare first, because Name changes the object it is called on.
Object Named(std::string_view name) { return Object(kSquare).Name(name); }

TEST(LegacyImport, KeepsTheSettingsOfDocumentPagesAndLayers) {
  const scene::TempFile file(RichLegacyFile().Build());
  CDrawingDoc document;
  ASSERT_TRUE(ImportLegacyDrawing(document, file.path(), nullptr));
  EXPECT_EQ(document.properties().GetString(112), "Sample");
  EXPECT_EQ(document.properties().GetString(750), "first note");

  const CPageList& list = *document.FindPageList();
  std::vector<int> numbers;
  // The ids are consecutive, so the position in the vector tells the property: 7 belongs to 201
  // and the last 4 to 210.
  for (uint16_t id = 201; id <= 210; ++id) numbers.push_back(*list.properties().GetNumber(id));
  EXPECT_EQ(numbers, (std::vector{7, 5, 6, 8, 4, 1, 1, 2, 3, 4}));
  EXPECT_EQ(list.properties().GetNumber(113), 1);
  EXPECT_EQ(list.current_page, 0);
  ASSERT_EQ(list.pages.size(), 2u);

  const CPage& page = *list.pages[0];
  EXPECT_EQ(page.format.size, (CSize{266700, 203200}));
  // Margins are kept as the edges of the inner rectangle, not as widths: 266700 - 6350 = 260350
  // and 203200 - 6350 = 196850.
  EXPECT_EQ(page.format.margins, (CRect{6350, 6350, 260350, 196850}));
  EXPECT_EQ(page.format.orientation, 1);
  EXPECT_EQ(page.GetFill()->GetForeColor(), ColorRecord::Rgb(0xf8, 0xff, 0xf0));
  EXPECT_EQ(page.current_layer, 1);
  ASSERT_EQ(page.layers.size(), 2u);
  EXPECT_EQ(page.layers[1]->properties().GetString(kNameProperty), "Notes");
  EXPECT_EQ(page.layers[1]->properties().GetNumber(kMarkProperty), 1);
  EXPECT_EQ(list.pages[1]->layers.at(2)->attribute_word().bits, 0x33330000u);
}

TEST(LegacyImport, LayersImposeTheirColorAndCanBeHidden) {
  LegacyFile file;
  file.Add(9, Bytes().U32(kBlue)).Add(10, Bytes().U16(7)).Add(Object(kSquare).Fill(0x40, kRed));
  // Layer -1 ends up at index 63. Its green square covers the same place as the red one, so any
  // green in the picture would show that the layer was drawn.
  file.Layer(-1).Add(17, Bytes().U16(0)).Add(Object(kSquare).Fill(0x40, kGreen));
  const Imported imported(file);
  EXPECT_EQ(imported.Symbols(0, 63).size(), 1u);
  Canvas canvas(100, 100);
  imported.Draw(canvas);
  // Blue is the colour given to the layer by record 9. It replaces the red that the square itself
  // asks for.
  EXPECT_EQ(canvas.At(50, 50), kBlue);
}

TEST(LegacyImport, BothVersionsGiveTheSamePicture) {
  const ScopedService formatter(FormatMeasurementHook, FormatMeasurementByUnit);
  const Imported plain(RichLegacyFile().Build(1));
  const Imported packed(RichLegacyFile().Build(2));
  Canvas first(630, 480), second(630, 480);
  // At 8 units to a pixel the canvas holds the page exactly: 630 * 8 = 5040 units, or 266700
  // drawing units, by 480 * 8 = 3840, or 203200.
  plain.Draw(first, 8);
  packed.Draw(second, 8);
  // Two blank pictures would also be equal, so there must be enough ink before the comparison
  // means anything.
  EXPECT_GT(first.InkCount(), 30000);
  EXPECT_EQ(first.Differences(second), 0);
}

TEST(LegacyImport, KeepsWhatCameBeforeAnOddEnd) {
  const Bytes whole = LegacyFile().Add(Named("a")).Build();
  // A stream cut by two bytes still imports, with the object that was complete before the cut.
  EXPECT_EQ(NamesOf(Imported(whole.First(whole.size() - 2))), "a");
  // Record 0xff in mid-stream ends the reading without an error, so "b" is not reached.
  EXPECT_EQ(NamesOf(Imported(LegacyFile().Add(Named("a")).Add(0xff, {2}).Add(Named("b")))), "a");

  // Records without any object still give a page, with a size of zero and a white background.
  const Imported empty(LegacyFile().Add(1, {1, 2, 3}).Add(25, Bytes().U16(0)));
  EXPECT_TRUE(empty.Symbols().empty());
  EXPECT_EQ(empty.page().format.size, CSize{});
  EXPECT_EQ(empty.page().GetFill()->GetForeColor(), EngineColorWhite);
}

TEST(LegacyImport, FailureLeavesTheDocumentAsItWas) {
  // The title and a good square come before the object that fails, so there is something to take
  // back: neither may remain in the document.
  LegacyFile file = LegacyFile().Add(19, Bytes().Text("title")).Add(kSquare);
  const Imported imported(file.Add(Object(kSquare).Then(31, {1})).Add(kSquare));
  EXPECT_FALSE(imported.ok);
  EXPECT_TRUE(imported.document.components().empty());
  EXPECT_TRUE(imported.document.properties().IsDefault());
  CDrawingDoc document;
  EXPECT_FALSE(ImportLegacyDrawing(document, "no such file", nullptr));
  EXPECT_FALSE(ImportLegacyDrawing(document, "", nullptr));
}

TEST(LegacyImport, SurvivesDamage) {
  const ScopedService formatter(FormatMeasurementHook, FormatMeasurementByUnit);
  const Bytes whole = RichLegacyFile().Build();
  std::mt19937 random(1);
  for (int round = 0; round < 60; ++round) {
    // Rounds divisible by three cut the stream to a length between 1 and its full size and change
    // no byte. The others keep the length and overwrite up to 3 or 6 bytes. The fixed seed makes a
    // failing round repeatable.
    Bytes damaged = round % 3 ? whole : whole.First(1 + random() % whole.size());
    for (int i = 0; i < round % 3 * 3; ++i) damaged[random() % damaged.size()] = random();
    const Imported imported(damaged);
    // A damaged stream may import or fail, but nothing in between: one component on success, none
    // on failure.
    EXPECT_EQ(imported.document.components().size(), imported.ok ? 1u : 0u);
  }
}

TEST(LegacyImport, SkipsAnnouncedObjectsWithTheirChildren) {
  LegacyFile file;
  // The two announcements add up to 2 + 1 = 3 objects: the parent, "c" and "d". The children "a"
  // and "b" go with their parent and are not counted, so "e" is the first one kept.
  file.Add(44, Bytes().U16(2)).Add(Object::Parent(2, {}, {Named("a"), Named("b")}));
  file.Add(44, Bytes().U32(1)).Add(Named("c")).Add(Named("d")).Add(Named("e"));
  EXPECT_EQ(NamesOf(Imported(file)), "e");
  // Two objects are announced and one follows, which fails the import.
  EXPECT_FALSE(Imported(LegacyFile().Add(44, Bytes().U16(2)).Add(kSquare)).ok);
}

TEST(LegacyImport, OffersRecordsToTheHooks) {
  std::vector<int> offered;
  const ScopedService records(LegacyRecordHook,
                              [&](CLegacyFileParser& parser, LegacyOpcode opcode, uint16_t value) {
                                // Opcode and value share one number: 401 is record 40 offered with
                                // the value 1.
                                offered.push_back(static_cast<int>(opcode) * 10 + value);
                                if (opcode == LegacyOpcode{40}) parser.input().ReadRecordBody();
                                // An answer of 0 passes record 96 on to the skip hook. With 1 the
                                // record counts as handled, which is why record 44 skips nothing
                                // here and "a" is kept.
                                return opcode == LegacyOpcode{96} ? 0 : 1;
                              });
  const ScopedService skips(LegacyRecordSkipHook, [&](CLegacyFileParser& parser) {
    // The record is still unread at this point, so its opcode can be peeked. The minus sign tells
    // these entries from those of the record hook.
    offered.push_back(-static_cast<int>(parser.input().PeekOpcode()));
    parser.input().SkipBody();
    return true;
  });
  Bytes embedded;
  const ScopedService factory(LegacyEmbeddedObjectFactory,
                              [&](std::span<const uint8_t> data, CDrawingDoc&) {
                                embedded = Bytes(data);
                                return MakeRef<CShapeSymbol>();
                              });
  LegacyFile file;
  file.Add(40, {1}).Add(96, {2}).Add(44, Bytes().U16(1)).Add(Named("a"));
  // Record 61 announces 3 bytes, and the two records 63 bring them as 2 + 1. The factory gets them
  // joined, and the shape it returns takes its place between "a" and "b" as the "?".
  file.Add(61, Bytes().U32(3).U32(9)).Add(63, {1, 2}).Add(63, {3}).Add(Named("b"));
  EXPECT_EQ(NamesOf(Imported(file)), "a?b");
  EXPECT_EQ(offered, (std::vector{401, 961, -96, 441}));
  EXPECT_EQ(embedded, (Bytes{1, 2, 3}));
}

TEST(LegacyImport, ServesTheClipboard) {
  const ScopedService file_import(ForeignFileImportHook), block_import(LegacyBlockImportHook);
  RegisterLegacyImportServices();
  const ScopedService formatter(FormatMeasurementHook, FormatMeasurementByUnit);
  const Bytes stream =
      LegacyFile().Add(Object::Line({}, {2000, 0}, 1)).Layer(3).Add(kSquare).Build();
  CSymbolList symbols;
  ASSERT_TRUE(ReadSymbolsFromGlobal(symbols, CopyToGlobal(LegacyMemoryBlock(stream)).get()));
  EXPECT_EQ(symbols.size(), 3u);
  // A count of one means that the list holds the last reference and nothing from the import still
  // shares the symbols.
  for (const auto& symbol : symbols) EXPECT_EQ(symbol->RefCount(), 1u);
}

TEST(LegacyPages, SymbolsAreCopiedToEachPageTheyTouch) {
  // The box spans 1500 to 2500, so it touches the second and third page widths. Nothing lies on
  // the first, and it gets no page: page 0 is shifted by one width, 52916, and page 1 by two,
  // 105833.
  const Imported imported(
      LegacyFile().Page({1000, 1500}).Add(Object::Box(10, {1500, 100, 2500, 200}).Name("a")));
  ASSERT_EQ(imported.list().pages.size(), 2u);
  EXPECT_EQ(PositionOf(imported.Symbols(0).at(0)), (CPoint{79375 - 52916, 5292}));
  EXPECT_EQ(PositionOf(imported.Symbols(1).at(0)), (CPoint{79375 - 105833, 5292}));
}

TEST(LegacyPages, BoundsDecideThePages) {
  // One unit beyond the page in both directions makes 2 * 2 pages. Left of the origin the limit
  // lies between right edges of -998 and -999, as (right - 1) / 1000 gives it when rounding
  // towards zero: 0 and then -1. A page size of zero or less means a single page.
  const struct {
    CSize page;
    CRect bounds;
    size_t pages;
    size_t symbols;
  } cases[] = {
      {{1000, 1500}, {0, 0, 1000, 1500}, 1, 1},  {{1000, 1500}, {0, 0, 1001, 1501}, 4, 1},
      {{1000, 1500}, {-2000, 0, -998, 9}, 1, 1}, {{1000, 1500}, {-2000, 0, -999, 9}, 1, 0},
      {{1000, 1500}, {1000, 0, 1000, 9}, 1, 1},  {{1000, 20000}, {0, 0, 1500, 30000}, 4, 1},
      {{0, 1500}, {0, 0, 3000, 3000}, 1, 1},     {{-5, -5}, {0, 0, 3000, 3000}, 1, 1},
  };
  for (const auto& [page, bounds, pages, symbols] : cases) {
    const Imported imported(LegacyFile().Page(page).Add(Object::Box(10, bounds)));
    EXPECT_EQ(imported.list().pages.size(), pages) << bounds.right;
    EXPECT_EQ(imported.Symbols().size(), symbols) << bounds.right;
  }
  // Pages of one unit cannot be laid out over bounds of kOpenRect, and the whole import fails.
  EXPECT_FALSE(Imported(LegacyFile().Page({1, 1}).Group(1, kOpenRect).Add(kSquare)).ok);
}

TEST(LegacyPages, TheLayoutHookJoinsPagesOrStopsCopies) {
  using enum LegacyPageLayout;
  const Object across = Object::Box(10, {150, 0, 250, 300});
  const Object first = Object::Box(10, {0, 0, 150, 10});
  const auto positions = [](const Imported& imported) {
    std::vector<std::vector<CPoint>> pages;
    for (size_t page = 0; page < imported.list().pages.size(); ++page) {
      std::vector<CPoint>& points = pages.emplace_back();
      for (const CSymbol* symbol : imported.Symbols(page)) points.push_back(PositionOf(symbol));
    }
    return pages;
  };
  // 150 * 10 plus the left margin of 10 is 1510, and the top margin gives 20. The large page is 3
  // by 2 pages, each with its margins: 3 * 1040 = 3120 and 2 * 2060 = 4120.
  const std::vector<CPoint> joined{{1510, 20}, {10, 20}};
  const struct {
    Flags<LegacyPageLayout> layout;
    Object asked_about;
    std::vector<std::vector<CPoint>> pages;
    CSize size;
  } cases[] = {
      {OneLargePage, across, {joined}, {3120, 4120}},
      {FirstPageOnly, across, {{{10, 20}}, {{510, 20}}}, {1040, 2060}},
      // The symbol that was asked about is on the large page and, as a copy, on its first page.
      {OneLargePage | FirstPageOnly, across, {joined, {{510, 20}}}, {3120, 4120}},
      {OneLargePage | FirstPageOnly, first, {{{10, 20}, {1510, 20}}}, {3120, 4120}},
  };
  for (const auto& [layout, asked_about, pages, size] : cases) {
    SCOPED_TRACE(layout.bits());
    int asked = 0;
    const ScopedService hook(LegacyPageLayoutHook,
                             [&, layout = layout] { return ++asked, layout; });
    LegacyFile file = MetricLegacyFile().Page({100, 200}, {1, 2, 3, 4}).Add(asked_about);
    // The object asked about comes first in the file and the other one second, so the two change
    // places with the case.
    const Imported imported(file.Add(asked_about.bounds == across.bounds ? first : across));
    // Both objects cross a page edge, yet the hook is asked about the first alone and its answer
    // holds for the rest.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(positions(imported), pages);
    EXPECT_EQ(imported.page().format.size, size);
    // A symbol on two pages must be two symbols, or moving one would move the other.
    EXPECT_TRUE(pages.size() == 1 || imported.Symbols(1).at(0) != imported.Symbols(0).at(0));
  }
}

TEST(LegacyPages, MarginsOffThePageMirrorTheOtherSide) {
  // The page is 91 - 1 + 10 = 100 units wide and 110 + 10 - 20 = 100 high, or 1000 drawing units.
  // The negative left margin then becomes 10 like the right one, and the negative bottom margin 10
  // like the top one.
  const Imported imported(MetricLegacyFile().Page({91, 110}, {-1, 10, 10, -20}));
  EXPECT_EQ(imported.page().format.margins, (CRect{100, 100, 900, 900}));
}

}  // namespace
}  // namespace tvn::test
