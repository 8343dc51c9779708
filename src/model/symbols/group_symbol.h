#pragma once

#include <optional>

#include "model/symbol_list.h"
#include "model/symbols/clip_rectangle.h"

namespace tvn {

// Symbols that are drawn as one, and that can inherit the group's attributes.
class CGroupSymbol : public CStyledSymbol {
 public:
  explicit CGroupSymbol(CSymbolList children = {})
      : CStyledSymbol(SymbolKind::Group), children_(std::move(children)) {}
  // Like `other`, around children that look as its own do.
  CGroupSymbol(const CGroupSymbol& other, CSymbolList children);
  CGroupSymbol(const CGroupSymbol&) = delete;

  const CSymbolList& children() const { return children_; }
  // For a change that is about to be made to the list.
  CSymbolList& EditChildren();
  // At any depth.
  bool ContainsText() const;

  // Shares the children, except text symbols and the groups around them, which are copied.
  CRefPtr<CSymbol> Copy() const final;
  Capabilities GetCapabilities() const override { return children_.GetCapabilities(); }
  int32_t GetPrimitiveCount() const override {
    return SaturatingAdd(1, children_.GetPrimitiveCount());
  }

  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in) override;

 protected:
  bool DrawContents(CRenderContext& context, PaintFlags flags) override;
  CRect CalcBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) override;
  uint64_t CatchUpWithEdits() override;

  bool ReadGroupField(CDocArchive& in, uint32_t tag);
  bool WriteGroupFields(CDocArchive& out) const;

  CSymbolList children_;

 private:
  // Nothing when there is no text at any depth.
  std::optional<CSymbolList> ChildrenWithOwnText() const;
  virtual CRefPtr<CSymbol> CopyAround(CSymbolList children) const {
    return MakeRef<CGroupSymbol>(*this, std::move(children));
  }

  uint64_t caught_up_at_ = 0;       // The latest edit anywhere, when the children were last asked.
  uint64_t latest_inner_edit_ = 0;  // The cached bounds know of the edits up to this one.
};

// The symbol as a group; null when it is none.
inline CGroupSymbol* AsGroup(CSymbol* symbol) {
  return symbol && symbol->GetKind() == SymbolKind::Group ? static_cast<CGroupSymbol*>(symbol)
                                                          : nullptr;
}

class CClipGroupSymbol : public CGroupSymbol {
 public:
  explicit CClipGroupSymbol(const CRect& clip = kEmptyRect) : clip_{clip} {}
  CClipGroupSymbol(const CClipGroupSymbol& other, CSymbolList children)
      : CGroupSymbol(other, std::move(children)), clip_(other.clip_) {}

  const CRect& clip_rect() const { return clip_.rect; }

  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in) override;

 protected:
  bool DrawContents(CRenderContext& context, PaintFlags flags) override;
  CRect CalcBounds(CRenderContext& context, BoundsMode mode, PaintFlags flags) override;

 private:
  CRefPtr<CSymbol> CopyAround(CSymbolList children) const override {
    return MakeRef<CClipGroupSymbol>(*this, std::move(children));
  }

  ClipRectangle clip_;
};

}  // namespace tvn
