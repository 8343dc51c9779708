/*
 * Registers the text engine's startup and shutdown with the tests' engine environment during
 * static initialization.
 */
#include "support/engine_environment.h"
#include "text/startup.h"

namespace tvn::test {
namespace {

[[maybe_unused]] const auto* const kEnvironment =
    AddEngineEnvironment({TextEngineStartup}, TextEngineShutdown);

}  // namespace
}  // namespace tvn::test
