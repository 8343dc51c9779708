#pragma once

#include "base/scope_guard.h"
#include "base/win32.h"

namespace tvn::test {

// The system profile names a decimal comma for a while.
class CommaLocale : Pinned {
 public:
  CommaLocale() { WriteProfileStringA("Intl", "sDecimal", ","); }
  ~CommaLocale() { WriteProfileStringA("Intl", "sDecimal", "."); }
};

}  // namespace tvn::test
