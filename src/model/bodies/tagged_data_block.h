#pragma once

#include "model/bodies/data_block.h"
#include "model/bodies/value_list.h"

namespace tvn {

// Keeps the tagged record of a component that is not present.
class CTaggedDataBlock final : public CDataBlock {
 public:
  explicit CTaggedDataBlock(uint32_t class_id) : CDataBlock(0, class_id) {}

  const CValueList& values() const { return values_; }

  CRefPtr<CDataBlock> Copy() const override { return MakeRef<CTaggedDataBlock>(*this); }
  bool IsTagged() const override { return true; }

  bool ReadRiff(CDocArchive& in) override;
  bool WriteRiff(CDocArchive& out) const override;
  bool ReadStream(CDocArchive& in) override;

 private:
  CValueList values_;
};

}  // namespace tvn
