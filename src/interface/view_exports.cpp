// The drawing's view, and the size and place of its contents.
#include "interface/export_call.h"
#include "interface/host_surface.h"
#include "interface/view_mapping.h"

using namespace tvn;

namespace {

// What the host finds in its rectangle when a symbol's bounds could not be given.
constexpr RECT kNoRect{-2, -2, -2, -2};

std::optional<CRect> CurrentContents(TvnDrawing* drawing) {
  const CPage* page = GetCurrentPageObject(drawing);
  if (!page) return std::nullopt;
  // The master page's symbols count too, so the box can reach beyond the page's own contents.
  return GetPageContentBounds(*page, DocumentOf(drawing)->GetMasterPage());
}

// The position is dropped: a box from (10, 20) to (110, 70) gives {0, 0, 100, 50}.
RECT SizeOf(const CRect& rect) { return {0, 0, rect.Width(), rect.Height()}; }

}  // namespace

int WINAPI GetCurrentScalePercentage(TvnDrawing* drawing) {
  return Export([&] {
    const DrawingViewRecord* view = ViewOf(drawing);
    // 0 stands for a drawing without a view.
    return view ? view->placement.scale_percent : 0;
  });
}

BOOL WINAPI GetCurrentViewOffset(TvnDrawing* drawing, POINT* offset) {
  return Export([&] {
    const DrawingViewRecord* view = ViewOf(drawing);
    if (!view || !offset) return false;
    // The host's offset has the opposite sign to the remembered one: (30, -10) is reported as
    // (-30, 10).
    const CPoint negated = CPoint{} - view->placement.offset;
    *offset = {negated.x, negated.y};
    return true;
  });
}

BOOL WINAPI GetSymbolUnion(TvnDrawing* drawing, HDC dc, RECT* size, DWORD* pixels_per_inch) {
  return Export([&] {
    const auto contents = CurrentContents(drawing);
    if (!contents || !size) return false;
    // The size is measured on the host's device context and not in the view's, so this call does
    // not ask for a view, unlike GetSymbolUnionLogical.
    HostSurface surface(dc);
    if (!surface) return false;
    *size = SizeOf(surface.context().ObjectToDeviceRect(*contents));
    // The resolution is optional for the host, and is the horizontal one.
    if (pixels_per_inch) *pixels_per_inch = surface.context().caps().pixels_per_inch.cx;
    return true;
  });
}

BOOL WINAPI GetSymbolUnionLogical(TvnDrawing* drawing, RECT* size) {
  return Export([&] {
    const auto contents = size && ViewOf(drawing) ? CurrentContents(drawing) : std::nullopt;
    if (contents) *size = SizeOf(*contents);
    return contents.has_value();
  });
}

BOOL WINAPI GetSymbolRect(TvnDrawing* drawing, TvnSymbol* symbol, RECT* rect) {
  // Tested ahead of the export call because the next statement already writes through the pointer.
  if (!rect) return FALSE;
  *rect = kNoRect;
  return SymbolExport(drawing, symbol, [&](CSymbol& target) {
    const DrawingViewRecord* view = ViewOf(drawing);
    // Without a view the rectangle keeps kNoRect and the call gives false.
    if (view) *rect = ToHost(view->context->ObjectToDeviceRect(GetContentBounds(target)));
    return view != nullptr;
  });
}

// Drawing units need no conversion, so this works without a view.
BOOL WINAPI GetSymbolRectLogical(TvnDrawing* drawing, TvnSymbol* symbol, RECT* rect) {
  if (!rect) return FALSE;
  *rect = kNoRect;
  return SymbolExport(drawing, symbol, [&](CSymbol& target) {
    *rect = ToHost(GetContentBounds(target));
    return true;
  });
}
