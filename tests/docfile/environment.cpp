/*
 * Hands the paint factories to the engine environment during static initialization, before main
 * runs.
 */
#include "model/paint/paint_factories.h"
#include "support/engine_environment.h"

namespace tvn::test {
namespace {

[[maybe_unused]] const auto* const kEnvironment = AddEngineEnvironment({RegisterPaintFactories});

}  // namespace
}  // namespace tvn::test
