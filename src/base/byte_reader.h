#pragma once

#include <cstdint>
#include <span>

#include "base/byte_order.h"

namespace tvn {

// Checked little-endian reading of bytes in memory. A read past the end gives zeros and leaves
// the reader failed for good, so a list of fields needs one test, after the last.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  size_t position() const { return position_; }
  size_t remaining() const { return bytes_.size() - position_; }

  // The next `count` bytes, or none.
  std::span<const uint8_t> Take(uint64_t count) {
    if (!ok_ || count > remaining()) {
      ok_ = false;
      return {};
    }
    position_ += count;
    return bytes_.subspan(position_ - count, count);
  }
  void Skip(uint64_t count) { Take(count); }

  template <StoredField T>
  T Get() {
    const auto bytes = Take(sizeof(T));
    return bytes.empty() ? T{} : LoadLittle<T>(bytes.data());
  }

  template <StoredField... T>
  bool Read(T&... fields) {
    ((fields = Get<T>()), ...);
    return ok_;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace tvn
