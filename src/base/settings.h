// The library's settings: named sections in the registry. Nothing is ever written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/handles.h"

namespace tvn {

HKEY GetSettingsRootKey(std::string_view section);
std::string GetSettingsKeyPath(std::string_view section, bool append_section);

// The default stands for a missing value and for one of another type.
uint32_t GetSettingInt(std::string_view section, const char* name, uint32_t default_value);
std::string GetSettingString(std::string_view section, const char* name,
                             std::string_view default_text);

// Opens the section below the application's path, whatever GetSettingsKeyPath says. Null on
// failure.
UniqueKey OpenSettingsKey(std::string_view section);

// Values of an open key, whatever their type. A null key has no values.
uint32_t QueryRegistryDword(HKEY key, const char* name, uint32_t default_value);
std::string QueryRegistryString(HKEY key, const char* name, std::string_view default_text);
std::vector<std::string> ListRegistryValueNames(HKEY key);

// Opens a key for querying. Null on failure.
UniqueKey OpenRegistryKey(HKEY root, const std::string& path);
// Only a REG_DWORD, and only a REG_SZ.
std::optional<uint32_t> ReadRegistryDword(HKEY root, const std::string& path, const char* name);
std::optional<std::string> ReadRegistryString(HKEY root, const std::string& path, const char* name);

}  // namespace tvn
