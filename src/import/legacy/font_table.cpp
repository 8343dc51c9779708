/*
 * Keeps fonts in numbered slots, which are set by number, filled by tags in order, or appended
 * once for each new face. All of these write through Put, which grows the table as needed.
 */
#include "import/legacy/font_table.h"

#include <utility>

#include "base/text.h"

namespace tvn {
namespace {

// The texts of a file name their font with a byte.
constexpr size_t kFileSlotCount = 256;

std::string BoundedFace(std::string_view face) {
  return std::string(UpToZero(face.substr(0, LF_FACESIZE)));
}

}  // namespace

const LegacyFontSlot* LegacyFontTable::Find(uint32_t index) const {
  return index < slots_.size() && slots_[index] ? &*slots_[index] : nullptr;
}

void LegacyFontTable::SetFont(uint8_t index, std::string_view face, uint8_t charset) {
  Put(index, {.face = BoundedFace(face), .charset = charset});
}

void LegacyFontTable::AddTag(std::string_view tag) {
  // Tags past the 256th are dropped.
  if (tag_count_ < kFileSlotCount) Put(tag_count_++, {.face = BoundedFace(tag), .is_tag = true});
}

void LegacyFontTable::AppendFont(const LOGFONTA& font) {
  const std::string face(FaceOf(font));
  // Notes the number that the new slot is about to get, so it must come before Put changes the
  // size.
  if (!appended_faces_.emplace(face, slots_.size()).second) return;
  Put(slots_.size(), {.face = face, .charset = font.lfCharSet});
}

uint32_t LegacyFontTable::FindFontByFace(std::string_view face) const {
  const auto found = appended_faces_.find(face);
  return found == appended_faces_.end() ? kNoFont : found->second;
}

void LegacyFontTable::Put(size_t index, LegacyFontSlot slot) {
  // Setting slot 5 of an empty table makes six slots, of which 0 to 4 stay empty.
  if (index >= slots_.size()) slots_.resize(index + 1);
  slots_[index] = std::move(slot);
}

}  // namespace tvn
