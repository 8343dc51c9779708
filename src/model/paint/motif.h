#pragma once

#include <cstdint>

#include "model/symbols/group_symbol.h"

namespace tvn {

// The small drawing that an attribute repeats (a tile, or a marker of any shape), or none. Its
// group belongs to no page. Copies share it, since attributes are cloned at every turn of a
// drawing.
class Motif {
 public:
  Motif() = default;
  // Holds a copy of the group.
  explicit Motif(const CGroupSymbol* group);

  explicit operator bool() const { return static_cast<bool>(group_); }
  CGroupSymbol* get() const { return group_.GetPtr(); }
  CGroupSymbol* operator->() const { return get(); }
  // Known without a walk through the group.
  uint64_t primitive_count() const { return primitive_count_; }
  Capabilities capabilities() const { return capabilities_; }
  // Not valid for a group with nothing in it. A side of no length gets `least_side`.
  CRect GetBox(int32_t least_side) const;

  // Before a change that other holders must not see.
  void MakeUnique();

  // Two motifs are equal when they hold the very same children.
  friend bool operator==(const Motif& a, const Motif& b) {
    return a.group_ == b.group_ || (a && b && a->children() == b->children());
  }

  // A symbol's record. One that is no group is dropped, and the motif stays as it is.
  // After kSymbolRecordTag.
  bool ReadRiff(CDocArchive& in);
  // Fails when the record yields no symbol at all.
  bool ReadStream(CDocArchive& in);
  // Writes nothing without a group.
  bool WriteRiff(CDocArchive& out) const;

 private:
  void Adopt(CDocArchive& in, const CRefPtr<CSymbol>& symbol);

  CRefPtr<CGroupSymbol> group_;
  uint64_t primitive_count_ = 0;
  Capabilities capabilities_;
};

}  // namespace tvn
