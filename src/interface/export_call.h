// What every export does at the library's edge: start it, stop exceptions, and convert handles,
// rectangles and texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/win32.h"
#include "interface/library.h"
#include "model/measuring_context.h"
#include "model/pages/page_list.h"
#include "render/call_work.h"
#include "tvnkelp.h"

namespace tvn {

// The failure of exports that give a count, a length, or a page or layer number.
inline constexpr int kNoNumber = -1;

// Runs an export's body, whose work, and that of its measurements besides the allowance of each,
// is paid from `allowance`. The body is given the meter.
template <class Body, class Result = std::invoke_result_t<Body, WorkMeter&>>
Result ExportWithin(WorkMeter (*allowance)(), Body body,
                    std::type_identity_t<Result> failure = {}) noexcept {
  try {
    if (!CDrawingLibApp::Start()) return failure;
    WorkMeter meter = allowance();
    const ScopedCallAllowance measuring(meter);
    const ScopedCallWork finish(meter);
    return body(meter);
  } catch (...) {
    // Memory ran out. The guards have restored all state.
  }
  return failure;
}

// Runs an export's body, within as much as a drawing may do.
template <class Body, class Result = std::invoke_result_t<Body>>
Result Export(Body body, std::type_identity_t<Result> failure = {}) noexcept {
  return ExportWithin([] { return DrawingAllowance(); }, [&](WorkMeter&) { return body(); },
                      failure);
}

// ---- Handles are addresses; null stays null.

inline CDrawingDoc* DocumentOf(TvnDrawing* drawing) {
  return reinterpret_cast<CDrawingDoc*>(drawing);
}
inline CSymbol* SymbolOf(TvnSymbol* symbol) { return reinterpret_cast<CSymbol*>(symbol); }
inline TvnDrawing* HandleOf(CDrawingDoc* document) {
  return reinterpret_cast<TvnDrawing*>(document);
}
inline TvnSymbol* HandleOf(CSymbol* symbol) { return reinterpret_cast<TvnSymbol*>(symbol); }

// The same for an export that needs a drawing and a symbol; the body is given the symbol.
template <class Body, class Result = std::invoke_result_t<Body, CSymbol&>>
Result SymbolExport(TvnDrawing* drawing, TvnSymbol* symbol, Body body,
                    std::type_identity_t<Result> failure = {}) noexcept {
  return drawing && symbol ? Export([&] { return body(*SymbolOf(symbol)); }, failure) : failure;
}

// ---- The parts of a drawing. Each is null when it, or what should hold it, is missing.

inline DrawingViewRecord* ViewOf(TvnDrawing* drawing) {
  return Library().drawings.FindView(DocumentOf(drawing));
}
inline CPageList* PageListOf(TvnDrawing* drawing) {
  return drawing ? DocumentOf(drawing)->FindPageList() : nullptr;
}
inline CPage* GetCurrentPageObject(TvnDrawing* drawing) {
  const CPageList* list = PageListOf(drawing);
  return list ? list->GetPage(list->current_page) : nullptr;
}
inline CLayer* GetCurrentLayerOf(const CPage* page) {
  return page ? page->GetLayer(page->current_layer) : nullptr;
}
inline CLayer* GetCurrentLayerObject(TvnDrawing* drawing) {
  return GetCurrentLayerOf(GetCurrentPageObject(drawing));
}
// Numbers count from 1.
inline CPage* NumberedPage(TvnDrawing* drawing, int number) {
  const CPageList* list = PageListOf(drawing);
  return list && number > 0 ? list->GetPage(number - 1) : nullptr;
}
inline CLayer* NumberedLayer(const CPage* page, int number) {
  return page && number > 0 ? page->GetLayer(number - 1) : nullptr;
}
inline CLayer* NumberedOrCurrentLayer(const CPage* page, int number) {
  CLayer* layer = NumberedLayer(page, number);
  return layer ? layer : GetCurrentLayerOf(page);
}

// ---- Values

inline CPoint FromHost(const POINT& point) { return {point.x, point.y}; }
inline CRect FromHost(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
inline RECT ToHost(const CRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// Cuts the text to fit. False, and nothing written, without a text or a buffer.
inline bool CopyToHost(std::optional<std::string_view> text, char* buffer, int size) {
  if (!text || !buffer) return false;
  if (size > 0) buffer[text->copy(buffer, size - 1)] = '\0';
  return true;
}

inline int LengthForHost(const std::optional<std::string>& text) {
  return text ? Saturate(text->size()) : kNoNumber;
}

}  // namespace tvn
