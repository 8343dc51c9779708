/*
 * Copies symbols into global memory blocks and reads them back, then feeds the reader hand-built
 * blocks that are cut short, of another kind or linked to themselves. Scoped services stand in for
 * the program's hooks and the registry is a scratch one, so both last only as long as their test.
 */
#include "model/clipboard.h"

#include "base/settings.h"
#include "model/bodies/poly_geometry.h"
#include "model/symbols/shape_symbol.h"
#include "record_bytes.h"
#include "support/scratch_registry.h"

namespace tvn::test {
namespace {

TEST(Clipboard, ALargeBlockRoundTripsUnlessItIsLimited) {
  const ScratchRegistry registry(GetSettingsRootKey("Import"));
  // 8000 equal points: bulky when stored, but small once run-length packed, which is why only the
  // Stored copies below meet the limit.
  const CSymbolList large{
      MakeRef<CShapeSymbol>(MakeRef<CPolyGeometry>(kPlainPoint, PointArray(8000), false))};
  CSymbolList pasted;
  ASSERT_TRUE(ReadSymbolsFromGlobal(pasted, CopySymbolToGlobal(large).get()));
  EXPECT_EQ(RecordsOfSymbols(pasted), RecordsOfSymbols(large));

  std::vector<LoadStatus> reports;
  const ScopedService hook(StatusReportHook, [&](LoadStatus status) { reports.push_back(status); });
  EXPECT_FALSE(CopySymbolToGlobal(large, BlockMethod::Stored, ClipboardFlag::LimitSize));
  EXPECT_FALSE(CopySymbolToGlobal(large, BlockMethod::Stored,
                                  ClipboardFlag::LimitSize | ClipboardFlag::ReportTooLarge));
  // Both copies above failed, but only the one with ReportTooLarge was reported.
  EXPECT_EQ(reports, std::vector{LoadStatus::ObjectTooLarge});
  EXPECT_TRUE(CopySymbolToGlobal(large, BlockMethod::RunLength, ClipboardFlag::LimitSize));
  registry.Set(GetSettingsKeyPath("Import", true), "AllowLargeClipboardObjects", 1);
  EXPECT_TRUE(CopySymbolToGlobal(large, BlockMethod::Stored, ClipboardFlag::LimitSize));
}

TEST(Clipboard, AFailedReadLeavesNoLinkCycleBehind) {
  // Held here so that the symbol can still be examined after the read has failed.
  const CRefPtr<CSymbol> symbol = MakeRef<CShapeSymbol>();
  const ScopedService factory(kEmbeddedObjectHandler, [&](CDocArchive&) { return symbol; });
  // The reference -1 names object 1, the very symbol being read, so a link kept here would make it
  // own itself.
  const Bytes link_to_itself =
      Bytes().Group(0x80000052, Bytes()
                                    .Field(80, Bytes().Point({3, 4}).Repeat(6))
                                    .Group(0x80000054, SymbolBytes(-1, 0x8000005c)));
  // The first group has the service make the symbol, which then reads the second.
  const Bytes record = Bytes().Group(
      0xc0000050, Bytes().I32(1).Group(0x8000005a, {}).Group(0x8000005c, link_to_itself));
  CSymbolList symbols;
  EXPECT_FALSE(ReadSymbolsFromGlobal(
      symbols,
      CopyToGlobal(RiffForm(DataChunk("drwl", Bytes().U32(0x80000046).Add(record)))).get()));
  // The origin shows that the link's fields were reached; the count of 1 shows that only the local
  // reference is left.
  EXPECT_EQ(symbol->origin(), (CPoint{3, 4}));
  EXPECT_EQ(symbol->RefCount(), 1u);
}

TEST(Clipboard, ReadsOnlyItsOwnChunkOrTheOlderFormat) {
  const ScopedService importer(LegacyBlockImportHook, [](HGLOBAL) {
    auto pages = std::make_unique<CPageList>();
    for (int i = 0; i < 2; ++i)
      pages->AddPage().AddLayer().symbols.AddTail(MakeRef<CShapeSymbol>());
    return pages;
  });
  const Bytes list = Bytes().Group(0x80000046, SymbolBytes(0, 0x8000005c));
  // A list cut by four bytes gives no symbols at all. The importer ignores its input, so the last
  // three cases are decided by the bytes after the nine zeros alone: 1, 0xff, 2 is passed on, and
  // the two symbols come from two pages.
  const std::pair<Bytes, size_t> cases[] = {
      {RiffForm(DataChunk("drwl", list)), 1},
      {RiffForm(DataChunk("drwl", list.First(list.size() - 4))), 0},
      {RiffForm(DataChunk("drst", list)), 0},
      {Bytes().Repeat(9).Add({1, 0xff, 2}), 2},
      {Bytes().Repeat(9).Add({1, 0xff, 3}), 0},
      {Bytes().Repeat(9).Add({1, 0xff}), 0},
  };
  for (const auto& [bytes, count] : cases) {
    CSymbolList symbols;
    EXPECT_EQ(ReadSymbolsFromGlobal(symbols, CopyToGlobal(bytes).get()), count > 0);
    EXPECT_EQ(symbols.size(), count);
  }
}

}  // namespace
}  // namespace tvn::test
