// The face that stands in for those that are not installed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tvn {

struct DefaultFace {
  std::string name;
  uint8_t charset = 0;
};

// An empty name, or one that no font can be made from, means Arial. No text may be in use
// meanwhile.
void SetDefaultFace(std::string_view name);
const DefaultFace& GetDefaultFace();

}  // namespace tvn
