// Walking, counting and finding symbols.
#include "interface/export_call.h"
#include "interface/hit_test.h"
#include "interface/symbol_id.h"
#include "interface/symbol_walk.h"
#include "model/symbols/group_symbol.h"

using namespace tvn;

namespace {

// The range is a layer, a page or a page list, and may be missing.
template <class Range>
TvnSymbol* FindIn(const Range* range, WalkFlags flags, const SymbolVisitor& matches) {
  // A missing range and a walk that nobody stopped both give null, so a caller that must tell them
  // apart tests the range itself, as CountExport does.
  return range ? HandleOf(WalkSymbols(*range, flags, matches)) : nullptr;
}

// `find_range` gives the range.
template <class FindRange>
int CountExport(WalkFlags flags, FindRange find_range) {
  const auto count_symbols = [&] {
    const auto* range = find_range();
    int count = 0;
    // The comma expression counts the symbol and yields false, so the walk is never stopped and
    // reaches every symbol that the flags let through.
    FindIn(range, flags, [&](CSymbol&) { return ++count, false; });
    // A range without countable symbols gives 0; kNoNumber is kept for a range that is missing.
    return range ? count : kNoNumber;
  };
  return Export(count_symbols, kNoNumber);
}

// The two pointers are captured by value, so the visitor does not depend on this call's frame. Any
// nonzero answer from the host stops the walk, not only TRUE.
SymbolVisitor AskHost(SymbolPredicate predicate, void* context) {
  return [=](CSymbol& symbol) { return predicate(HandleOf(&symbol), context) != 0; };
}

// A number without a page falls back to the current page instead of failing, and the result is
// null only if there is no current page either.
const CPage* NumberedOrCurrentPage(TvnDrawing* drawing, int number) {
  const CPage* page = NumberedPage(drawing, number);
  return page ? page : GetCurrentPageObject(drawing);
}

// The list belongs to the group, so the pointer is good only as long as the group is.
const CSymbolList* MembersOf(TvnDrawing* drawing, TvnSymbol* symbol) {
  const CGroupSymbol* group = AsGroup(SymbolOf(symbol));
  return drawing && group ? &group->children() : nullptr;
}

}  // namespace

// Gives the symbol at which the host's predicate stopped, or null if it never did. The narrowest
// range wins: with 0x1 and 0x4 both set, only the current layer is walked. With none of the three
// range bits nothing is walked.
TvnSymbol* WINAPI EnumSymbols(TvnDrawing* drawing, SymbolPredicate predicate, void* context,
                              DWORD walk_flags) {
  return Export([&]() -> TvnSymbol* {
    if (!predicate) return nullptr;
    // The predicate is host code that may add or remove symbols during the walk, which would
    // invalidate iterators into the live list. Snapshot is therefore added whatever the host
    // passes.
    const auto flags = WalkFlags::FromBits(walk_flags) | WalkFlag::Snapshot;
    const SymbolVisitor ask = AskHost(predicate, context);
    if (flags.Has(WalkFlag::CurrentLayer))
      return FindIn(GetCurrentLayerObject(drawing), flags, ask);
    if (flags.Has(WalkFlag::CurrentPage)) return FindIn(GetCurrentPageObject(drawing), flags, ask);
    return flags.Has(WalkFlag::AllPages) ? FindIn(PageListOf(drawing), flags, ask) : nullptr;
  });
}

// The result has the opposite sense to EnumSymbols: true means that the predicate let the walk run
// to its end, which includes an empty group. A stop, a missing predicate and a symbol that is no
// group all give false.
BOOL WINAPI EnumGroupedSymbol(TvnDrawing* drawing, TvnSymbol* group, SymbolPredicate predicate,
                              void* context, DWORD walk_flags) {
  return Export([&] {
    const CSymbolList* members = MembersOf(drawing, group);
    // Only the host's HiddenSymbols bit survives. The group fixes the range, and Reverse is
    // dropped, so members go from first to last.
    const WalkFlags flags =
        (WalkFlags::FromBits(walk_flags) & WalkFlag::HiddenSymbols) | WalkFlag::Snapshot;
    return members && predicate && !FindIn(members, flags, AskHost(predicate, context));
  });
}

// The handle is only compared and never followed, so a handle whose symbol is gone can be asked
// about. The walk does not enter groups, so a group's member is not found.
BOOL WINAPI IsValidSymbol(TvnDrawing* drawing, TvnSymbol* symbol) {
  return Export([&] {
    const auto is_it = [&](CSymbol& other) { return HandleOf(&other) == symbol; };
    return FindIn(PageListOf(drawing), kWalkHiddenToo, is_it) != nullptr;
  });
}

// Tells whether the symbol is itself a group, not whether it is a member of one.
BOOL WINAPI IsGroupedSymbol(TvnDrawing*, TvnSymbol* symbol) {
  return Export([&] { return AsGroup(SymbolOf(symbol)) != nullptr; });
}

BOOL WINAPI GetSymType(TvnDrawing*, TvnSymbol* symbol, DWORD* kind) {
  return Export([&] {
    if (!symbol || !kind) return false;
    *kind = static_cast<DWORD>(SymbolOf(symbol)->GetKind());
    return true;
  });
}

// HiddenLayers is masked out, so a hidden layer counts 0 symbols even if the host passes 0x10.
int WINAPI GetLayerSymbolCount(TvnDrawing* drawing, int page, int layer, DWORD walk_flags) {
  return CountExport(WalkFlags::FromBits(walk_flags) & WalkFlag::HiddenSymbols, [&] {
    return NumberedOrCurrentLayer(NumberedOrCurrentPage(drawing, page), layer);
  });
}

int WINAPI GetPageSymbolCount(TvnDrawing* drawing, int page, DWORD walk_flags) {
  return CountExport(WalkFlags::FromBits(walk_flags),
                     [&] { return NumberedOrCurrentPage(drawing, page); });
}

int WINAPI GetDrawingSymbolCount(TvnDrawing* drawing, DWORD walk_flags) {
  return CountExport(WalkFlags::FromBits(walk_flags), [&] { return PageListOf(drawing); });
}

// The host's flags are ignored and hidden members are counted. A group within the group counts as
// one symbol.
int WINAPI GetGroupedSymbolCount(TvnDrawing* drawing, TvnSymbol* group, DWORD) {
  return CountExport(kWalkHiddenToo, [&] { return MembersOf(drawing, group); });
}

// With no flags set, hidden symbols and those on hidden layers are not found, unlike in
// SymbolFromName. If an id occurs twice, the first in page, layer and symbol order wins.
TvnSymbol* WINAPI SymbolFromID(TvnDrawing* drawing, DWORD id) {
  return Export([&] {
    return FindIn(PageListOf(drawing), {}, [&](CSymbol& symbol) {
      const auto text = symbol.properties().GetStringByName(kSymbolIdProperty);
      // A symbol without the property never matches, not even id 0. The stored text is signed, so
      // "-1" matches id 0xFFFFFFFF.
      return text && ParseSymbolId(*text) == id;
    });
  });
}

TvnSymbol* WINAPI SymbolFromName(TvnDrawing* drawing, LPCSTR name) {
  return Export([&] {
    return FindIn(PageListOf(drawing), kWalkHiddenToo, [&](CSymbol& symbol) {
      return name && symbol.properties().GetString(kNameProperty) == name;
    });
  });
}

// `layer` works both ways: if it holds TVN_HIT_ALL_LAYERS on entry, a hit replaces that with the
// layer's number. With any other value it is not written, and without a hit it stays as it was.
TvnSymbol* WINAPI SymbolFromPoint(TvnDrawing* drawing, const POINT* point, DWORD* layer,
                                  TvnSymbol* previous) {
  return Export([&]() -> TvnSymbol* {
    const DrawingViewRecord* view = ViewOf(drawing);
    const CPage* page = view ? GetCurrentPageObject(drawing) : nullptr;
    if (!page || !point) return nullptr;
    const bool all_layers = layer && *layer == TVN_HIT_ALL_LAYERS;
    // A hit test is bounded as a measurement is, and paid from the call; the bounds that it
    // measures are parts of it, so that they share its bound rather than add their own to it.
    const ScopedWorkPart work(view->context->work_meter(), CallAllowance(),
                              WorkMeter::kMeasuringCapacity);
    const ScopedCallAllowance measuring(view->context->work_meter());
    const auto hit =
        FindSymbolAt(*view->context, *page, all_layers, FromHost(*point), SymbolOf(previous));
    if (!hit) return nullptr;
    // The index counts from 0 and the host's number from 1, so a hit on the first layer gives 1.
    if (all_layers) *layer = hit->layer_index + 1;
    return HandleOf(hit->symbol);
  });
}
