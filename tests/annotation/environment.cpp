#include "annotation/registration.h"
#include "model/paint/paint_factories.h"
#include "support/engine_environment.h"
#include "text/startup.h"

namespace tvn::test {
namespace {

class AnnotationEnvironment : public EngineEnvironment {
  void SetUp() override {
    EngineEnvironment::SetUp();
    RegisterPaintFactories();
    TextEngineStartup();
    RegisterAnnotations();
  }
};

[[maybe_unused]] const auto* const kEnvironment =
    testing::AddGlobalTestEnvironment(std::make_unique<AnnotationEnvironment>().release());

}  // namespace
}  // namespace tvn::test
