#pragma once

#include "model/bodies/data_block.h"
#include "model/symbol.h"

namespace tvn {

// Another component's data, such as a picture, which draws and measures itself.
class CEmbeddedSymbol : public CSymbol {
 public:
  explicit CEmbeddedSymbol(CRefPtr<CDataBlock> block = nullptr)
      : CSymbol(SymbolKind::Embedded), block_(std::move(block)) {}

  CDataBlock* data_block() const { return block_.GetPtr(); }
  void SetDataBlock(CRefPtr<CDataBlock> block);

  CRefPtr<CSymbol> Copy() const override { return MakeRef<CEmbeddedSymbol>(*this); }
  Capabilities GetCapabilities() const override;
  int32_t GetPrimitiveCount() const override;

  // An unreadable block is left out, with a warning.
  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in) override;

 protected:
  StoredBody GetStoredBody() const override { return {block_.GetPtr()}; }
  bool DrawContents(CRenderContext& context, PaintFlags flags) override;
  CRect CalcBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) override;

 private:
  bool ReadBlockField(CRiffArchive& in, bool tagged);

  CRefPtr<CDataBlock> block_;
};

}  // namespace tvn
