#pragma once

#include <list>

#include "base/rect.h"
#include "base/ref_object.h"
#include "model/paint_flags.h"
#include "model/symbol.h"

namespace tvn {

inline constexpr uint32_t kSymbolListTag = 0x80000046;

// Symbols in drawing order, lowest first; none is null. A copy shares them.
class CSymbolList : public std::list<CRefPtr<CSymbol>> {
 public:
  using list::list;

  // Does nothing for null.
  void AddTail(CRefPtr<CSymbol> symbol) {
    if (symbol) push_back(std::move(symbol));
  }
  const_iterator Find(const CSymbol* symbol) const;

  // Draws the symbols that meet the context's clip rectangle, asking the thread's DrawStatusHook
  // after each that succeeded. False only when the drawing was stopped: a symbol that fails does
  // not keep the rest of the list, or the layers after it, from being drawn.
  bool Draw(CRenderContext& context, PaintFlags flags) const;
  CRect GetBoundsUnion(CRenderContext& context, BoundsMode mode, PaintFlags flags) const;
  Capabilities GetCapabilities() const;
  int32_t GetPrimitiveCount() const;

  // The readers append. ReadRiff comes after kSymbolListTag; WriteRiff writes the whole group.
  bool ReadRiff(CDocArchive& in) { return ReadRecords(in, kSymbolListTag, SymbolUse::Member); }
  bool WriteRiff(CDocArchive& out) const;
  bool ReadStream(CDocArchive& in) { return ReadStreamRecords(in, SymbolUse::Member); }

 private:
  friend class CSymbol;  // For its links.

  bool ReadRecords(CDocArchive& in, FieldTag group, SymbolUse use);
  bool ReadStreamRecords(CDocArchive& in, SymbolUse use);
};

}  // namespace tvn
