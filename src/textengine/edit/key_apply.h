// What one key does to a text.
#pragma once

#include <cstdint>

#include "textengine/edit/key_entry.h"
#include "textengine/edit/paragraph_edit.h"

namespace tvn {

constexpr bool TeIsCaretKey(uint16_t code) { return code >= kTeKeyLeft && code <= kTeKeyDown; }

struct TeKeyResult {
  TeTextPoint caret;               // before the motion
  int32_t motion = 0;              // for TeMovePositions
  TeParagraph* changed = nullptr;  // the first paragraph that must be composed again
};

// Also fills in the entry's undo fields; with `keep_undo`, not those of a deleted character.
TeKeyResult TeApplyKeyToParagraph(TextEngineContext& context, TeTextPoint caret, TeKeyEntry& entry,
                                  bool keep_undo);

}  // namespace tvn
