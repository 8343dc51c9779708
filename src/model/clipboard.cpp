/*
 * Packs a list of symbols into a block of global memory and unpacks it again. Writing builds the
 * whole RIFF form first and judges its size afterwards, on the finished block. Reading tries the
 * RIFF form, and turns to the registered importer only when the archive cannot open the block.
 * Both ways of reading touch the caller's list only after they have succeeded.
 */
#include "model/clipboard.h"

#include <algorithm>

#include "base/settings.h"

namespace tvn {
namespace {

constexpr ChunkName kSymbolsChunk = PlainChunk("drwl");
constexpr size_t kLargeBlockSize = 0x10000;

// The header record of the older drawing format's second version.
constexpr size_t kLegacyMarkOffset = 9;
constexpr uint8_t kLegacyMark[] = {1, 0xff, 2};

bool IsTooLarge(HGLOBAL block) {
  return ::GlobalSize(block) >= kLargeBlockSize &&
         GetSettingInt("Import", "AllowLargeClipboardObjects", 0) == 0;
}

bool IsLegacyBlock(HGLOBAL block) {
  const ScopedGlobalLock lock(block);
  // Needs 9 + 3 = 12 bytes; in a shorter block the subspan would reach past the end.
  return lock.bytes().size() >= kLegacyMarkOffset + sizeof kLegacyMark &&
         std::ranges::equal(lock.bytes().subspan(kLegacyMarkOffset, sizeof kLegacyMark),
                            kLegacyMark);
}

bool ImportLegacyBlock(CSymbolList& symbols, HGLOBAL block) {
  const auto importer = IsLegacyBlock(block) ? GetService(LegacyBlockImportHook) : nullptr;
  const std::unique_ptr<CPageList> imported = importer ? importer(block) : nullptr;
  if (!imported) return false;
  // The page list keeps the symbols too, so that it cuts the cycles among their links when it ends.
  for (const auto& page : imported->pages) {
    for (const auto& layer : page->layers) {
      symbols.insert(symbols.end(), layer->symbols.begin(), layer->symbols.end());
    }
  }
  return true;
}

bool ReadSymbolsChunk(CRiffArchive& in, CSymbolList& symbols) {
  ChunkName name;
  uint32_t tag;
  return in.Ascend(0) && in.Descend(name) == DescendResult::Entered && name == kSymbolsChunk &&
         in.Read(tag) && tag == kSymbolListTag && symbols.ReadRiff(in);
}

}  // namespace

UniqueGlobal CopySymbolToGlobal(const CSymbolList& symbols, BlockMethod method,
                                Flags<ClipboardFlag> flags) {
  CRiffArchive out(method);
  UniqueGlobal block;
  // Close is called whether or not the writing succeeded, as the outcome is its argument.
  if (!out.Close(out.Create() && out.CreateChunk(kSymbolsChunk) && symbols.WriteRiff(out), &block))
    return nullptr;
  if (!flags.Has(ClipboardFlag::LimitSize) || !IsTooLarge(block.get())) return block;
  if (flags.Has(ClipboardFlag::ReportTooLarge)) out.ReportStatus(LoadStatus::ObjectTooLarge);
  return nullptr;
}

bool ReadSymbolsFromGlobal(CSymbolList& symbols, HGLOBAL block) {
  CRiffArchive in;
  if (!in.Open(block)) return ImportLegacyBlock(symbols, block);
  CSymbolList read;
  if (!ReadSymbolsChunk(in, read)) {
    // Symbols already read may link to each other and would outlive the local list; the temporary
    // breaker cuts their links at the end of this statement.
    LinkBreaker().AddFrom(in);
    return false;
  }
  in.ResetObjects();  // A block may hold only some frames of a chain.
  symbols.splice(symbols.end(), read);
  return true;
}

}  // namespace tvn
