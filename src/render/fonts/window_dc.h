// Guards for trying fonts out on a window.
#pragma once

#include <string>

#include "base/handles.h"
#include "base/scope_guard.h"
#include "base/win32.h"

namespace tvn {

// A window's device context; the screen's for a null window.
class [[nodiscard]] ScopedWindowDc : Pinned {
 public:
  explicit ScopedWindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
  ~ScopedWindowDc() {
    if (dc_) ::ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// A new font, selected into a window's device context.
class [[nodiscard]] ScopedWindowFont : Pinned {
 public:
  ScopedWindowFont(HWND window, const LOGFONTA& font)
      : font_(::CreateFontIndirectA(&font)), dc_(window), selection_(dc_.get(), font_.get()) {}
  explicit operator bool() const { return static_cast<bool>(selection_); }
  HDC dc() const { return dc_.get(); }

 private:
  UniqueFont font_;
  ScopedWindowDc dc_;
  ScopedSelect selection_;
};

// The face that GDI picked for the selected font; empty when it cannot tell.
inline std::string SelectedFace(HDC dc) {
  char face[LF_FACESIZE + 1] = {};
  return ::GetTextFaceA(dc, LF_FACESIZE, face) > 0 ? face : "";
}

}  // namespace tvn
