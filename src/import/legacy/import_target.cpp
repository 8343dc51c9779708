#include "import/legacy/import_target.h"

#include <algorithm>

#include "import/legacy/copy_cost.h"
#include "import/legacy/file_parser.h"
#include "render/attributes/color_pen.h"
#include "render/attributes/solid_fill.h"

namespace tvn {
namespace {

// The column or row of the last unit before the far edge. An extent without any units, such as a
// hairline's on the border of two pages, lies where it starts.
int32_t LastCell(int32_t near_edge, int32_t far_edge, int32_t cell_size) {
  const bool flat = near_edge == far_edge && far_edge > 0;
  return Saturate((int64_t{far_edge} - (flat ? 0 : 1)) / cell_size);
}

struct PrintableSpan {
  double start;
  double end;
};

// An edge outside the page mirrors the other one, or else moves to the edge of the page.
PrintableSpan RepairedSpan(double start, double end, double size) {
  const auto on_page = [size](double edge) { return edge >= 0 && edge <= size; };
  if (!on_page(start)) start = end > 0 && end <= size && size - end <= end ? size - end : 0;
  if (!on_page(end))
    end = start > 0 && start <= size && size - start >= start ? size - start : size;
  return {start, end};
}

void ApplyLayerInfo(const LegacyLayerInfo& info, CLayer& layer) {
  const CColorPen pen(kSolidLineStyle, LegacyColor(info.color));
  const CSolidFill fill(LegacyColor(info.color));
  layer.SetPen(&pen);
  layer.SetFill(&fill);
  const PaintFlags imposed = info.overrides_colors ? kPenMask | kFillMask : PaintFlags();
  layer.attribute_word() = AttributeWord::Of(imposed, imposed);
  layer.properties().SetNumber(kMarkProperty, info.mark);
  layer.properties().SetVisible(info.visible);
  layer.properties().SetString(kNameProperty, info.name);
}

}  // namespace

LegacyImportTarget::LegacyImportTarget(CLegacyFileParser& parser, CPageList& page_list)
    : parser_(parser), page_list_(page_list), layout_hook_(GetService(LegacyPageLayoutHook)) {}

void LegacyImportTarget::SetGeometry(const LegacyPageGeometry& geometry) {
  const auto [width, height] = geometry.printable;
  const bool usable = width >= 0 && height >= 0 && (width > 0 || height == 0);
  geometry_ = usable ? geometry : LegacyPageGeometry{};
}

DoublePoint LegacyImportTarget::MarginOffset() const {
  return parser_.ScaledVector(geometry_.margins.TopLeft());
}

void LegacyImportTarget::SelectLayer(int32_t index) {
  layer_index_ = std::min<size_t>(static_cast<uint32_t>(index), kLayerCount - 1);
}

LegacyLayerInfo& LegacyImportTarget::GetLayerInfo() {
  std::optional<LegacyLayerInfo>& info = layers_[layer_index_];
  return info ? *info : info.emplace();
}

// The first and the last column and row. Divisions go toward zero, so the first page also takes
// what lies less than a page before it.
CRect LegacyImportTarget::CellsOf(const CRect& bounds) const {
  const auto [width, height] = geometry_.printable;
  if (height == 0) return {};
  return {bounds.left / width, bounds.top / height, LastCell(bounds.left, bounds.right, width),
          LastCell(bounds.top, bounds.bottom, height)};
}

CLayer& LegacyImportTarget::GetTargetLayer(Cell cell) {
  std::unique_ptr<CPage>& page = pages_[cell];
  if (!page) page = std::make_unique<CPage>();
  while (page->layers.size() <= layer_index_) {
    page->AddLayer();
    parser_.AllowSymbols(1);  // A layer costs about as much.
  }
  return *page->layers[layer_index_];
}

bool LegacyImportTarget::PlaceLegacySymbol(CRefPtr<CSymbol> symbol, const CRect& bounds) {
  CRect cells = CellsOf(bounds);
  if (layout_.Has(LegacyPageLayout::OneLargePage)) return PlaceOnLargePage(symbol, cells);
  if (cells.right < 0 || cells.bottom < 0) return false;
  cells.left = std::max(cells.left, 0);
  cells.top = std::max(cells.top, 0);
  if (cells != CRect{} && layout_hook_) {
    layout_ = std::exchange(layout_hook_, nullptr)();
    if (layout_.Has(LegacyPageLayout::OneLargePage)) {
      PlaceOnLargePage(symbol, cells);
      // With both answers, the symbol that was asked about also goes onto its first page. There
      // it is a copy, moved to that page's origin; on the large page it stays where it was. A
      // symbol that starts on the large page is there already.
      if (!layout_.Has(LegacyPageLayout::FirstPageOnly) || cells.TopLeft() == CPoint{}) return true;
      symbol = symbol->Copy();
    }
  }
  if (layout_.Has(LegacyPageLayout::FirstPageOnly)) {
    cells.right = cells.left;
    cells.bottom = cells.top;
  }
  return cells.IsValid() && PlaceOnCells(std::move(symbol), cells);
}

bool LegacyImportTarget::PlaceOnLargePage(const CRefPtr<CSymbol>& symbol, const CRect& cells) {
  GetTargetLayer({}).symbols.AddTail(symbol);
  last_cell_ = {std::max(last_cell_.x, cells.right), std::max(last_cell_.y, cells.bottom)};
  return true;
}

bool LegacyImportTarget::PlaceOnCells(CRefPtr<CSymbol> symbol, const CRect& cells) {
  const int32_t copies = Saturate((cells.Width() + int64_t{1}) * (cells.Height() + int64_t{1}) - 1);
  if (copies > 0 && !parser_.AllowSymbols(SaturatingMul(copies, Saturate(CopyCost(*symbol)))))
    return false;

  CPoint previous_offset;
  for (int64_t column = cells.left; column <= cells.right; ++column) {
    for (int64_t row = cells.top; row <= cells.bottom; ++row) {
      if (!parser_.AllowSymbols(0)) return false;
      if (column != cells.left || row != cells.top) symbol = symbol->Copy();
      const CPoint offset = parser_.ScaleLegacyPoint(
          {Saturate(-column * geometry_.printable.cx), Saturate(-row * geometry_.printable.cy)});
      symbol->Move(offset - std::exchange(previous_offset, offset));
      GetTargetLayer({Saturate(column), Saturate(row)}).symbols.AddTail(symbol);
    }
  }
  return true;
}

void LegacyImportTarget::SetPageFormat(CPageFormat& format) const {
  const double scale = parser_.scale();
  const auto& [printable, margins] = geometry_;
  const double width = (printable.cx + margins.left + margins.right) * (last_cell_.x + 1.0) * scale;
  const double height =
      (printable.cy + margins.top + margins.bottom) * (last_cell_.y + 1.0) * scale;
  const auto [left, right] =
      RepairedSpan(margins.left * scale, width - margins.right * scale, width);
  const auto [top, bottom] =
      RepairedSpan(margins.top * scale, height - margins.bottom * scale, height);
  format.Set(width > height, {TruncToInt(width), TruncToInt(height)},
             {TruncToInt(left), TruncToInt(top), TruncToInt(right), TruncToInt(bottom)}, format);
}

void LegacyImportTarget::FinishLegacyPages() {
  if (pages_.empty()) pages_.emplace(Cell{}, std::make_unique<CPage>()).first->second->AddLayer();
  const CSolidFill paper(LegacyColor(page_color));
  for (auto& [cell, page] : pages_) {
    SetPageFormat(page->format);
    page->SetFill(&paper);
    page->current_layer = std::min<int32_t>(current_layer, page->layers.size() - 1);
    for (size_t i = 0; i < page->layers.size(); ++i) {
      if (layers_[i]) ApplyLayerInfo(*layers_[i], *page->layers[i]);
    }
    page_list_.pages.push_back(std::move(page));
  }
  pages_.clear();
  page_list_.current_page = 0;
}

}  // namespace tvn
