#include "render/spot_palettes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

#include "base/scope_guard.h"

namespace tvn {
namespace {

constexpr char kPluginPattern[] = "TVNSPTC*.DLL";

std::atomic<const SpotPalettes*> installed_palettes{nullptr};

// Up to and including the last separator. Steps by characters, since the second byte of a
// double-byte character may look like a backslash.
std::string DirectoryOf(const char* path) {
  const char* end = path;
  for (const char* at = path; *at; at = ::CharNextA(at)) {
    if (*at == '\\' || *at == '/') end = at + 1;
  }
  return {path, end};
}

// Empty when it is not known.
std::string GetLibraryDirectory() {
  HMODULE library = nullptr;
  // Without a module at that address, the null handle stands for the program itself.
  ::GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      kPluginPattern, &library);
  char path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameA(library, path, MAX_PATH);
  return length == 0 || length >= MAX_PATH ? std::string() : DirectoryOf(path);
}

UniqueModule LoadQuietly(const std::string& path) {
  const UINT error_mode = ::SetErrorMode(SEM_NOOPENFILEERRORBOX);
  const ScopeExit restore([error_mode] { ::SetErrorMode(error_mode); });
  return UniqueModule(::LoadLibraryA(path.c_str()));
}

// Black as the plug-ins would give it: two of the queries answer in CMYK percent, a byte each.
uint32_t BlackFor(SpotColorQuery query) {
  constexpr uint32_t kWholeInk = 100;
  constexpr uint32_t kCmykBlack = kWholeInk << 24;  // Black, after cyan, magenta and yellow.
  constexpr std::array kCmykQueries{SpotColorQuery{0}, SpotColorQuery{3}};
  return std::ranges::count(kCmykQueries, query) ? kCmykBlack : 0;
}

}  // namespace

SpotPalettes::SpotPalettes(std::string directory) {
  // Never the current directory, whose files anyone may have put there.
  if (directory.empty()) return;
  if (DirectoryOf(directory.c_str()) != directory) directory += '\\';
  WIN32_FIND_DATAA file;
  const HANDLE search = ::FindFirstFileA((directory + kPluginPattern).c_str(), &file);
  if (search == INVALID_HANDLE_VALUE) return;
  const ScopeExit close([search] { ::FindClose(search); });
  do {
    AddPlugin(directory + file.cFileName);
  } while (::FindNextFileA(search, &file));
}

void SpotPalettes::AddPlugin(const std::string& path) {
  UniqueModule loaded = LoadQuietly(path);
  if (!loaded) return;
  const HMODULE module = loaded.get();
  auto* count_palettes = FindEntryPoint<int32_t WINAPI()>(module, "GetNumSpotPals");
  if (!count_palettes) return;
  modules_.push_back(std::move(loaded));

  auto* get_engine_id = FindEntryPoint<int32_t WINAPI(int32_t)>(module, "GetSpotPalGREId");
  auto* count_colors = FindEntryPoint<CountColors>(module, "GetNumSpotPalColors");
  auto* get_color = FindEntryPoint<GetColor>(module, "GetSpotPalColor");
  for (int32_t index = 0, count = count_palettes(); index < count; ++index) {
    palettes_.push_back({index, get_engine_id ? get_engine_id(index) : 0, count_colors, get_color});
  }
}

const SpotPalettes::Palette* SpotPalettes::Find(int32_t palette) const {
  return palette >= 0 && palette < GetSpotPaletteCount() ? &palettes_[palette] : nullptr;
}

int32_t SpotPalettes::GetSpotPaletteEngineId(int32_t palette) const {
  const Palette* found = Find(palette);
  return found ? found->engine_id : 0;
}

int32_t SpotPalettes::FindSpotPaletteByEngineId(int32_t engine_id) const {
  const auto found = std::ranges::find(palettes_, engine_id, &Palette::engine_id);
  return found == palettes_.end() ? -1 : static_cast<int32_t>(found - palettes_.begin());
}

int32_t SpotPalettes::GetSpotPaletteColorCount(int32_t palette) const {
  const Palette* found = Find(palette);
  return found && found->count_colors ? found->count_colors(found->index_in_module) : 0;
}

bool SpotPalettes::HasColor(int32_t palette, uint32_t color_index) const {
  return std::cmp_less(color_index, GetSpotPaletteColorCount(palette));
}

int32_t SpotPalettes::GetSpotPaletteColor(int32_t palette, SpotColorQuery query,
                                          uint32_t color_index, uint32_t& value) const {
  // The index comes from a file, and a plug-in may trust it.
  const Palette* found = HasColor(palette, color_index) ? Find(palette) : nullptr;
  if (found && found->get_color) {
    return found->get_color(found->index_in_module, static_cast<int32_t>(query), color_index,
                            &value);
  }
  if (value != 0) value = BlackFor(query);
  return 0;
}

const SpotPalettes& LoadSpotPalettePlugins() {
  const SpotPalettes* palettes = installed_palettes.load();
  if (palettes) return *palettes;
  // No lock is held while libraries load. Of two threads that search at once, the first wins.
  auto found = std::make_unique<const SpotPalettes>(GetLibraryDirectory());
  return installed_palettes.compare_exchange_strong(palettes, found.get()) ? *found.release()
                                                                           : *palettes;
}

void FreeSpotPalettePlugins() {
  const std::unique_ptr<const SpotPalettes> palettes(installed_palettes.exchange(nullptr));
}

}  // namespace tvn
