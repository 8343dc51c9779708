/* The public header stands alone, and is valid in the oldest C. */
#include "tvnkelp.h"

typedef char GradientLayoutIsFixed[sizeof(GradientSymbolFillInfo) == 28 ? 1 : -1];
typedef char TransformLayoutIsFixed[sizeof(TvnTransform) == 48 ? 1 : -1];
