#include "model/paint/motif.h"

#include "model/symbol_factory.h"

namespace tvn {

Motif::Motif(const CGroupSymbol* group) {
  if (!group) return;
  group_ = RefCast<CGroupSymbol>(group->Copy());
  primitive_count_ = group->GetPrimitiveCount();
  capabilities_ = group->GetCapabilities();
}

CRect Motif::GetBox(int32_t least_side) const {
  CRect box = group_ ? group_->GetBounds(kFillMask) : kEmptyRect;
  if (box.right == box.left) box.right = SaturatingAdd(box.left, least_side);
  if (box.bottom == box.top) box.bottom = SaturatingAdd(box.top, least_side);
  return box;
}

void Motif::MakeUnique() {
  if (group_ && group_->RefCount() > 1) group_ = RefCast<CGroupSymbol>(group_->Copy());
}

// The symbol may also stand elsewhere in the drawing, so it is a copy that is kept.
void Motif::Adopt(CDocArchive& in, const CRefPtr<CSymbol>& symbol) {
  const CGroupSymbol* const group = AsGroup(symbol.GetPtr());
  if (!group) return;
  *this = Motif(group);
  if (group_->links()) in.linking_objects.emplace_back(group_);
}

bool Motif::ReadRiff(CDocArchive& in) {
  CRefPtr<CSymbol> symbol;
  if (!ReadSymbolRiff(in, symbol)) return false;
  Adopt(in, symbol);
  return true;
}

bool Motif::ReadStream(CDocArchive& in) {
  CRefPtr<CSymbol> symbol;
  if (!ReadSymbol(in, symbol) || !symbol) return false;
  Adopt(in, symbol);
  return true;
}

// In a file every attribute has a group of its own, and only the children are shared.
bool Motif::WriteRiff(CDocArchive& out) const {
  if (!group_) return true;
  return group_->RefCount() > 1 ? group_->Copy()->WriteRiff(out) : group_->WriteRiff(out);
}

}  // namespace tvn
