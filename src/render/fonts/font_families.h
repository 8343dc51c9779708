#pragma once

#include <functional>
#include <string_view>

#include "base/win32.h"

namespace tvn {

// One font as GDI reports it. Only TrueType fonts have the full names and the design metrics: for
// the others no more than the LOGFONT and the TEXTMETRIC at the start of the two may be read.
struct EnumeratedFont {
  const LOGFONTA& description;
  const TEXTMETRICA& metrics;
  DWORD type;

  bool IsTrueType() const { return (type & TRUETYPE_FONTTYPE) != 0; }
};

// Visits the styles of a face or, for an empty name, every family, until `visit` answers false;
// the result is then false too.
bool ForEachFontFamily(HDC dc, std::string_view face,
                       const std::function<bool(const EnumeratedFont&)>& visit);

}  // namespace tvn
