/*
 * Owns the open drawings in a map keyed by the document's address, which also serves as the handle
 * to look them up. One lock guards the map itself, not the use of what it returns.
 */
#include "interface/open_drawings.h"

namespace tvn {

std::unique_ptr<CRenderContext> CreateDisplayContext() {
  auto context = CRenderContext::CreateDC("display");
  return context->SetUnitsPerInch(kDrawingUnitsPerInch) ? std::move(context) : nullptr;
}

CDrawingDoc* DrawingMap::Add(std::unique_ptr<CDrawingDoc> document) {
  CDrawingDoc* const address = document.get();
  Entry entry{std::move(document), {.context = CreateDisplayContext()}};
  // The entry already owns the document, so a failure here frees it.
  if (!entry.view.context) return nullptr;
  const ScopedLock lock(lock_);
  entries_.emplace(address, std::move(entry));
  return address;
}

DrawingViewRecord* DrawingMap::FindView(const CDrawingDoc* document) {
  const ScopedLock lock(lock_);
  const auto entry = entries_.find(document);
  // The pointer stays good after the lock is released, as an unordered_map does not move its
  // elements when it grows. It ends when the drawing is freed.
  return entry == entries_.end() ? nullptr : &entry->second.view;
}

// What is freed outlives the lock, so that other threads do not wait for a large drawing.
bool DrawingMap::Free(const CDrawingDoc* document) {
  // Declared before the lock, and therefore destroyed after it.
  Entries::node_type freed;
  const ScopedLock lock(lock_);
  freed = entries_.extract(document);
  return !freed.empty();
}

bool DrawingMap::FreeAll() {
  Entries freed;
  const ScopedLock lock(lock_);
  freed.swap(entries_);
  return !freed.empty();
}

}  // namespace tvn
