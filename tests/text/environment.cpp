#include "support/engine_environment.h"
#include "text/startup.h"

namespace tvn::test {
namespace {

class TextEnvironment : public EngineEnvironment {
  void SetUp() override {
    EngineEnvironment::SetUp();
    TextEngineStartup();
  }
  void TearDown() override {
    TextEngineShutdown();
    EngineEnvironment::TearDown();
  }
};

[[maybe_unused]] const auto* const kEnvironment =
    testing::AddGlobalTestEnvironment(std::make_unique<TextEnvironment>().release());

}  // namespace
}  // namespace tvn::test
