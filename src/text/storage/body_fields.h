// The plain fields of a text body in the RIFF form.
#pragma once

#include <cstdint>

#include "archive/doc_archive.h"

namespace tvn {

inline constexpr uint32_t kPlainTextField = 128;  // With a final 0. It makes the frame a plain one.
inline constexpr uint32_t kEngineStreamField = 129;
inline constexpr uint32_t kPlainAnchorField = 136;
inline constexpr uint32_t kPlainPlacementField = 137;  // The paragraph value and the alignment.
inline constexpr uint32_t kPlainAnchorModeField = 140;

// A field that ends in a 16-bit number, which is kept in 32 bits.
template <class... Before>
bool ReadFieldEndingInWord(CDocArchive& in, int32_t& word, Before&... before) {
  return in.ReadFieldBody([&](uint32_t length) {
    return length < kStoredSize<Before..., int16_t> ||
           (in.Read(before...) && in.ReadAs<int16_t>(word));
  });
}

}  // namespace tvn
