#pragma once

namespace tvn {

// Registers the factories, symbol classes and hooks through which lower folders reach higher ones.
void RegisterBuiltinServices();

}  // namespace tvn
