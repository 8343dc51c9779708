/*
 * Redirects a registry root to a private key named after the process id, so that tests can fill it
 * through Set while other processes keep theirs. The constructor creates the key and then
 * redirects; the destructor undoes this in reverse.
 */
#pragma once

#include <cstdint>
#include <string>

#include "base/handles.h"

namespace tvn::test {

// Replaces a root key, for this process only, by an empty one. Other test programs share the
// registry and may be running.
class ScratchRegistry : Pinned {
 public:
  explicit ScratchRegistry(HKEY root)
      : root_(root),
        path_("Software\\TvnTests\\" + std::to_string(GetCurrentProcessId())),
        key_(Create(root, path_)) {
    // The key must be opened before this call, while root still leads to the real registry.
    RegOverridePredefKey(root_, key_.get());
  }
  ~ScratchRegistry() {
    // Lifting the redirection first makes the deletion act on the real root, where path_ exists.
    RegOverridePredefKey(root_, nullptr);
    RegDeleteTreeA(root_, path_.c_str());
  }

  void Set(const std::string& path, const char* name, uint32_t value) const {
    Store(path, name, REG_DWORD, &value, sizeof(value));
  }
  void Set(const std::string& path, const char* name, const std::string& text) const {
    // REG_SZ data includes the terminating null, hence the extra byte.
    Store(path, name, REG_SZ, text.c_str(), text.size() + 1);
  }
  void Store(const std::string& path, const char* name, DWORD type, const void* data,
             size_t size) const {
    RegSetValueExA(Create(key_.get(), path).get(), name, 0, type, static_cast<const BYTE*>(data),
                   size);
  }

 private:
  static UniqueKey Create(HKEY parent, const std::string& path) {
    HKEY key = nullptr;
    // Windows refuses a lasting subkey below a volatile one, so every level is created volatile.
    // An existing key is opened, and on failure the result holds null.
    RegCreateKeyExA(parent, path.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                    &key, nullptr);
    return UniqueKey(key);
  }

  // Members are initialized in this order, and key_ needs path_.
  HKEY root_;
  std::string path_;
  UniqueKey key_;
};

}  // namespace tvn::test
