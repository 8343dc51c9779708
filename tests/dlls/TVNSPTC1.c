/* Builds a plug-in with three palettes, engine ids 11 to 13. */
#define PALETTE_COUNT 3
#define FIRST_ENGINE_ID 11
#include "spot_plugin.h"
