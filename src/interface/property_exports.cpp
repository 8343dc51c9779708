// A symbol's visible flag, name, id and named properties.
#include "base/text.h"
#include "interface/export_call.h"
#include "interface/symbol_id.h"

using namespace tvn;

namespace {

// The property name that stands for the symbol's name.
constexpr char kName[] = "Name";

// Nothing for a null name. The name's own property is reached by "Name" in any case, so "NAME"
// reads it too; other names are looked up among the named properties.
std::optional<std::string> PropertyOf(const CSymbol& symbol, const char* name) {
  if (!name) return std::nullopt;
  return EqualsIgnoringCase(name, kName) ? symbol.properties().GetString(kNameProperty)
                                         : symbol.properties().GetStringByName(name);
}

}  // namespace

BOOL WINAPI GetSymbolVisibleFlag(TvnDrawing* drawing, TvnSymbol* symbol) {
  return SymbolExport(drawing, symbol, [](CSymbol& target) { return target.IsVisible(); });
}

BOOL WINAPI SetSymbolVisibleFlag(TvnDrawing* drawing, TvnSymbol* symbol, BOOL visible) {
  // The result is what SetVisible reports, not the new state of the flag.
  return SymbolExport(drawing, symbol, [&](CSymbol& target) { return target.SetVisible(visible); });
}

BOOL WINAPI SetAllSymbolVisibleFlags(TvnDrawing* drawing, BOOL visible) {
  return Export([&] {
    if (const CLayer* layer = GetCurrentLayerObject(drawing)) {
      // Goes through the symbols that the current layer lists directly; it does not itself descend
      // into groups.
      for (const auto& symbol : layer->symbols) symbol->SetVisible(visible);
    }
    // Succeeds for any drawing that is not null, even when there is no current layer and nothing
    // was changed.
    return drawing != nullptr;
  });
}

BOOL WINAPI GetProperty(TvnDrawing* drawing, TvnSymbol* symbol, LPCSTR name, LPSTR buffer,
                        int size) {
  const bool found = SymbolExport(drawing, symbol, [&](CSymbol& target) {
    return CopyToHost(PropertyOf(target, name), buffer, size);
  });
  // Reached both when the property is missing and when copying it failed, so the host does not go
  // on to read old contents of its buffer as the value.
  if (!found) CopyToHost("", buffer, size);
  return found;
}

int WINAPI GetPropertyLength(TvnDrawing* drawing, TvnSymbol* symbol, LPCSTR name) {
  // Uses the same lookup as GetProperty, so a length asked for first belongs to the text that is
  // copied later.
  const auto length = [&](CSymbol& target) { return LengthForHost(PropertyOf(target, name)); };
  return SymbolExport(drawing, symbol, length, kNoNumber);
}

BOOL WINAPI SetProperty(TvnDrawing* drawing, TvnSymbol* symbol, LPCSTR name, LPCSTR value) {
  return SymbolExport(drawing, symbol, [&](CSymbol& target) {
    if (!name) return false;
    // A null value is passed on as no value, which is kept apart from a text of length zero.
    const auto text = value ? std::optional<std::string_view>(value) : std::nullopt;
    if (std::string_view(name) == kName) {
      target.properties().SetString(kNameProperty, text);
    } else {
      target.properties().SetStringByName(name, text);
    }
    return true;
  });
}

BOOL WINAPI GetSymbolName(TvnDrawing* drawing, TvnSymbol* symbol, LPSTR buffer, int size) {
  return GetProperty(drawing, symbol, kName, buffer, size);
}

int WINAPI GetSymbolNameLength(TvnDrawing* drawing, TvnSymbol* symbol) {
  return GetPropertyLength(drawing, symbol, kName);
}

BOOL WINAPI SetSymbolName(TvnDrawing* drawing, TvnSymbol* symbol, LPCSTR name) {
  return SetProperty(drawing, symbol, kName, name);
}

BOOL WINAPI GetSymbolID(TvnDrawing* drawing, TvnSymbol* symbol, DWORD* id) {
  // Without a place for the id the call fails before the symbol is looked at. Otherwise the id is
  // cleared first, so it reads 0 if the lookup fails.
  if (!id) return FALSE;
  *id = 0;
  return SymbolExport(drawing, symbol, [&](CSymbol& target) {
    const std::string text = PropertyOf(target, kSymbolIdProperty).value_or("");
    *id = ParseSymbolId(text);
    // Success depends on there being text, not on the number: a stored "0" gives id 0 and TRUE,
    // while a symbol without the property gives id 0 and FALSE.
    return !text.empty();
  });
}

BOOL WINAPI SetSymbolID(TvnDrawing* drawing, TvnSymbol* symbol, DWORD id) {
  // Room for the longest int with its sign, and for the terminating zero that `sizeof` counts in.
  char text[sizeof "-2147483648"];
  // Written as a signed number, so 4294967295 is stored as "-1". The width of 0 adds no leading
  // spaces.
  IntToStr(static_cast<int>(id), text, 0);
  return SetProperty(drawing, symbol, kSymbolIdProperty, text);
}
