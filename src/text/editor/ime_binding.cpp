/*
 * Loads IMM32.DLL into one process-wide table of entry points, through which a window borrows its
 * input context or gets one of its own. For an own context, the constructor copies the window's
 * input state into it and associates it; the destructor copies the state back and restores the
 * former context.
 */
#include "text/editor/ime_binding.h"

#include "base/handles.h"
#include "base/object_lock.h"

namespace tvn {
namespace {

constinit Imm32 imm;

void CopyInputState(HIMC from, HIMC to) {
  imm.set_open_status(to, imm.get_open_status(from));
  DWORD conversion = 0;
  DWORD sentence = 0;
  // When the read fails, writing the initial zeros would reset the target's modes.
  if (imm.get_conversion_status(from, &conversion, &sentence))
    imm.set_conversion_status(to, conversion, sentence);
}

}  // namespace

Imm32& Imm32Entries() { return imm; }

bool BindImm32() {
  const ScopedObjectLock lock;
  // False also means already bound, so the result does not tell whether the entries can be used.
  if (imm.module) return false;
  imm.module = LoadSystemLibrary("IMM32.DLL").release();
  if (!imm.module) return false;
  imm.create_context.Bind(imm.module, "ImmCreateContext");
  imm.destroy_context.Bind(imm.module, "ImmDestroyContext");
  imm.associate_context.Bind(imm.module, "ImmAssociateContext");
  imm.get_context.Bind(imm.module, "ImmGetContext");
  imm.release_context.Bind(imm.module, "ImmReleaseContext");
  imm.get_open_status.Bind(imm.module, "ImmGetOpenStatus");
  imm.set_open_status.Bind(imm.module, "ImmSetOpenStatus");
  imm.get_conversion_status.Bind(imm.module, "ImmGetConversionStatus");
  imm.set_conversion_status.Bind(imm.module, "ImmSetConversionStatus");
  imm.get_property.Bind(imm.module, "ImmGetProperty");
  imm.notify.Bind(imm.module, "ImmNotifyIME");
  return true;
}

DWORD ImeGetProperty(HKL layout, DWORD index) {
  const ScopedObjectLock lock;
  return imm.get_property(layout, index);
}

CImeBinding::CImeBinding(HWND window, bool own_context) : window_(window) {
  const ScopedObjectLock lock;
  BindImm32();
  // Stays null without the library, and the window's context is then borrowed.
  if (own_context) own_ = imm.create_context();
  if (own_) {
    // Fetched before the association, after which the window would answer with `own_` itself.
    const HIMC current = imm.get_context(window);
    CopyInputState(current, own_);
    imm.release_context(window, current);
    previous_ = imm.associate_context(window, own_);
  }
  context_ = imm.get_context(window);
}

CImeBinding::~CImeBinding() {
  const ScopedObjectLock lock;
  if (own_) {
    if (previous_) CopyInputState(own_, previous_);
    // Comes before the destruction, so that the window is not left with a destroyed context.
    imm.associate_context(window_, previous_);
    imm.destroy_context(own_);
  } else if (context_) {
    imm.release_context(window_, context_);
  }
}

void CImeBinding::CompleteComposition() const {
  const ScopedObjectLock lock;
  if (context_) imm.notify(context_, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
}

}  // namespace tvn
