#pragma once

#include <utility>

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
  void Adopt(CDocArchive& in, CRefPtr<CSymbol> symbol);

  CRefPtr<CGroupSymbol> group_;
};

}  // namespace tvn
