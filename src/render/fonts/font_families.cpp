#include "render/fonts/font_families.h"

#include <exception>
#include <string>

namespace tvn {
namespace {

struct Enumeration {
  const std::function<bool(const EnumeratedFont&)>& visit;
  bool going = true;
  std::exception_ptr failure = nullptr;  // Carried round GDI, which exceptions must not cross.
};

int CALLBACK FontListEnumProc(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD type,
                              LPARAM user) {
  auto& enumeration = *reinterpret_cast<Enumeration*>(user);
  try {
    enumeration.going = enumeration.visit({*font, *metrics, type});
  } catch (...) {
    enumeration.failure = std::current_exception();
    enumeration.going = false;
  }
  return enumeration.going;
}

}  // namespace

bool ForEachFontFamily(HDC dc, std::string_view face,
                       const std::function<bool(const EnumeratedFont&)>& visit) {
  Enumeration enumeration{visit};
  const std::string name(face.substr(0, LF_FACESIZE - 1));
  ::EnumFontFamiliesA(dc, name.empty() ? nullptr : name.c_str(), FontListEnumProc,
                      reinterpret_cast<LPARAM>(&enumeration));
  if (enumeration.failure) std::rethrow_exception(enumeration.failure);
  return enumeration.going;
}

}  // namespace tvn
