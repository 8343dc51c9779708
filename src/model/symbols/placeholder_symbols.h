// Symbols that stand in for records of no known class. They draw nothing and have no bounds.
#pragma once

#include "model/bodies/value_list.h"
#include "model/symbol.h"

namespace tvn {

// Keeps a RIFF record, and writes it back.
class CUnknownSymbol : public CSymbol {
 public:
  CUnknownSymbol() : CSymbol(SymbolKind::Placeholder) {}

  const CValueList& values() const { return values_; }

  CRefPtr<CSymbol> Copy() const override { return MakeRef<CUnknownSymbol>(*this); }

  bool ReadRiff(CDocArchive& in) override { return values_.ReadRiff(in, *this); }
  bool WriteRiff(CDocArchive& out) const override { return values_.WriteRecordOnce(out, *this); }
  bool ReadStream(CDocArchive& in) override {
    return CSymbol::ReadStream(in) && values_.ReadStream(in);
  }

 protected:
  CRect CalcBounds(CRenderContext&, BoundsMode, PaintFlags) override { return kEmptyRect; }

  CValueList values_{kSymbolRecordTag};
};

// Keeps the bytes of a stream record. The RIFF form leaves it out.
class CUnknownStreamSymbol final : public CSymbol {
 public:
  CUnknownStreamSymbol(uint8_t type_code, uint32_t body_size)
      : CSymbol(SymbolKind::Placeholder), type_code_(type_code), body_size_(body_size) {}

  uint8_t type_code() const { return type_code_; }
  std::span<const uint8_t> bytes() const { return bytes_; }

  CRefPtr<CSymbol> Copy() const override { return MakeRef<CUnknownStreamSymbol>(*this); }

  bool ReadRiff(CDocArchive&) override { return true; }
  bool WriteRiff(CDocArchive&) const override { return true; }
  bool ReadStream(CDocArchive& in) override { return in.ReadArray(bytes_, body_size_); }

 private:
  CRect CalcBounds(CRenderContext&, BoundsMode, PaintFlags) override { return kEmptyRect; }

  uint8_t type_code_;
  uint32_t body_size_;
  std::vector<uint8_t> bytes_;
};

}  // namespace tvn
