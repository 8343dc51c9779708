/*
 * Expands stored blocks into a buffer of the caller and encodes run lengths. Each expander checks
 * the room left before it writes and returns the number of bytes produced, or nullopt for damaged
 * input, when part of the buffer may already be overwritten.
 */
#include "archive/block_codec.h"

#include <algorithm>
#include <array>

namespace tvn {
namespace {

constexpr uint8_t kRunMark = 0xfe;  // Followed by a count and a value.
constexpr size_t kRunSize = 3;
constexpr size_t kLongestRun = 255;

std::optional<size_t> ExpandRunLength(std::span<const uint8_t> stored, std::span<uint8_t> out) {
  size_t size = 0;
  while (!stored.empty()) {
    const bool is_run = stored[0] == kRunMark;
    if (is_run && stored.size() < kRunSize) return std::nullopt;
    // The bytes fe 04 20 give four times 20. A count of zero is accepted and gives nothing.
    const size_t count = is_run ? stored[1] : 1;
    if (count > out.size() - size) return std::nullopt;
    std::fill_n(out.data() + size, count, is_run ? stored[2] : stored[0]);
    size += count;
    stored = stored.subspan(is_run ? kRunSize : 1);
  }
  return size;
}

// Codes of one width, most significant bit first.
class CodeReader {
 public:
  CodeReader(std::span<const uint8_t> bytes, int width) : bytes_(bytes), width_(width) {}

  std::optional<uint32_t> Next() {
    for (; bit_count_ < width_; bit_count_ += 8) {
      if (bytes_.empty()) return std::nullopt;
      bits_ = bits_ << 8 | bytes_[0];
      bytes_ = bytes_.subspan(1);
    }
    bit_count_ -= width_;
    // Bits left over serve the next code: with a width of 12, ab cd ef gives abc, keeps d, then
    // gives def. At most 19 bits are waiting, so 32 are enough.
    return bits_ >> bit_count_ & ((1u << width_) - 1);
  }

 private:
  std::span<const uint8_t> bytes_;
  int width_;
  uint32_t bits_ = 0;
  int bit_count_ = 0;
};

// The highest code ends the block. There is no clear code: a full table stays as it is.
std::optional<size_t> ExpandLzw(std::span<const uint8_t> stored, int width,
                                std::span<uint8_t> out) {
  constexpr uint32_t kFirstStringCode = 256;
  constexpr int kWidestCode = 12;
  const uint32_t end_code = (1u << width) - 1;

  // A code stands for an earlier string and the byte after it, which lie together in the output.
  struct Stretch {
    uint16_t start, length;
  };
  std::array<Stretch, 1 << kWidestCode> strings;
  uint32_t next_code = kFirstStringCode;
  out = out.first(std::min(out.size(), kLargestBlock));

  CodeReader codes(stored, width);
  size_t size = 0;
  while (const auto code = codes.Next()) {
    // The end code is tested first, as it is never below next_code. A block without any output is
    // invalid, and so is one that runs out before this code.
    if (*code == end_code) return size > 0 ? std::optional(size) : std::nullopt;
    if (*code >= next_code) return std::nullopt;
    const bool is_byte = *code < kFirstStringCode;
    const size_t length = is_byte ? 1 : strings[*code].length;
    if (length > out.size() - size) return std::nullopt;
    // Byte by byte: the newest string ends with its own first byte.
    for (size_t i = 0; i < length; ++i) {
      out[size + i] = is_byte ? static_cast<uint8_t>(*code) : out[strings[*code].start + i];
    }
    // The new string includes one byte not yet written, which the next code supplies. Codes 97 and
    // 256 show it: 97 writes "a" and makes 256 the two bytes from position 0, so 256 copies "a"
    // and then the byte it has just written, giving "aaa".
    if (next_code < end_code) {
      strings[next_code++] = {static_cast<uint16_t>(size), static_cast<uint16_t>(length + 1)};
    }
    size += length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<size_t> ExpandBlock(BlockMethod method, std::span<const uint8_t> stored,
                                  std::span<uint8_t> out) {
  switch (method) {
    case BlockMethod::Stored:
      if (stored.size() > out.size()) return std::nullopt;
      std::ranges::copy(stored, out.begin());
      return stored.size();
    case BlockMethod::RunLength:
      return ExpandRunLength(stored, out);
    case BlockMethod::Lzw11:
      return ExpandLzw(stored, 11, out);
    case BlockMethod::Lzw12:
      return ExpandLzw(stored, 12, out);
  }
  // Reached when the method holds a number without a name.
  return std::nullopt;
}

void AppendRunLengthEncoded(std::span<const uint8_t> data, std::vector<uint8_t>& out) {
  while (!data.empty()) {
    const uint8_t value = data[0];
    size_t run = 1;
    while (run < std::min(data.size(), kLongestRun) && data[run] == value) ++run;
    // A shorter run costs no more as plain bytes. The mark is always encoded, since alone it would
    // be read as the start of a run: one fe becomes fe 01 fe. 300 equal bytes become runs of 255
    // and 45.
    if (run >= kRunSize || value == kRunMark) {
      out.insert(out.end(), {kRunMark, static_cast<uint8_t>(run), value});
    } else {
      out.insert(out.end(), run, value);
    }
    data = data.subspan(run);
  }
}

}  // namespace tvn
