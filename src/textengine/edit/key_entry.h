// Typing.
#pragma once

#include <cstdint>
#include <span>

#include "textengine/edit/selection.h"

namespace tvn {

// Key codes that are not characters. kTeFixedSpace and kTeScaledSpace add the entry's value to such
// a space, and kTeSoftHyphen marks the character before the caret.
inline constexpr uint16_t kTeKeyLeft = 1;
inline constexpr uint16_t kTeKeyRight = 2;
inline constexpr uint16_t kTeKeyUp = 3;
inline constexpr uint16_t kTeKeyDown = 4;
inline constexpr uint16_t kTeKeyParagraph = 5;
inline constexpr uint16_t kTeKeyBackspace = 6;
inline constexpr uint16_t kTeKeyDelete = 12;

// Applying an entry fills in what undoes it: the same entry with `undo_code` as its code.
struct TeKeyEntry {
  uint16_t code = 0;
  uint16_t undo_code = 0;
  int32_t value = 0;             // of a fixed or scaled space
  TeStyle style{};               // of an inserted character; null for the style in force
  bool applied = false;          // there was nothing to act on; such an entry is skipped
  bool positions_valid = false;  // a caret key has `position`; an insertion leaves the caret before
  TePositionInfo position;
};

// Unless the first key is a caret key, it replaces the selected text; backspace and delete just
// remove it. The selection ends as a caret.
TeStatus TeApplyKeyEntries(TextEngineContext& context, TeSelection* selection,
                           std::span<TeKeyEntry> entries);

}  // namespace tvn
