#pragma once

#include <memory>

#include "model/attribute_set.h"

namespace tvn {

// The factories of the RIFF form; null when the attribute cannot be read.
std::unique_ptr<CLineEndAttrBase> CreateLineEndAttr(CDocArchive& in);
std::unique_ptr<CFillAttr> CreateTileFill(CDocArchive& in);

// For start-up: lets attribute sets read line-end attributes and tile fills, in both forms.
void RegisterPaintFactories();

}  // namespace tvn
