// Pages and layers: their numbers, names and visible flags.
#include "interface/export_call.h"

using namespace tvn;

namespace {

// False for a missing owner, so callers pass on the result of their page or layer lookup
// unchecked.
bool CopyName(const CStyleOwner* owner, char* buffer, int size) {
  return owner && CopyToHost(owner->properties().GetString(kNameProperty), buffer, size);
}

// A missing layer and a hidden one both give false; the getters below do not tell them apart.
bool IsShown(const CLayer* layer) { return layer && layer->IsVisible(); }

bool ShowLayer(CLayer* layer, BOOL flag) {
  // Only the lowest bit of the host's flag counts: 1 and -1 show the layer, 0 and 2 hide it.
  if (layer) layer->properties().SetVisible(flag & 1);
  // Tells whether there was a layer to change, not whether it is now visible.
  return layer != nullptr;
}

}  // namespace

int WINAPI GetNumberOfPages(TvnDrawing* drawing) {
  return Export(
      [&] {
        const CPageList* list = PageListOf(drawing);
        // A list without pages gives 0, which differs from having no list at all.
        return list ? Saturate(list->pages.size()) : kNoNumber;
      },
      kNoNumber);
}

int WINAPI GetCurrentPage(TvnDrawing* drawing) {
  return Export(
      [&] {
        const CPageList* list = PageListOf(drawing);
        // Pages are stored counting from 0, but the host counts from 1.
        return list ? list->current_page + 1 : kNoNumber;
      },
      kNoNumber);
}

BOOL WINAPI SetCurrentPage(TvnDrawing* drawing, int page) {
  return Export([&] {
    // The index is stored in 16 bits. Page 32768 becomes index 32767 and still fits; page 32769 is
    // refused even if it exists, rather than being cut to a wrong index.
    if (!NumberedPage(drawing, page) || !std::in_range<int16_t>(page - 1)) return false;
    PageListOf(drawing)->current_page = static_cast<int16_t>(page - 1);
    return true;
  });
}

BOOL WINAPI GetPageName(TvnDrawing* drawing, int page, LPSTR buffer, int size) {
  return Export([&] { return CopyName(NumberedPage(drawing, page), buffer, size); });
}

int WINAPI GetNumberOfLayers(TvnDrawing* drawing) {
  return Export(
      [&] {
        const CPage* page = GetCurrentPageObject(drawing);
        // Counts the layers of the current page only, as do all the layer functions here; changing
        // the page changes which layers a number refers to.
        return page ? Saturate(page->layers.size()) : kNoNumber;
      },
      kNoNumber);
}

int WINAPI GetCurrentLayer(TvnDrawing* drawing) {
  return Export(
      [&] {
        const CPage* page = GetCurrentPageObject(drawing);
        return page ? page->current_layer + 1 : kNoNumber;
      },
      kNoNumber);
}

BOOL WINAPI SetCurrentLayer(TvnDrawing* drawing, int layer) {
  return Export([&] {
    CPage* page = GetCurrentPageObject(drawing);
    // This check also covers the page: the assignment below relies on NumberedLayer finding
    // nothing when there is no page.
    if (!NumberedLayer(page, layer)) return false;
    page->current_layer = layer - 1;
    return true;
  });
}

BOOL WINAPI GetLayerName(TvnDrawing* drawing, int layer, LPSTR buffer, int size) {
  return Export(
      [&] { return CopyName(NumberedLayer(GetCurrentPageObject(drawing), layer), buffer, size); });
}

BOOL WINAPI GetLayerVisibleFlag(TvnDrawing* drawing, int layer) {
  return Export([&] { return IsShown(NumberedLayer(GetCurrentPageObject(drawing), layer)); });
}

BOOL WINAPI SetLayerVisibleFlag(TvnDrawing* drawing, int layer, BOOL visible) {
  return Export(
      [&] { return ShowLayer(NumberedLayer(GetCurrentPageObject(drawing), layer), visible); });
}

BOOL WINAPI GetCurrentLayerVisibleFlag(TvnDrawing* drawing) {
  return Export([&] { return IsShown(GetCurrentLayerObject(drawing)); });
}

BOOL WINAPI SetCurrentLayerVisibleFlag(TvnDrawing* drawing, BOOL visible) {
  return Export([&] { return ShowLayer(GetCurrentLayerObject(drawing), visible); });
}

BOOL WINAPI SetAllLayerVisibleFlags(TvnDrawing* drawing, BOOL visible) {
  return Export([&] {
    const CPage* page = GetCurrentPageObject(drawing);
    if (!page) return false;
    // Hidden layers and the current one are treated alike, and a page without layers still counts
    // as success.
    for (const auto& layer : page->layers) ShowLayer(layer.get(), visible);
    return true;
  });
}
