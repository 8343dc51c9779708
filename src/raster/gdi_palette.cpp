/*
 * Packs palette entries into the variable-length LOGPALETTE that CreatePalette reads, and gives
 * the resulting handle an owner.
 */
#include "raster/gdi_palette.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace tvn {

UniquePalette CreatePaletteOf(std::span<const PALETTEENTRY> entries) {
  constexpr WORD kVersion = 0x300;
  constexpr size_t kHeaderSize = offsetof(LOGPALETTE, palPalEntry);
  // The count is stored in a WORD, which could not hold a larger one.
  if (entries.empty() || entries.size() > UINT16_MAX) return nullptr;
  const LOGPALETTE header{kVersion, static_cast<WORD>(entries.size())};
  // LOGPALETTE itself declares room for a single entry, hence the block of bytes.
  std::vector<uint8_t> block(kHeaderSize + entries.size_bytes());
  std::memcpy(block.data(), &header, kHeaderSize);
  std::memcpy(block.data() + kHeaderSize, entries.data(), entries.size_bytes());
  return UniquePalette(::CreatePalette(reinterpret_cast<const LOGPALETTE*>(block.data())));
}

}  // namespace tvn
