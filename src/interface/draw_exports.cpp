// Drawing a page, a layer or a symbol.
#include "geometry/rects.h"
#include "interface/export_call.h"
#include "interface/host_surface.h"
#include "interface/metafile_picture_output.h"
#include "interface/view_mapping.h"
#include "render/context_guards.h"
#include "render/devices/halftone.h"

using namespace tvn;

namespace {

// Everything takes the context's black hairline and empty fill, and pictures become frames.
constexpr PaintFlags kOutlinesOnly = PaintFlags::FromBits(0x3e3f);

PaintFlags PaintFlagsFor(DWORD draw_flags) {
  return draw_flags & TVN_DRAW_ATTRIBUTES ? PaintFlags{} : kOutlinesOnly;
}

// Sets the context's view matrix. A drawing without a view has the initial placement every time.
void MapView(CRenderContext& context, DrawingViewRecord* view, const CRect& contents,
             const MapRequest& request) {
  ViewPlacement initial;
  context.SetViewMatrix(MapContents(context, contents, request, view ? view->placement : initial));
}

const CFillAttr& FillOf(const CPage& page) {
  // A page without a fill counts as invisible, so callers need no null test.
  return page.GetFill() ? *page.GetFill() : EngineInvisibleFill();
}

// The page's fill and the invisible pen stay current, for what finds nothing else to inherit.
void PaintBackground(CRenderContext& context, const CPage& page, const CPage* master,
                     const CRect& destination) {
  context.SetFill(&FillOf(page));
  context.SetPen(&EngineInvisiblePen());
  // The master's fill shows only where a master is drawn and the page's own fill is invisible. The
  // guard covers just the rectangle; after it the page's fill is current again, even if the
  // master's was painted.
  const ScopedFill fill(context, FillOf(master && !FillOf(page).IsVisible() ? *master : page));
  context.DrawRectangle(context.DeviceToObjectRect(destination));
}

bool DrawPages(CRenderContext& context, CPage& page, CPage* master, PaintFlags flags) {
  // The master is drawn first and so lies beneath the page. If it fails, the page is not drawn;
  // having no master is no failure.
  return (!master || master->Draw(context, flags)) && page.Draw(context, flags);
}

// These show what they draw for as long as it takes.
bool DrawShown(CRenderContext& context, CSymbol& symbol, PaintFlags flags) {
  if (symbol.IsVisible()) return symbol.Draw(context, flags);
  // The guard is set up before the symbol is shown, so it is hidden again even if drawing throws.
  const ScopeExit hide([&] { symbol.SetVisible(false); });
  symbol.SetVisible(true);
  return symbol.Draw(context, flags);
}

bool DrawShown(CRenderContext& context, CLayer& layer, PaintFlags flags) {
  // `was` is captured when the guard is made and has to be read before the next line overwrites
  // it.
  const ScopeExit restore([&, was = layer.IsVisible()] { layer.properties().SetVisible(was); });
  layer.properties().SetVisible(true);
  return layer.Draw(context, flags);
}

// Symbols that lie wholly outside the host's clip rectangle, in device pixels, are passed over. A
// margin keeps rounding from passing over one that reaches into it.
void CullOutside(CRenderContext& context, const CRect& clip) {
  constexpr int32_t kMarginPixels = 2;
  CRect shown;
  // The host's rectangle may have its sides swapped, and inflating it like that would shrink it,
  // hence the normalizing. A clip from 10 to 20 keeps what reaches into 8 to 22, within the limits
  // that the context already had.
  IntersectRects(shown, context.GetDeviceClipRect(),
                 InflatedRect(NormalizedRect(clip), kMarginPixels, kMarginPixels));
  context.SetDeviceClipRect(shown);
}

}  // namespace

BOOL WINAPI DrawPage(TvnDrawing* drawing, HDC dc, const RECT* destination, const RECT* clip, DWORD,
                     DWORD draw_flags, DWORD map_mode, int scale_percent) {
  return Export([&] {
    CPage* page = GetCurrentPageObject(drawing);
    if (!page || !destination) return false;
    HostSurface surface(dc);
    if (!surface) return false;
    CRenderContext& context = surface.context();
    // The optional lets the clip outlive the `if` that creates it and last until drawing ends. The
    // host's rectangle is converted here, before MapView changes the matrix.
    std::optional<ScopedClip> clipped;
    if (clip && !clipped.emplace(context, context.DeviceToObjectRect(FromHost(*clip))))
      return false;

    CPage* master = DocumentOf(drawing)->GetMasterPage();
    // The content bounds below are given `master` even when it is not drawn, so asking for the
    // master page or not does not shift the mapping.
    CPage* drawn_master = draw_flags & TVN_DRAW_MASTER_PAGE ? master : nullptr;
    const bool draws = !(draw_flags & TVN_DRAW_MAP_ONLY);
    const MapRequest request{FromHost(*destination), Flags<MapFlag>::FromBits(map_mode),
                             scale_percent};
    // The background comes before the view matrix and the page clip are set: it is to fill the
    // host's destination, not just the contents.
    if (draws && draw_flags & TVN_DRAW_ATTRIBUTES)
      PaintBackground(context, *page, drawn_master, request.destination);

    const CRect contents = GetPageContentBounds(*page, master);
    DrawingViewRecord* view = ViewOf(drawing);
    MapView(context, view, contents, request);
    // Leaves the new matrix in the drawing's own view, so that it outlasts this surface. KeepView
    // maps this one drawing without touching it.
    if (view && !request.mode.Has(MapFlag::KeepView))
      view->context->SetViewMatrix(context.view_matrix());
    context.SetPageClipRect(contents);
    if (clip) CullOutside(context, FromHost(*clip));
    // With TVN_DRAW_MAP_ONLY the view has been mapped by now, but nothing is drawn and the result
    // is FALSE.
    return draws && DrawPages(context, *page, drawn_master, PaintFlagsFor(draw_flags));
  });
}

BOOL WINAPI DrawLayer(TvnDrawing* drawing, HDC dc, int layer, const RECT* destination,
                      DWORD draw_flags, BOOL draw_hidden) {
  return Export([&] {
    // A layer number that names no layer, such as 0, stands for the current layer.
    CLayer* drawn = NumberedOrCurrentLayer(GetCurrentPageObject(drawing), layer);
    if (!drawn || !destination || !(drawn->IsVisible() || draw_hidden)) return false;
    HostSurface surface(dc);
    if (!surface) return false;
    MapView(surface.context(), ViewOf(drawing), {}, {FromHost(*destination), MapFlag::View});
    return DrawShown(surface.context(), *drawn, PaintFlagsFor(draw_flags));
  });
}

BOOL WINAPI DrawSymbol(TvnDrawing* drawing, TvnSymbol* symbol, HDC dc, const RECT* destination,
                       DWORD draw_flags, DWORD map_mode, BOOL draw_hidden) {
  return SymbolExport(drawing, symbol, [&](CSymbol& drawn) {
    if (!destination || !(drawn.IsVisible() || draw_hidden)) return false;
    HostSurface surface(dc);
    if (!surface) return false;
    // Any mode but TVN_MAP_VIEW fits the symbol into the destination and centres it.
    const auto mode = map_mode == TVN_MAP_VIEW ? MapFlag::View : MapFlag::Fit | MapFlag::Center;
    MapView(surface.context(), ViewOf(drawing), GetContentBounds(drawn),
            {FromHost(*destination), mode});
    return DrawShown(surface.context(), drawn, PaintFlagsFor(draw_flags));
  });
}

HGLOBAL WINAPI DrawPageAsMetafile(TvnDrawing* drawing, TvnSymbol* symbol) {
  // A symbol takes precedence over the page, but the drawing is still required. Hidden symbols are
  // recorded too, and the empty flags mean that attributes are drawn in full.
  if (symbol) {
    return SymbolExport(drawing, symbol, [](CSymbol& drawn) {
      const auto draw = [&](CRenderContext& context) { return DrawShown(context, drawn, {}); };
      // release() gives up ownership, so the memory passes to the host.
      return RecordMetafilePicture(GetContentBounds(drawn), draw).release();
    });
  }
  return Export([&]() -> HGLOBAL {
    CPage* page = GetCurrentPageObject(drawing);
    if (!page) return nullptr;
    // Unlike DrawPage, which needs a flag for it, this takes in the master page whenever there is
    // one.
    CPage* master = DocumentOf(drawing)->GetMasterPage();
    const auto draw = [&](CRenderContext& context) {
      return DrawPages(context, *page, master, {});
    };
    return RecordMetafilePicture(GetPageContentBounds(*page, master), draw).release();
  });
}

HPALETTE WINAPI GetDrawingPalette() {
  constexpr int32_t kFreePaletteEntries = 236;  // Of 256, the system keeps 20.
  // As with the metafile, the host owns the palette that it gets.
  return Export([] { return CreateColorCubePalette(kFreePaletteEntries).release(); });
}
