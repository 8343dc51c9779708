#include "base/settings.h"

#include <algorithm>
#include <initializer_list>

#include "base/text.h"

namespace tvn {
namespace {

constexpr char kMakerPath[] = "Software\\Torvanique";
constexpr char kSharedToolsPath[] = "Software\\Torvanique\\Shared Tools";
constexpr char kApplicationPath[] = "Software\\Torvanique\\Vellumin\\6.0";
constexpr DWORD kLongestValueName = 16383;

bool IsOneOf(std::string_view section, std::initializer_list<std::string_view> names) {
  return std::ranges::any_of(names, [=](auto name) { return EqualsIgnoringCase(section, name); });
}

bool IsSharedToolsSection(std::string_view section) {
  return IsOneOf(section, {"Tvnloom\\6.0", "Brindle", "Rendering Engine"});
}

std::string JoinPath(std::string path, std::string_view section) {
  return path.append(1, '\\').append(section);
}

struct RegistryValue {
  DWORD type = REG_NONE;
  std::string bytes;

  // A short value is filled with zeros; a long one is no number.
  std::optional<uint32_t> Number() const {
    uint32_t number = 0;
    if (bytes.size() > sizeof number) return std::nullopt;
    std::memcpy(&number, bytes.data(), bytes.size());
    return number;
  }
  std::string Text() const { return std::string(UpToZero(bytes)); }
};

std::optional<RegistryValue> QueryValue(HKEY key, const char* name) {
  DWORD size = 0;
  if (!key || RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  RegistryValue value{.bytes = std::string(size, '\0')};
  auto* data = reinterpret_cast<BYTE*>(value.bytes.data());
  if (RegQueryValueExA(key, name, nullptr, &value.type, data, &size) != ERROR_SUCCESS)
    return std::nullopt;
  value.bytes.resize(size);
  return value;
}

}  // namespace

HKEY GetSettingsRootKey(std::string_view section) {
  const bool per_machine =
      IsSharedToolsSection(section) ||
      IsOneOf(section, {"Settings", "Tvn Font Aliases", "Tvn Font Adjust", "User"});
  return per_machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

std::string GetSettingsKeyPath(std::string_view section, bool append_section) {
  const char* path = kApplicationPath;
  if (IsSharedToolsSection(section)) path = kSharedToolsPath;
  if (EqualsIgnoringCase(section, "User")) path = kMakerPath;
  return append_section ? JoinPath(path, section) : path;
}

uint32_t GetSettingInt(std::string_view section, const char* name, uint32_t default_value) {
  return ReadRegistryDword(GetSettingsRootKey(section), GetSettingsKeyPath(section, true), name)
      .value_or(default_value);
}

std::string GetSettingString(std::string_view section, const char* name,
                             std::string_view default_text) {
  return ReadRegistryString(GetSettingsRootKey(section), GetSettingsKeyPath(section, true), name)
      .value_or(std::string(default_text));
}

UniqueKey OpenRegistryKey(HKEY root, const std::string& path) {
  HKEY key = nullptr;
  const bool opened = RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS;
  return UniqueKey(opened ? key : nullptr);
}

UniqueKey OpenSettingsKey(std::string_view section) {
  return OpenRegistryKey(GetSettingsRootKey(section), JoinPath(kApplicationPath, section));
}

uint32_t QueryRegistryDword(HKEY key, const char* name, uint32_t default_value) {
  const auto value = QueryValue(key, name);
  return value ? value->Number().value_or(default_value) : default_value;
}

std::string QueryRegistryString(HKEY key, const char* name, std::string_view default_text) {
  const auto value = QueryValue(key, name);
  return value ? value->Text() : std::string(default_text);
}

std::vector<std::string> ListRegistryValueNames(HKEY key) {
  std::vector<std::string> names;
  std::vector<char> name(kLongestValueName + 1);
  for (DWORD index = 0; key; ++index) {
    DWORD length = static_cast<DWORD>(name.size());
    if (RegEnumValueA(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    names.emplace_back(name.data(), length);
  }
  return names;
}

std::optional<uint32_t> ReadRegistryDword(HKEY root, const std::string& path, const char* name) {
  const auto value = QueryValue(OpenRegistryKey(root, path).get(), name);
  return value && value->type == REG_DWORD ? value->Number() : std::nullopt;
}

std::optional<std::string> ReadRegistryString(HKEY root, const std::string& path,
                                              const char* name) {
  const auto value = QueryValue(OpenRegistryKey(root, path).get(), name);
  if (!value || value->type != REG_SZ) return std::nullopt;
  return value->Text();
}

}  // namespace tvn
