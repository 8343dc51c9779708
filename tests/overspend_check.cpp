#include <gtest/gtest.h>

#include <memory>

#include "render/engine_settings.h"

namespace tvn::test {
namespace {

// Work that escapes the meter, or that its prices miss, fails the program loudly. The library
// keeps the settings when it starts.
class OverspendCheck : public testing::Environment {
 public:
  void SetUp() override {
    GetEngineSettings().fail_on_overspend = true;
    GetEngineSettings().fail_on_slow_call = true;
  }
};

[[maybe_unused]] const auto* const kEnvironment =
    testing::AddGlobalTestEnvironment(std::make_unique<OverspendCheck>().release());

}  // namespace
}  // namespace tvn::test
