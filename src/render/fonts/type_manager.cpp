#include "render/fonts/type_manager.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "base/handles.h"
#include "render/fonts/font_spec.h"

namespace tvn {
namespace {

// Everything that the type manager exports to its clients. We call only two of them.
constexpr auto kEntryNames = std::to_array<std::string_view>({
    "ATMAddFont16",          "ATMBaseFillEnd16",       "ATMBBoxBaseXYShowText16",
    "ATMBeginFontChange16",  "ATMClearAllForce16",     "ATMForceFontChange16",
    "ATMEndFontChange16",    "_ATMEnumDBFonts32@16",   "_ATMEnumFonts32@12",
    "_ATMEnumMMFonts32@16",  "ATMFillClosePath16",     "ATMFillCurveTo16",
    "ATMFillEnd16",          "ATMFillGetCharBBox16",   "ATMFillLineTo16",
    "ATMFillMoveTo16",       "ATMFillStart16",         "ATMFontAvailable16",
    "ATMFontSelected16",     "ATMForceCreate16",       "ATMForceDefer16",
    "ATMForceExactWidth16",  "ATMGetBuildStr16",       "ATMGetDBFontInfo16",
    "ATMGetFontBBox16",      "ATMGetFontInfo16",       "ATMGetFontPaths16",
    "ATMGetFontType16",      "ATMGetGlyphList16",      "ATMGetMenuName16",
    "_ATMGetOutline32@32",   "ATMGetPostScriptName16", "ATMGetVersion16",
    "ATMInstallSubstFont16", "ATMMakePFM16",           "ATMMakePSS16",
    "ATMMarkDC16",           "ATMRemoveFont16",        "ATMRemoveSubstFont16",
    "ATMSelectEncoding16",   "ATMSelectObject16",      "ATMSetDeferState16",
    "ATMSetFlags16",         "ATMSetSubstState16",     "ATMXYShowText16",
});

consteval size_t EntryIndex(std::string_view name) {
  return std::ranges::find(kEntryNames, name) - kEntryNames.begin();
}

using IsUpEntry = int WINAPI();
using FontAvailableEntry = int WINAPI(const char* face, int weight, int italic, int underline,
                                      int strike_out, int32_t* result);
using GetOutlineEntry = int WINAPI(HDC dc, int character, const AtmMatrix* matrix,
                                   decltype(AtmOutlineCallbacks::move_to),
                                   decltype(AtmOutlineCallbacks::line_to),
                                   decltype(AtmOutlineCallbacks::curve_to),
                                   decltype(AtmOutlineCallbacks::close_path), void* user);

struct Binding {
  bool loaded = false;
  std::array<void*, kEntryNames.size()> entries{};  // Null for those that are missing.
};
constinit Binding binding;

template <class Function, size_t kIndex>
Function* Entry() {
  return reinterpret_cast<Function*>(std::get<kIndex>(binding.entries));
}

}  // namespace

HMODULE LoadAtmLibrary() { return LoadSystemLibrary("ATM32T.dll").release(); }

bool BindAtm(HMODULE module) {
  binding = {};
  if (!module) return false;
  const auto is_up = FindEntryPoint<IsUpEntry>(module, "ATMIsUp16");
  if (is_up && is_up() == 0) return false;
  binding.loaded = true;
  std::ranges::transform(kEntryNames, binding.entries.begin(), [module](std::string_view name) {
    return FindEntryPoint<void>(module, name.data());
  });
  return true;
}

bool AtmAvailable() { return binding.loaded; }

int AtmFontAvailable(const char* face, int weight, uint8_t italic, uint8_t underline,
                     uint8_t strike_out, int32_t* result) {
  const auto entry = Entry<FontAvailableEntry, EntryIndex("ATMFontAvailable16")>();
  return entry ? entry(face, weight, italic, underline, strike_out, result) : 0;
}

bool IsAtmFont(const LOGFONTA& font) {
  if (!AtmAvailable()) return false;
  int32_t result = 0;
  return AtmFontAvailable(std::string(FaceOf(font)).c_str(), font.lfWeight, font.lfItalic,
                          font.lfUnderline, font.lfStrikeOut, &result) != 0;
}

int AtmGetOutline(HDC dc, int8_t character, const AtmMatrix& matrix,
                  const AtmOutlineCallbacks& callbacks, void* user) {
  const auto entry = Entry<GetOutlineEntry, EntryIndex("_ATMGetOutline32@32")>();
  if (!entry) return binding.loaded ? kAtmEntryMissing : kAtmNotLoaded;
  return entry(dc, character, &matrix, callbacks.move_to, callbacks.line_to, callbacks.curve_to,
               callbacks.close_path, user);
}

}  // namespace tvn
