/* Builds a plug-in with two palettes, engine ids 14 and 15. */
#define PALETTE_COUNT 2
#define FIRST_ENGINE_ID 14
#include "spot_plugin.h"
