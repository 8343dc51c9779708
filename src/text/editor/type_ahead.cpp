/*
 * Collects keys into batches and maps each window to the editor whose batch its timer will flush.
 * A tick flushes that editor, then kills the timer and drops the entry, so one start gives one
 * flush.
 */
#include "text/editor/type_ahead.h"

#include <map>
#include <new>
#include <utility>

#include "base/object_lock.h"
#include "text/editor/text_editor.h"

namespace tvn {
namespace {

// The editors whose keys wait for a window's timer. Used under the object lock.
std::map<HWND, CTextEditor*>& TypeAheadEditorMap() {
  static std::map<HWND, CTextEditor*> editors;
  return editors;
}

void CALLBACK TypeAheadTimerProc(HWND window, UINT, UINT_PTR timer, DWORD) {
  const ScopedObjectLock lock;
  try {
    if (CTextEditor* editor = FindTypeAheadEditor(window)) editor->FlushTypeAhead();
  } catch (const std::bad_alloc&) {
    // The keys are lost; nothing may be thrown through the message loop.
  }
  ::KillTimer(window, timer);
  TypeAheadEditorMap().erase(window);
}

}  // namespace

bool TypeAheadBuffer::Add(uint16_t code) {
  TeKeyEntry& key = keys.emplace_back();
  key.code = code;
  // The exchange hands a pending format over once; one set while keys already wait stays pending
  // until the next batch's first key.
  if (keys.size() == 1) key.style = ToStyle(std::exchange(pending_format, nullptr));
  return keys.size() == kMaxKeys || key.style != TeStyle::None || code == kTeKeyParagraph;
}

bool StartTypeAheadTimer(HWND window, CTextEditor& editor) {
  const ScopedObjectLock lock;
  // A batch that filled up early leaves its timer running; setting the same id again restarts that
  // timer instead of adding a second.
  if (!window || !::SetTimer(window, kTypeAheadTimer, kTypeAheadMilliseconds, TypeAheadTimerProc))
    return false;
  TypeAheadEditorMap()[window] = &editor;
  return true;
}

void StopTypeAheadTimer(HWND window, const CTextEditor& editor) {
  const ScopedObjectLock lock;
  // Also returns when the window has no entry.
  if (FindTypeAheadEditor(window) != &editor) return;
  ::KillTimer(window, kTypeAheadTimer);
  TypeAheadEditorMap().erase(window);
}

CTextEditor* FindTypeAheadEditor(HWND window) {
  const ScopedObjectLock lock;
  const auto found = TypeAheadEditorMap().find(window);
  return found != TypeAheadEditorMap().end() ? found->second : nullptr;
}

}  // namespace tvn
