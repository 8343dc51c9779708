// Sound inputs for each target, from the tests' file builders. Small ones mutate best.
#pragma once

#include "support/bytes.h"

namespace tvn::test {

std::vector<Bytes> RiffSeeds();
std::vector<Bytes> StreamSeeds();
std::vector<Bytes> LegacySeeds();
std::vector<Bytes> MetafileSeeds();
std::vector<Bytes> TextSeeds();

}  // namespace tvn::test
