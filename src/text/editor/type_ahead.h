// Typed keys wait here, so that a burst of them is composed and drawn once.
#pragma once

#include <cstdint>
#include <vector>

#include "base/win32.h"
#include "text/format_holder.h"
#include "textengine/edit/key_entry.h"

namespace tvn {

class CTextEditor;

// Ticks for the window's own procedure while an editor is open.
inline constexpr UINT_PTR kEditingTimer = 50;
inline constexpr UINT kEditingTimerMilliseconds = 175;
// Runs from the first key of a batch.
inline constexpr UINT_PTR kTypeAheadTimer = 51;
inline constexpr UINT kTypeAheadMilliseconds = 75;

struct TypeAheadBuffer {
  static constexpr size_t kMaxKeys = 49;

  // Returns whether the batch must be applied now: it is full, ends a paragraph, or brings a new
  // format.
  bool Add(uint16_t code);
  void SetTypingFormat(CTextFormatHolder* holder) { current_format = pending_format = holder; }

  std::vector<TeKeyEntry> keys;
  bool timed = false;  // The timer runs for these keys.
  // The frame's holder list keeps both alive.
  CTextFormatHolder* current_format = nullptr;  // What typed text takes, as far as that is known.
  CTextFormatHolder* pending_format = nullptr;  // For the first key of the next batch.
};

// Makes the editor the one whose keys the window's timer applies; false when it cannot be set.
bool StartTypeAheadTimer(HWND window, CTextEditor& editor);
// Leaves the timer alone when it runs for another editor.
void StopTypeAheadTimer(HWND window, const CTextEditor& editor);
// The editor that waits for the window's timer, if any.
CTextEditor* FindTypeAheadEditor(HWND window);

}  // namespace tvn
