#pragma once

#include "model/pages/style_holder.h"
#include "model/symbol_list.h"

namespace tvn {

inline constexpr uint32_t kLayerTag = 0x80000040;

// A layer with this value in this property is left out under PaintFlag::SkipUnprintedLayers.
inline constexpr uint16_t kLayerPrintProperty = 13;
inline constexpr uint16_t kUnprintedLayer = 65535;

// A copy shares the symbols.
class CLayer : public CStyleHolder {
 public:
  bool Draw(CRenderContext& context, PaintFlags flags) override;

  // The reader comes after kLayerTag; the writer writes the whole group.
  bool ReadRiff(CDocArchive& in);
  bool WriteRiff(CDocArchive& out) const;
  bool ReadStream(CDocArchive& in);

  CSymbolList symbols;
};

}  // namespace tvn
