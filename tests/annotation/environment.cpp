/*
 * Hands three start-up functions and a shutdown function to AddEngineEnvironment while the
 * program's static objects are being initialized.
 */
#include "annotation/registration.h"
#include "model/paint/paint_factories.h"
#include "support/engine_environment.h"
#include "text/startup.h"

namespace tvn::test {
namespace {

[[maybe_unused]] const auto* const kEnvironment = AddEngineEnvironment(
    {RegisterPaintFactories, TextEngineStartup, RegisterAnnotations}, TextEngineShutdown);

}  // namespace
}  // namespace tvn::test
