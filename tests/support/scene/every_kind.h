// Every kind of symbol, geometry and attribute that a file can hold, for tests and fuzzers.
#pragma once

#include "support/scene/scene.h"

namespace tvn::test::scene {

inline constexpr int32_t kSpecimenSize = Mm(30);

struct Specimen {
  std::string name;
  Symbols symbols;  // Within the square from the origin to kSpecimenSize.
  bool draws = true;
};
std::vector<Specimen> Specimens();

// The first page has a grid of groups, each a specimen under its name; a second page, a master
// page and a raw component come with it.
Drawing EveryKind();

}  // namespace tvn::test::scene
