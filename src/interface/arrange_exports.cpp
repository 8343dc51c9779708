// Which symbols a layer holds, and in which order.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "base/object_lock.h"
#include "interface/export_call.h"

using namespace tvn;

namespace {

using Position = CSymbolList::const_iterator;

// `choose(list, position)` gives the position before which the symbol is to lie.
template <class Choose>
bool Restack(TvnDrawing* drawing, TvnSymbol* handle, Choose choose) {
  // The symbol must lie in the current layer, and both must be visible. The end of the list is the
  // top of the stack.
  return Export([&] {
    CLayer* layer = GetCurrentLayerObject(drawing);
    if (!layer || !layer->IsVisible()) return false;
    CSymbolList& list = layer->symbols;
    const Position at = list.Find(SymbolOf(handle));
    if (at == list.end() || !(*at)->IsVisible()) return false;
    const Position before = choose(list, at);
    // Either position would leave the order as it is, so a symbol that is already where it should
    // go gives FALSE.
    if (before == at || before == std::next(at)) return false;
    list.splice(before, list, at);
    return true;
  });
}

// The page of a membership call; null unless the call's layer and the current layer exist.
const CPage* MembershipPage(TvnDrawing* drawing, int page_number, int layer_number) {
  const CPage* page = NumberedPage(drawing, page_number);
  // The current layer belongs to the drawing's current page, which need not be the numbered one.
  return GetCurrentLayerObject(drawing) && NumberedLayer(page, layer_number) ? page : nullptr;
}

struct Place {
  CSymbolList* list;
  Position position;
};

// Searches every layer of the page, so the layer number of a membership call has to be valid but
// does not narrow the search. The place that is returned may lie in another layer.
std::optional<Place> FindOnPage(const CPage* page, TvnSymbol* symbol) {
  if (!page || !symbol) return std::nullopt;
  for (const auto& layer : page->layers) {
    const Position position = layer->symbols.Find(SymbolOf(symbol));
    if (position != layer->symbols.end()) return Place{&layer->symbols, position};
  }
  return std::nullopt;
}

void InsertBefore(const Place& place, TvnSymbol* symbol) {
  // The list gets its CRefPtr before loose_symbols hands the symbol over, so there is no moment
  // between the two holders.
  place.list->insert(place.position, CRefPtr(SymbolOf(symbol)));
  Library().loose_symbols.HandOver(SymbolOf(symbol));
}

// An axis along which either box has no extent sets no limit.
double FittingScale(const CRect& box, const CRect& target) {
  constexpr double kUnlimited = std::numeric_limits<double>::infinity();
  const auto ratio = [](double from, double to) {
    return from > 0 && to > 0 ? to / from : kUnlimited;
  };
  // The smaller ratio wins, so that the box fits both ways: 200 x 100 into 100 x 100 gives 0.5 and
  // 1, hence 0.5. If neither axis sets a limit, the size stays as it is.
  const double scale =
      std::min(ratio(box.Width(), target.Width()), ratio(box.Height(), target.Height()));
  return scale == kUnlimited ? 1 : scale;
}

void PlaceOver(CSymbol& symbol, const CRect& target, bool fit) {
  const CRect box = symbol.GetGeometricBounds();
  // Without valid bounds on both sides the symbol keeps its place and size, and ReplaceSymbol
  // still puts it into the list.
  if (!box.IsValid() || !target.IsValid()) return;
  // Moving first brings the centres together; scaling about the target's centre then keeps them
  // there. `box` was measured before the move, but only its width and height are used after it.
  symbol.Move(target.Center() - box.Center());
  if (fit) {
    const double scale = FittingScale(box, target);
    symbol.Scale(PointToVector(target.Center()), scale, scale);
  }
  symbol.NoteEdited();
}

}  // namespace

BOOL WINAPI MoveSymbolToTop(TvnDrawing* drawing, TvnSymbol* symbol) {
  return Restack(drawing, symbol, [](const CSymbolList& list, Position) { return list.end(); });
}

BOOL WINAPI MoveSymbolToBottom(TvnDrawing* drawing, TvnSymbol* symbol) {
  return Restack(drawing, symbol, [](const CSymbolList& list, Position) { return list.begin(); });
}

BOOL WINAPI StepSymbolUp(TvnDrawing* drawing, TvnSymbol* symbol) {
  return Restack(drawing, symbol, [](const CSymbolList& list, Position at) {
    // Two steps on, because the position right after the symbol is where it already lies: in A B
    // C, A goes before C, which gives B A C. The bound keeps the topmost symbol from stepping past
    // the end, and Restack then reports no change.
    return std::ranges::next(at, 2, list.end());
  });
}

BOOL WINAPI StepSymbolDown(TvnDrawing* drawing, TvnSymbol* symbol) {
  return Restack(drawing, symbol, [](const CSymbolList& list, Position at) {
    // The first entry has no predecessor to step to; returning its own position makes Restack
    // answer FALSE.
    return at == list.begin() ? at : std::prev(at);
  });
}

TvnSymbol* WINAPI CopySymbol(TvnSymbol* symbol) {
  return Export([&] {
    const ScopedObjectLock lock;
    const CRefPtr<CSymbol> copy = symbol ? SymbolOf(symbol)->Copy() : nullptr;
    // The host gets a bare address, so loose_symbols has to hold the copy once the local CRefPtr
    // is gone.
    return copy ? HandleOf(Library().loose_symbols.Hold(copy)) : nullptr;
  });
}

BOOL WINAPI AppendSymbol(TvnDrawing* drawing, int page, int layer, TvnSymbol* symbol) {
  return InsertSymbol(drawing, page, layer, symbol, nullptr);
}

BOOL WINAPI InsertSymbol(TvnDrawing* drawing, int page, int layer, TvnSymbol* symbol,
                         TvnSymbol* reference) {
  return Export([&] {
    const CPage* target = MembershipPage(drawing, page, layer);
    if (!target || !symbol) return false;
    // A reference that is found decides the layer as well as the position: the symbol goes right
    // above it, even if `layer` names another layer. With no reference, or one that is not on the
    // page, it goes on top of the numbered layer, which MembershipPage has already found to exist.
    if (const auto below = FindOnPage(target, reference)) {
      InsertBefore({below->list, std::next(below->position)}, symbol);
    } else {
      CSymbolList& list = NumberedLayer(target, layer)->symbols;
      InsertBefore({&list, list.end()}, symbol);
    }
    return true;
  });
}

BOOL WINAPI RemoveSymbol(TvnDrawing* drawing, int page, int layer, TvnSymbol* symbol) {
  return Export([&] {
    const auto place = FindOnPage(MembershipPage(drawing, page, layer), symbol);
    if (place) place->list->erase(place->position);
    return place.has_value();
  });
}

BOOL WINAPI ReplaceSymbol(TvnDrawing* drawing, int page, int layer, TvnSymbol* symbol,
                          TvnSymbol* replacement, BOOL fit) {
  return Export([&] {
    const auto place = FindOnPage(MembershipPage(drawing, page, layer), symbol);
    if (!place || !replacement) return false;
    // The old symbol is erased last, since its bounds place the replacement and its position in
    // the list tells where to insert. The replacement thus takes over its rank in the stack.
    PlaceOver(*SymbolOf(replacement), SymbolOf(symbol)->GetGeometricBounds(), fit);
    InsertBefore(*place, replacement);
    place->list->erase(place->position);
    return true;
  });
}
