/*
 * Calls AddEngineEnvironment during static initialisation, keeping its result.
 */
#include "support/engine_environment.h"

namespace tvn::test {
namespace {

[[maybe_unused]] const auto* const kEnvironment = AddEngineEnvironment();

}  // namespace
}  // namespace tvn::test
