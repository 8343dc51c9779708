// The system's input-method library, which is bound at run time and only when it is asked for.
#pragma once

#include "base/scope_guard.h"
#include "base/win32.h"
// clang-format off
#include <imm.h>
// clang-format on

namespace tvn {

// True when it loaded the library just now. After a failure, a later call tries again.
bool BindImm32();
// 0 while the library is not bound.
DWORD ImeGetProperty(HKL layout, DWORD index);

// A window's input context. An own one starts with the open status and the conversion modes of the
// window's, and hands them back at the end.
class CImeBinding : Pinned {
 public:
  CImeBinding(HWND window, bool own_context);
  ~CImeBinding();

  // Null when there is no input method.
  HIMC context() const { return context_; }
  // Makes the input method hand over what is being composed.
  void CompleteComposition() const;

 private:
  HWND window_;
  HIMC context_ = nullptr;
  HIMC own_ = nullptr;       // Null when the window's context is borrowed.
  HIMC previous_ = nullptr;  // The one that gave way to `own_`.
};

}  // namespace tvn
