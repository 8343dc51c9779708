#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "base/rect.h"

namespace tvn::test {

// Stored bytes, written by hand. Numbers are little-endian unless the name says otherwise.
class Bytes : public std::vector<uint8_t> {
 public:
  Bytes() = default;
  Bytes(std::initializer_list<uint8_t> bytes) : vector(bytes) {}
  explicit Bytes(std::span<const uint8_t> bytes) : vector(bytes.begin(), bytes.end()) {}

  Bytes& U8(uint32_t value) {
    push_back(static_cast<uint8_t>(value));
    return *this;
  }
  Bytes& U16(uint32_t value) { return U8(value).U8(value >> 8); }
  Bytes& U32(uint32_t value) { return U16(value).U16(value >> 16); }
  Bytes& I16(int32_t value) { return U16(value); }
  Bytes& I32(int32_t value) { return U32(value); }
  Bytes& BigU16(uint32_t value) { return U8(value >> 8).U8(value); }
  Bytes& BigU32(uint32_t value) { return BigU16(value >> 16).BigU16(value); }
  Bytes& F64(double value) {
    const auto bits = std::bit_cast<uint64_t>(value);
    return U32(static_cast<uint32_t>(bits)).U32(static_cast<uint32_t>(bits >> 32));
  }
  Bytes& Point(CPoint p) { return I32(p.x).I32(p.y); }
  Bytes& Rect(const CRect& r) { return Point(r.TopLeft()).Point(r.BottomRight()); }
  Bytes& Repeat(size_t count, uint8_t value = 0) {
    resize(size() + count, value);
    return *this;
  }
  Bytes& Text(std::string_view text) {
    for (char c : text) U8(c);
    return *this;
  }
  Bytes& Add(std::span<const uint8_t> bytes) {
    for (uint8_t byte : bytes) U8(byte);
    return *this;
  }
  Bytes& Add(std::initializer_list<uint8_t> bytes) {
    return Add(std::span(bytes.begin(), bytes.size()));
  }

  // The RIFF form's plain field, and its group from `begin_tag` to the matching end tag.
  Bytes& Field(uint32_t tag, const Bytes& body) { return U32(tag).U32(body.size()).Add(body); }
  Bytes& Group(uint32_t begin_tag, const Bytes& body) {
    return U32(begin_tag).Add(body).U32(begin_tag | 1);
  }

  // The compound form's variable-length number, and its record of a length and a body.
  Bytes& Length(uint32_t value) {
    if (value < 0x80) return U8(value);
    return value < 0x4000 ? BigU16(0x8000 | value) : BigU32(0xc0000000 | value);
  }
  Bytes& Record(const Bytes& body) { return Length(body.size()).Add(body); }

  Bytes First(size_t count) const { return Bytes(std::span(data(), count)); }
};

}  // namespace tvn::test
