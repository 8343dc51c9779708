// The font families of the screen, sorted by how they can be drawn.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/win32.h"
#include "render/fonts/font_spec.h"
#include "render/fonts/text_metrics.h"

namespace tvn {

// In the order of the list.
enum class FontGroup : uint32_t {
  TrueType = 0,
  Atm = 1,
  Other = 2,
  Device = 3,  // Raster fonts too.
};
inline constexpr size_t kFontGroupCount = static_cast<size_t>(FontGroup::Device) + 1;

struct EngineFontRecord {
  CFontSpec format;
  // Empty for fonts other than TrueType.
  std::string full_name;
  std::string style_name;
};

struct FontListEntry {
  EngineFontRecord record;
  DeviceTextMetrics metrics;
  uint32_t font_type = 0;  // RASTER_FONTTYPE, DEVICE_FONTTYPE, TRUETYPE_FONTTYPE.
};

// Answers whether the enumeration should go on.
using FontFaceCallback = std::function<bool(const FontListEntry&)>;

// Reports the styles of one face or, for an empty name, every family of a device context.
// False when the callback stopped it.
bool EnumerateFonts(HDC dc, std::string_view face, const FontFaceCallback& callback);
// The same, except that the families are only the raster and device fonts, each once.
bool EnumerateDeviceFonts(HDC dc, std::string_view face, const FontFaceCallback& callback);

// Within a group, fonts keep the order in which they were added.
class FontList {
 public:
  void BuildFontList(HDC dc);
  void FreeFontList() { groups_ = {}; }
  // Vertical variants, whose names begin with "@", are left out.
  void Add(FontListEntry entry);

  size_t Count(FontGroup group) const { return groups_[static_cast<size_t>(group)].size(); }
  size_t Total() const;
  // The last entry when the list is shorter; null when it is empty.
  const FontListEntry* GetFontListEntry(size_t index) const;
  // The first group that has the face.
  std::optional<FontGroup> FindGroup(std::string_view face) const;

 private:
  std::array<std::vector<FontListEntry>, kFontGroupCount> groups_;
};

}  // namespace tvn
