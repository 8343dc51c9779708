// Palettes of printing inks, which come from plug-in libraries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/handles.h"

namespace tvn {

// What is asked about a palette's colour. The other numbers are the plug-ins' own.
enum class SpotColorQuery : int32_t { ColorRef = 4 };

// The palettes of all plug-ins in one directory, numbered in one sequence. It never changes after
// its construction. A missing palette or entry point is no error: its counts and ids are 0.
class SpotPalettes {
 public:
  SpotPalettes() = default;
  // Loads every TVNSPTC*.DLL in `directory`.
  explicit SpotPalettes(std::string directory);

  int32_t GetSpotPaletteCount() const { return static_cast<int32_t>(palettes_.size()); }
  // The id by which colour records name a palette: their model number.
  int32_t GetSpotPaletteEngineId(int32_t palette) const;
  // The first palette with that id, or -1.
  int32_t FindSpotPaletteByEngineId(int32_t engine_id) const;
  int32_t GetSpotPaletteColorCount(int32_t palette) const;
  bool HasColor(int32_t palette, uint32_t color_index) const;
  // Returns the plug-in's status. For a colour that no plug-in has, that is 0, and a `value` that
  // is not 0 becomes black.
  int32_t GetSpotPaletteColor(int32_t palette, SpotColorQuery query, uint32_t color_index,
                              uint32_t& value) const;

 private:
  using CountColors = int32_t WINAPI(int32_t palette);
  using GetColor = int32_t WINAPI(int32_t palette, int32_t query, uint32_t index, uint32_t* value);

  struct Palette {
    int32_t index_in_module;
    int32_t engine_id;
    CountColors* count_colors;
    GetColor* get_color;
  };

  void AddPlugin(const std::string& path);
  const Palette* Find(int32_t palette) const;

  std::vector<UniqueModule> modules_;
  std::vector<Palette> palettes_;
};

// The plug-ins beside this library, loaded by the first call. Any thread may call it, but not
// under the loader's lock.
const SpotPalettes& LoadSpotPalettePlugins();
// Unloads them, at shut-down, when nothing draws any more.
void FreeSpotPalettePlugins();

}  // namespace tvn
