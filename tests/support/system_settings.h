// Settings of the system that a test changes for a while.
#pragma once

#include <string>

#include "base/handles.h"
#include "support/bytes.h"

namespace tvn::test {

// Creates a registry key, which is deleted again with its values.
class TemporaryKey : Pinned {
 public:
  TemporaryKey(HKEY root, std::string path) : root_(root), path_(std::move(path)) {
    HKEY key = nullptr;
    RegCreateKeyExA(root_, path_.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                    &key, nullptr);
    key_.reset(key);
  }
  ~TemporaryKey() { RegDeleteKeyA(root_, path_.c_str()); }

  void Set(const char* name, DWORD type, const Bytes& value) {
    RegSetValueExA(key_.get(), name, 0, type, value.data(), static_cast<DWORD>(value.size()));
  }
  void SetNumber(const char* name, uint32_t value) { Set(name, REG_DWORD, Bytes().U32(value)); }
  void SetText(const char* name, std::string_view text) {
    Set(name, REG_SZ, Bytes().Text(text).U8(0));
  }

 private:
  HKEY root_;
  std::string path_;
  UniqueKey key_;
};

class CommaLocale : Pinned {
 public:
  CommaLocale() { WriteProfileStringA("Intl", "sDecimal", ","); }
  ~CommaLocale() { WriteProfileStringA("Intl", "sDecimal", "."); }
};

}  // namespace tvn::test
