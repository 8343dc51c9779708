#pragma once

namespace tvn {

// For start-up: makes the dimension symbols and their label known to the readers.
void RegisterAnnotations();

}  // namespace tvn
