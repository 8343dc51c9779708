// Where a word may be hyphenated.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "textengine/context.h"

namespace tvn {

// The values are those of a cell's TeCellFlag::Grade bits.
enum class TeHyphenGrade : uint16_t { Soft = 1, Good = 2, Weak = 3 };

struct TeHyphenPoint {
  int32_t position = 0;  // how many cells come before the break
  TeHyphenGrade grade = TeHyphenGrade::Good;
};

// No more of a word is offered to the host.
inline constexpr int32_t kTeMaxHyphenatedLetters = 63;

// The usable points of the first word in `cells`, by the current style's rules: its soft hyphens
// if it has any, else what the host proposes.
void TeHyphenateWord(TextEngineContext& context, std::span<const TeCell> cells,
                     std::vector<TeHyphenPoint>& points);

}  // namespace tvn
