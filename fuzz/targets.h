#pragma once

#include <array>
#include <string_view>

#include "support/bytes.h"

namespace tvn::test {

struct FuzzTarget {
  std::string_view name;
  bool (*run)(const Bytes& input);  // Whether the input loaded.
  std::vector<Bytes> (*seeds)();
  Bytes (*file)(const Bytes& input);  // The drawing file that a host would open for it.
};
extern const std::array<FuzzTarget, 5> kFuzzTargets;

}  // namespace tvn::test
