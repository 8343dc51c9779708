// Build an attribute from its stored record. Each drops what `attribute` held. A type code of no
// known class leaves it null and succeeds; a failed read may leave a half-read object in it.
#pragma once

#include <memory>

#include "render/attributes/fill_attr.h"
#include "render/attributes/line_end_attr_base.h"
#include "render/attributes/pen_attr.h"
#include "render/attributes/shadow_attr.h"

namespace tvn {

// A u16 type code and the class's body. The body of an unknown class is left to the caller to skip.
bool ReadFillAttrRiff(CDocArchive& in, std::unique_ptr<CFillAttr>& attribute);
bool ReadPenAttrRiff(CDocArchive& in, std::unique_ptr<CPenAttr>& attribute);
bool ReadLineEndAttrRiff(CDocArchive& in, std::unique_ptr<CLineEndAttrBase>& attribute);
bool ReadShadowAttrRiff(CDocArchive& in, std::unique_ptr<CShadowAttr>& attribute);

// A length, a type byte and the class's body. The length serves only to skip an unknown class.
bool ReadFillAttrStream(CDocArchive& in, std::unique_ptr<CFillAttr>& attribute);
bool ReadPenAttrStream(CDocArchive& in, std::unique_ptr<CPenAttr>& attribute);
bool ReadLineEndAttrStream(CDocArchive& in, std::unique_ptr<CLineEndAttrBase>& attribute);
bool ReadShadowAttrStream(CDocArchive& in, std::unique_ptr<CShadowAttr>& attribute);

}  // namespace tvn
