#include <gtest/gtest.h>

#include <memory>

#include "render/engine_settings.h"

namespace tvn::test {
namespace {

// Work that escapes the meter fails the program loudly. The library keeps the setting when it
// starts.
class OverspendCheck : public testing::Environment {
 public:
  void SetUp() override { GetEngineSettings().fail_on_overspend = true; }
};

[[maybe_unused]] const auto* const kEnvironment =
    testing::AddGlobalTestEnvironment(std::make_unique<OverspendCheck>().release());

}  // namespace
}  // namespace tvn::test
