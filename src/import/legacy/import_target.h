// Where the symbols of an import go. The older format has one large sheet, which is cut into a
// grid of pages; a symbol appears on every page that it touches.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/flags.h"
#include "base/service_table.h"
#include "model/pages/page_list.h"

namespace tvn {

class CLegacyFileParser;

enum class LegacyPageLayout : uint16_t {
  OneLargePage = 0x1,   // The whole grid becomes one page.
  FirstPageOnly = 0x2,  // A symbol is not repeated on further pages.
};
TVN_FLAG_ENUM(LegacyPageLayout)

// Asked once, for the first symbol that leaves the first page. The library does not register it.
inline constexpr ServiceId<Flags<LegacyPageLayout>()> LegacyPageLayoutHook{0x110004};

// In file units. The page is the printable area with the margins around it.
struct LegacyPageGeometry {
  CSize printable;
  CRect margins;
};

struct LegacyLayerInfo {
  bool overrides_colors = false;  // Its symbols are drawn in its colour.
  uint32_t color = 0;
  uint16_t mark = 0;
  bool visible = true;
  std::optional<std::string> name;
};

class LegacyImportTarget : Pinned {
 public:
  static constexpr size_t kLayerCount = 64;

  LegacyImportTarget(CLegacyFileParser& parser, CPageList& page_list);

  CPageList& page_list() { return page_list_; }

  // One that gives no grid of pages counts as none.
  void SetGeometry(const LegacyPageGeometry& geometry);
  // From the sheet's origin to that of a page, in drawing units.
  DoublePoint MarginOffset() const;

  // The layer for the symbols that follow; the last one for an index that is out of range.
  void SelectLayer(int32_t index);
  // Of the selected layer.
  LegacyLayerInfo& GetLayerInfo();

  // `bounds` are in file units. False when the symbol was put on no page.
  bool PlaceLegacySymbol(CRefPtr<CSymbol> symbol, const CRect& bounds);

  // Hands the pages to the page list, with their formats and their layers' attributes.
  void FinishLegacyPages();

  uint32_t page_color = UINT32_MAX;
  uint16_t current_layer = 0;  // Of every page.

 private:
  using Cell = std::pair<int32_t, int32_t>;  // Column and row.

  CRect CellsOf(const CRect& bounds) const;
  CLayer& GetTargetLayer(Cell cell);
  bool PlaceOnLargePage(const CRefPtr<CSymbol>& symbol, const CRect& cells);
  bool PlaceOnCells(CRefPtr<CSymbol> symbol, const CRect& cells);
  void SetPageFormat(CPageFormat& format) const;

  CLegacyFileParser& parser_;
  CPageList& page_list_;
  LegacyPageGeometry geometry_;
  std::map<Cell, std::unique_ptr<CPage>> pages_;
  size_t layer_index_ = 0;
  std::array<std::optional<LegacyLayerInfo>, kLayerCount> layers_;

  std::function<Flags<LegacyPageLayout>()> layout_hook_;  // Until it has been asked.
  Flags<LegacyPageLayout> layout_;
  CPoint last_cell_;  // Of the large page.
};

}  // namespace tvn
