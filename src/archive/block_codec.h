// The compressed blocks that make up every plain chunk of the RIFF form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tvn {

// The top four bits of a block's header; the other 28 are its stored length.
enum class BlockMethod : uint8_t { Lzw12 = 0, Stored = 1, RunLength = 2, Lzw11 = 3 };

inline constexpr int kBlockMethodShift = 28;
// The most bytes in a block, stored or expanded.
inline constexpr size_t kLargestBlock = 16384;
// No method expands its input further: 255 bytes from three.
inline constexpr uint64_t kLargestBlockExpansion = 85;

constexpr bool IsKnownMethod(BlockMethod method) { return method <= BlockMethod::Lzw11; }

// Returns the number of bytes put into `out`; nothing when the block is damaged or does not fit.
std::optional<size_t> ExpandBlock(BlockMethod method, std::span<const uint8_t> stored,
                                  std::span<uint8_t> out);

void AppendRunLengthEncoded(std::span<const uint8_t> data, std::vector<uint8_t>& out);

}  // namespace tvn
