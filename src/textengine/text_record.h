#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "textengine/style_value.h"

namespace tvn {

struct TeTextRun {
  int32_t start = 0;  // in bytes
  TeStyle style{};

  friend bool operator==(const TeTextRun&, const TeTextRun&) = default;
};

// Text as the host exchanges it: a byte a character (lead and trail byte for a double-byte one),
// with kTeParagraphEnd between paragraphs.
struct TeTextRecord {
  std::string characters;
  std::vector<TeTextRun> runs;
};

}  // namespace tvn
