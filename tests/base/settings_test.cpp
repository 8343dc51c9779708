/*
 * Tests how a section's name leads to a registry key, and how values of the wrong type or size are
 * read. The typed readers are given a section name, while the Query functions work on an open key
 * and are less strict about types.
 */
#include "base/settings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/scratch_registry.h"

namespace tvn {
namespace {

using namespace test;

TEST(Settings, ASectionsNameChoosesItsRootAndPath) {
  const std::tuple<const char*, HKEY, const char*> cases[] = {
      {"Import", HKEY_CURRENT_USER, "Software\\Torvanique\\Vellumin\\6.0\\Import"},
      {"tvn font ALIASES", HKEY_LOCAL_MACHINE,
       "Software\\Torvanique\\Vellumin\\6.0\\tvn font ALIASES"},
      {"Brindle", HKEY_LOCAL_MACHINE, "Software\\Torvanique\\Shared Tools\\Brindle"},
      {"User", HKEY_LOCAL_MACHINE, "Software\\Torvanique\\User"},
  };
  for (const auto& [section, root, path] : cases) {
    EXPECT_EQ(GetSettingsRootKey(section), root) << section;
    EXPECT_EQ(GetSettingsKeyPath(section, true), path);
  }
}

TEST(Settings, TypedReadersCheckTheTypeAndQueriesSurviveOddValues) {
  // Nothing is stored yet, so the default comes back and there is no key to open.
  EXPECT_EQ(GetSettingInt("Trial", "number", 7), 7u);
  EXPECT_FALSE(OpenSettingsKey("Trial"));

  const ScratchRegistry registry(HKEY_CURRENT_USER);
  const std::string section = "Software\\Torvanique\\Vellumin\\6.0\\Trial";
  registry.Set(section, "number", 300);
  registry.Set(section, "text", "a long text");
  registry.Store(section, "short", REG_BINARY, "hi", 2);
  EXPECT_EQ(GetSettingInt("Trial", "number", 7), 300u);
  EXPECT_EQ(GetSettingInt("Trial", "short", 7), 7u);
  EXPECT_EQ(GetSettingString("Trial", "text", "none"), "a long text");
  EXPECT_EQ(GetSettingString("Trial", "number", "none"), "none");

  const UniqueKey key = OpenSettingsKey("Trial");
  // The two bytes 'h' (0x68) and 'i' (0x69) fill the low half, and the upper half is zero although
  // the default has every bit set. The longer text does not fit a DWORD and gives the default.
  EXPECT_EQ(QueryRegistryDword(key.get(), "short", ~0u), 0x6968u);
  EXPECT_EQ(QueryRegistryDword(key.get(), "text", 7), 7u);
  EXPECT_EQ(QueryRegistryString(key.get(), "short", "none"), "hi");
  auto names = ListRegistryValueNames(key.get());
  // The registry promises no order for its values.
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"number", "short", "text"}));
}

}  // namespace
}  // namespace tvn
