// The system's input-method library, which is bound at run time and only when it is asked for.
#pragma once

#include "base/handles.h"
#include "base/scope_guard.h"
#include "base/win32.h"
// clang-format off
#include <imm.h>
// clang-format on

namespace tvn {

// An entry point that answers 0 while it is missing.
template <class Function>
struct OptionalEntry {
  void Bind(HMODULE module, const char* name) { function = FindEntryPoint<Function>(module, name); }
  template <class... Arguments>
  auto operator()(Arguments... arguments) const {
    return function ? function(arguments...) : decltype(function(arguments...)){};
  }

  Function* function = nullptr;
};

struct Imm32 {
  HMODULE module = nullptr;  // Never freed.
  OptionalEntry<decltype(::ImmCreateContext)> create_context;
  OptionalEntry<decltype(::ImmDestroyContext)> destroy_context;
  OptionalEntry<decltype(::ImmAssociateContext)> associate_context;
  OptionalEntry<decltype(::ImmGetContext)> get_context;
  OptionalEntry<decltype(::ImmReleaseContext)> release_context;
  OptionalEntry<decltype(::ImmGetOpenStatus)> get_open_status;
  OptionalEntry<decltype(::ImmSetOpenStatus)> set_open_status;
  OptionalEntry<decltype(::ImmGetConversionStatus)> get_conversion_status;
  OptionalEntry<decltype(::ImmSetConversionStatus)> set_conversion_status;
  OptionalEntry<decltype(::ImmGetProperty)> get_property;
  OptionalEntry<decltype(::ImmNotifyIME)> notify;
};

// The process's one table, used under the object lock. Other entries can be put into it to try
// the binding on a system without an input method.
Imm32& Imm32Entries();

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
