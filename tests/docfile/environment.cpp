#include "model/paint/paint_factories.h"
#include "support/engine_environment.h"

namespace tvn::test {
namespace {

class ModelEnvironment : public EngineEnvironment {
 public:
  void SetUp() override {
    EngineEnvironment::SetUp();
    RegisterPaintFactories();
  }
};

[[maybe_unused]] const auto* const kEnvironment =
    testing::AddGlobalTestEnvironment(std::make_unique<ModelEnvironment>().release());

}  // namespace
}  // namespace tvn::test
