// The work that repeating something makes, in the units of CLegacyFileParser::AllowSymbols.
#pragma once

#include <cstdint>

#include "model/symbol.h"

namespace tvn {

// At least 1. Copies share their geometry and their images, but each has its own text.
int64_t CopyCost(CSymbol& symbol);

}  // namespace tvn
