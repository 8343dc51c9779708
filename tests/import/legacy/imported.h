#pragma once

#include <vector>

#include "base/handles.h"
#include "docfile/drawing_doc.h"
#include "import/legacy/legacy_import.h"
#include "model/pages/page_list.h"
#include "render/render_context.h"
#include "support/canvas.h"
#include "support/legacy_file.h"

namespace tvn::test {

// A document into which a stream of the older format has been imported.
struct Imported {
  explicit Imported(const Bytes& stream)
      : ok(ImportLegacyDrawing(document, "", CopyToGlobal(LegacyMemoryBlock(stream)).get())) {}
  explicit Imported(const LegacyFile& file) : Imported(file.Build()) {}
  explicit Imported(const LegacyObject& object) : Imported(LegacyFile().Add(object)) {}

  CPageList& list() const { return *document.FindPageList(); }
  CPage& page(int index = 0) const { return *list().pages.at(index); }
  std::vector<CSymbol*> Symbols(int page_index = 0, int layer = 0) const {
    std::vector<CSymbol*> symbols;
    for (const auto& symbol : page(page_index).layers.at(layer)->symbols) {
      symbols.push_back(symbol.GetPtr());
    }
    return symbols;
  }
  CSymbol& First() const { return *Symbols().at(0); }

  // With that many file units of the default resolution to a pixel.
  void Draw(Canvas& canvas, double units_per_pixel = 1, int page_index = 0) const {
    const auto context = CRenderContext::CreateForDC(canvas.dc());
    const double scale = 480 / (25400 * units_per_pixel);
    context->SetDeviceMatrix({scale, 0, 0, scale, 0, 0});
    page(page_index).Draw(*context, {});
  }

  CDrawingDoc document;
  bool ok;
};

// File units that are ten drawing units each.
inline LegacyFile MetricLegacyFile() {
  return LegacyFile().Add(25, Bytes().U16(1000)).Add(26, Bytes().U16(1).Repeat(6));
}

}  // namespace tvn::test
