#pragma once

#include "model/style_owner.h"

namespace tvn {

// What pages and layers have in common: attributes for their symbols to inherit.
class CStyleHolder : public WithAttributes<CStyleOwner> {
 protected:
  static constexpr uint32_t kStyleTag = 0x80000042;

  // The reader comes after kStyleTag; the writer writes the whole group.
  bool ReadStyleRiff(CDocArchive& in);
  bool WriteStyleRiff(CDocArchive& out) const;
  bool ReadStyleStream(CDocArchive& in);
};

}  // namespace tvn
