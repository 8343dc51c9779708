// Windows metafiles (the 16-bit format), written by hand.
#pragma once

#include "support/bytes.h"

namespace tvn::test {

class MetafileBytes {
 public:
  // The parameters in their stored order, then any further bytes.
  MetafileBytes& Add(uint16_t function, std::initializer_list<int32_t> words = {},
                     const Bytes& rest = {}) {
    records_.U32(3 + words.size() + (rest.size() + 1) / 2).U16(function);
    for (int32_t word : words) records_.I16(word);
    records_.Add(rest).Repeat(rest.size() % 2);
    return *this;
  }

  Bytes Finish(uint16_t object_slots = 4, uint16_t version = 0x300) const {
    const size_t words = 9 + records_.size() / 2 + 3;
    return Bytes()
        .U16(1)
        .U16(9)
        .U16(version)
        .U32(words)
        .U16(object_slots)
        .U32(words)
        .U16(0)
        .Add(records_)
        .U32(3)
        .U16(0);
  }

 private:
  Bytes records_;
};

// Every kind of record that becomes a symbol, in a window of 100 by 100 units.
Bytes RichMetafile();

}  // namespace tvn::test
