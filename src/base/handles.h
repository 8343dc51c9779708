// Owners and guards for the platform's handles.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>

#include "base/scope_guard.h"
#include "base/win32.h"

namespace tvn {

#define TVN_CLOSER(Name, Handle, close)                     \
  struct Name {                                             \
    void operator()(Handle handle) const { close(handle); } \
  }
TVN_CLOSER(GdiObjectCloser, HGDIOBJ, ::DeleteObject);
TVN_CLOSER(DcCloser, HDC, ::DeleteDC);
TVN_CLOSER(MetafileCloser, HMETAFILE, ::DeleteMetaFile);
TVN_CLOSER(GlobalCloser, HGLOBAL, ::GlobalFree);
TVN_CLOSER(ModuleCloser, HMODULE, ::FreeLibrary);
TVN_CLOSER(KeyCloser, HKEY, ::RegCloseKey);
TVN_CLOSER(KernelCloser, HANDLE, ::CloseHandle);
#undef TVN_CLOSER

template <class Handle, class Closer>
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<Handle>, Closer>;

using UniquePen = UniqueHandle<HPEN, GdiObjectCloser>;
using UniqueBrush = UniqueHandle<HBRUSH, GdiObjectCloser>;
using UniqueFont = UniqueHandle<HFONT, GdiObjectCloser>;
using UniqueBitmap = UniqueHandle<HBITMAP, GdiObjectCloser>;
using UniqueRegion = UniqueHandle<HRGN, GdiObjectCloser>;
using UniquePalette = UniqueHandle<HPALETTE, GdiObjectCloser>;
using UniqueDc = UniqueHandle<HDC, DcCloser>;
using UniqueMetafile = UniqueHandle<HMETAFILE, MetafileCloser>;
using UniqueGlobal = UniqueHandle<HGLOBAL, GlobalCloser>;
using UniqueModule = UniqueHandle<HMODULE, ModuleCloser>;
using UniqueKey = UniqueHandle<HKEY, KeyCloser>;
using UniqueKernelHandle = UniqueHandle<HANDLE, KernelCloser>;  // Null, never the invalid value.

// Selects a pen, brush, font or bitmap for a while.
class [[nodiscard]] ScopedSelect : Pinned {
 public:
  ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
  ~ScopedSelect() {
    if (previous_) ::SelectObject(dc_, previous_);
  }
  explicit operator bool() const { return previous_ != nullptr; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Saves the whole state of a device context. The restore is relative, as metafiles need.
class [[nodiscard]] ScopedSaveDc : Pinned {
 public:
  explicit ScopedSaveDc(HDC dc) : dc_(dc), saved_(::SaveDC(dc) != 0) {}
  ~ScopedSaveDc() {
    if (saved_) ::RestoreDC(dc_, -1);
  }
  explicit operator bool() const { return saved_; }

 private:
  HDC dc_;
  bool saved_;
};

// The bytes of a global memory block; none when it cannot be locked.
class [[nodiscard]] ScopedGlobalLock : Pinned {
 public:
  explicit ScopedGlobalLock(HGLOBAL block) : block_(block) {
    if (void* data = block ? ::GlobalLock(block) : nullptr) {
      bytes_ = {static_cast<uint8_t*>(data), ::GlobalSize(block)};
    }
  }
  ~ScopedGlobalLock() {
    if (bytes_.data()) ::GlobalUnlock(block_);
  }
  explicit operator bool() const { return bytes_.data() != nullptr; }
  std::span<uint8_t> bytes() const { return bytes_; }

 private:
  HGLOBAL block_;
  std::span<uint8_t> bytes_;
};

// A new movable block holding `bytes`; null when memory is short.
inline UniqueGlobal CopyToGlobal(std::span<const uint8_t> bytes, UINT flags = GMEM_MOVEABLE) {
  UniqueGlobal block(::GlobalAlloc(flags, bytes.size()));
  if (bytes.empty()) return block;
  const ScopedGlobalLock lock(block.get());
  if (!lock) return nullptr;
  std::memcpy(lock.bytes().data(), bytes.data(), bytes.size());
  return block;
}

// Null when the file cannot be opened.
inline UniqueKernelHandle OpenFileHandle(const std::string& path, DWORD access, DWORD sharing,
                                         DWORD disposition) {
  HANDLE file = ::CreateFileA(path.c_str(), access, sharing, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  return UniqueKernelHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

// An entry point of a module, as the function type that it is known to have.
template <class Function>
Function* FindEntryPoint(HMODULE module, const char* name) {
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// Loads a library from the system directory only, never along the search path.
inline UniqueModule LoadSystemLibrary(const char* file_name) {
  char directory[MAX_PATH];
  const UINT length = ::GetSystemDirectoryA(directory, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  return UniqueModule(::LoadLibraryA((std::string(directory) + '\\' + file_name).c_str()));
}

}  // namespace tvn
