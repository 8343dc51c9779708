// Where a reader's bytes come from.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/win32.h"

namespace tvn {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  virtual uint64_t Size() const = 0;

  // Fills all of `bytes` from `offset`; false when the source ends first or cannot be read.
  bool ReadAt(uint64_t offset, std::span<uint8_t> bytes) {
    return Holds(offset, bytes.size()) && (bytes.empty() || Fetch(offset, bytes));
  }
  bool Holds(uint64_t offset, uint64_t count) const {
    return offset <= Size() && count <= Size() - offset;
  }

 private:
  // The range is inside the source and not empty.
  virtual bool Fetch(uint64_t offset, std::span<uint8_t> bytes) = 0;
};

// The bytes must outlive the source.
std::unique_ptr<ByteSource> OpenMemorySource(std::span<const uint8_t> bytes);
// Keeps the caller's block locked while it lives. Null when it cannot be locked.
std::unique_ptr<ByteSource> OpenGlobalSource(HGLOBAL block);
// Others may read the file meanwhile, but not write it. Null when it cannot be opened.
std::unique_ptr<ByteSource> OpenFileSource(const std::string& path);

}  // namespace tvn
